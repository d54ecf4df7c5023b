// Preparing a page document's pages: every field reference of the template looked up for the
// page set, every text laid out, every picture decoded and fitted.
#pragma once

#include "pagelib/prepareddocument.h"
#include "pagelib/xmlpage.h"

namespace osmir::pagelib {

class TPagePreparer {
public:
    explicit TPagePreparer(TXmlPage& page) : page_(page) {}

    // Appends the template's pages for the page document's current page set, and the set's
    // outline entry titled by the template's outline field (or the set's number).
    void AppendPageSet(TPreparedDocument& document);

private:
    void AddText(const TTemplateText& text, TPreparedPage& page);
    void AddPicture(const TTemplatePicture& picture, TPreparedPage& page) const;
    QString OutlineTitle(std::size_t pageSet) const;

    TXmlPage& page_;
};

// Every page set of `page` one after the other (once when the document has no page sets),
// without progress notices or windows.
TPreparedDocument PrepareDocument(TXmlPage& page);

// The largest rectangle of `proportion` inside `box`, centred in it.
QRectF FitCentred(const QRectF& box, const QSizeF& proportion);

} // namespace osmir::pagelib
