// A push button of a form, named as the form's component.
#pragma once

#include <QPushButton>
#include <QString>

namespace osmir::ui {

inline QPushButton* NewFormButton(QWidget* form, const QString& objectName,
                                  const QString& caption) {
    auto* button = new QPushButton(caption, form);
    button->setObjectName(objectName);
    return button;
}

} // namespace osmir::ui
