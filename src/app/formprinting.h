// The program's printing of the two forms: the page documents the form printer fills, shown in
// the page library's preview over the main window or rendered into a file.
#pragma once

#include "base/apppaths.h"
#include "print/cardprint.h"

#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace osmir {
class TdtmSQL;
}

namespace osmir::app {

class TFormPrinting {
public:
    // The data module and the window outlive the object.
    TFormPrinting(AppPaths paths, TdtmSQL& dataModule, const QWidget& mainWindow);

    // The form in the modal preview: of the person loaded in the current document, or of every
    // listed person. Throws when the template cannot be read.
    void Preview(print::TCardForm form, const print::TPersonList& persons) const;
    // The form of the persons, one page set each, into the PDF file; throws with the page
    // library's reason when it cannot be written.
    void ToFile(print::TCardForm form, const std::vector<std::string>& persons,
                const QString& file) const;

private:
    AppPaths paths_;
    TdtmSQL& dataModule_;
    const QWidget& mainWindow_;
};

} // namespace osmir::app
