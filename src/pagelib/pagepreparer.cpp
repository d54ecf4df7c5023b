// Preparing the pages of a page set.
#include "pagelib/pagepreparer.h"

#include "pagelib/textboxlayout.h"

#include <algorithm>

#include <variant>

namespace osmir::pagelib {

namespace {

// Each side is a line item of its own, so a box can have any choice of sides. A pen of zero or
// less must stop here, because the painter widens thin lines to one device pixel and would show
// them.
void AddBorder(const QRectF& box, const TBorderSides& sides, qreal pen, TPreparedPage& page) {
    if (pen <= 0.0) {
        return;
    }
    if (sides.left) {
        page.items.emplace_back(TLineItem{QLineF(box.topLeft(), box.bottomLeft()), pen});
    }
    if (sides.top) {
        page.items.emplace_back(TLineItem{QLineF(box.topLeft(), box.topRight()), pen});
    }
    if (sides.right) {
        page.items.emplace_back(TLineItem{QLineF(box.topRight(), box.bottomRight()), pen});
    }
    if (sides.bottom) {
        page.items.emplace_back(TLineItem{QLineF(box.bottomLeft(), box.bottomRight()), pen});
    }
}

// CR LF and a lone CR break lines as LF does.
QString WithLineFeeds(QString text) {
    // The pairs go first; otherwise CR LF would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The part of `image` of `proportion` about its centre.
QImage CutToProportion(const QImage& image, const QSizeF& proportion) {
    // An image of 400 by 300 pixels cut to 1:1 keeps the 300 by 300 pixels that start at x = 50.
    // When nothing would be cut off, or nothing would be left, the image is returned whole.
    const QRectF whole(QPointF(0, 0), QSizeF(image.size()));
    const QRect kept = FitCentred(whole, proportion).toRect() & image.rect();
    return kept == image.rect() || kept.isEmpty() ? image : image.copy(kept);
}

} // namespace

// Only the ratio of `proportion` counts, not its unit: 4 by 3 in a box of 40 by 20 gives 26.67 by
// 20, with 6.67 free on the left and on the right.
QRectF FitCentred(const QRectF& box, const QSizeF& proportion) {
    QSizeF size = proportion;
    size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF fitted(QPointF(0, 0), size);
    fitted.moveCenter(box.center());
    return fitted;
}

// All parts are joined before the layout, so a field's value flows on in the same line as the
// literal text around it. Line ends are unified on the joined text, which covers those inside
// field values too.
void TPagePreparer::AddText(const TTemplateText& text, TPreparedPage& page) {
    QString content;
    for (const TTextPart& part : text.parts) {
        switch (part.kind) {
        case TTextPart::Kind::Literal:
            content += part.text;
            break;
        case TTextPart::Kind::Field:
            content += page_.GetValue(part.field);
            break;
        case TTextPart::Kind::LineBreak:
            content += QLatin1Char('\n');
            break;
        }
    }
    AddBorder(text.box, text.border, text.pen, page);
    page.items.emplace_back(LayOutTextBox(text, WithLineFeeds(content)));
}

void TPagePreparer::AddPicture(const TTemplatePicture& picture, TPreparedPage& page) const {
    AddBorder(picture.box, picture.border, picture.pen, page);
    QImage image = page_.GetPicture(picture.field);
    // The border is already added, so a field without a picture leaves an empty frame.
    if (image.isNull()) {
        return;
    }
    // Cutting comes before fitting, so the box is filled according to the proportion of the part
    // that is kept.
    if (picture.aspect) {
        image = CutToProportion(image, *picture.aspect);
    }
    page.items.emplace_back(TPictureItem{FitCentred(picture.box, QSizeF(image.size())), image});
}

// Without an outline field, or with its value missing or empty, the title is the set's number
// counted from 1.
QString TPagePreparer::OutlineTitle(std::size_t pageSet) const {
    std::string value;
    std::string kind;
    if (!page_.Template().outlineField.empty() &&
        page_.FindValue(page_.Template().outlineField, value, kind) && !value.empty()) {
        return QString::fromStdString(value).trimmed();
    }
    return QString::number(pageSet + 1);
}

void TPagePreparer::AppendPageSet(TPreparedDocument& document) {
    // Both sizes are read before anything of this set is added, so they give the set's index and
    // the index of its first page. With two template pages, the third set gets number 3 and page
    // index 4. The caller must have selected the set with SetPageIndex.
    document.outline.push_back(
        {OutlineTitle(document.outline.size()), static_cast<int>(document.pages.size())});
    for (const TTemplatePage& templatePage : page_.Template().pages) {
        TPreparedPage page;
        page.paperSize = templatePage.paperSize;
        page.margins = templatePage.margins;
        // Items keep the template's order, which is also the order of painting, so later ones
        // cover earlier ones.
        for (const TTemplateItem& item : templatePage.items) {
            if (const auto* text = std::get_if<TTemplateText>(&item)) {
                AddText(*text, page);
            } else if (const auto* line = std::get_if<TTemplateLine>(&item)) {
                page.items.emplace_back(TLineItem{line->line, line->pen});
            } else if (const auto* rect = std::get_if<TTemplateRect>(&item)) {
                page.items.emplace_back(TRectItem{rect->box, rect->pen, rect->fill});
            } else {
                // A new kind of template item needs its own branch above, as std::get throws for
                // anything but a picture.
                AddPicture(std::get<TTemplatePicture>(item), page);
            }
        }
        document.pages.push_back(std::move(page));
    }
}

TPreparedDocument PrepareDocument(TXmlPage& page) {
    TPagePreparer preparer(page);
    TPreparedDocument document;
    const int sets = std::max(page.PageCount(), 1);
    for (int set = 0; set < sets; ++set) {
        page.SetPageIndex(set);
        preparer.AppendPageSet(document);
    }
    // Leaves `page` on its first set again, not on the last one prepared.
    page.SetPageIndex(0);
    return document;
}

} // namespace osmir::pagelib
