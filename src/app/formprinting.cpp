// The form printer bound to the page library, which the program links.
#include "app/formprinting.h"

#include "pagelib/quorvel.h"

#include <QWidget>

#include <array>
#include <stdexcept>
#include <utility>

namespace osmir::app {
namespace {

constexpr std::size_t kErrorSize = 1024;

} // namespace

TFormPrinting::TFormPrinting(AppPaths paths, TdtmSQL& dataModule, const QWidget& mainWindow)
    : paths_(std::move(paths)), dataModule_(dataModule), mainWindow_(mainWindow) {}

void TFormPrinting::Preview(print::TCardForm form, const print::TPersonList& persons) const {
    const auto window = static_cast<std::uintptr_t>(mainWindow_.winId());
    print::TCardPrint printer(paths_, dataModule_, [window](const std::string& xml) {
        // The preview reports its own failures; its result is not used.
        ShowPageFromXmlP(xml.c_str(), window);
    });
    printer.Print(form, persons);
}

void TFormPrinting::ToFile(print::TCardForm form, const std::vector<std::string>& persons,
                           const QString& file) const {
    const QByteArray path = file.toUtf8();
    print::TCardPrint printer(paths_, dataModule_, [&path](const std::string& xml) {
        std::array<char, kErrorSize> error{};
        if (RenderPageToFile(xml.c_str(), path.constData(), "pdf", error.data(), error.size()) !=
            0) {
            throw std::runtime_error(error.data());
        }
    });
    printer.Print(form, persons);
}

} // namespace osmir::app
