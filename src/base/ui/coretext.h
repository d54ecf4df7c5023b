// Text between the widgets and the core, whose strings are UTF-8.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace osmir::ui {

inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToCore(const QString& text) {
    return text.toStdString();
}

} // namespace osmir::ui
