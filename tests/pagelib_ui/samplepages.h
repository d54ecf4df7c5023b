// Prepared pages for the page library's tests: a few A4 pages with a rule, a frame, a picture and
// texts that name their page, one page set per person.
#pragma once

#include "pagelib/prepareddocument.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <utility>
#include <variant>

namespace osmir::test {

inline const QString kPrintFace = QStringLiteral("AR PL UMing CN");

inline pagelib::TTextItem TextBox(const QRectF& box, const QStringList& lines,
                                  qreal pointSize = 12.0) {
    pagelib::TTextItem item;
    item.box = box;
    item.font = pagelib::TFontSpec{kPrintFace, pointSize, false};
    const qreal lineHeight = pointSize * 25.4 / 72.0 * 1.4;
    for (int line = 0; line < lines.size(); ++line) {
        item.runs.push_back(
            {QPointF(box.left() + 1.0, box.top() + lineHeight * (line + 1)), lines[line]});
    }
    return item;
}

// A picture with a gradient and a translucent corner, so that a lossy or colour-changing round
// trip shows.
inline QImage SamplePicture() {
    QImage image(60, 75, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = (x < 10 && y < 10) ? 128 : 255;
            image.setPixelColor(x, y, QColor(x * 4, y * 3, (x + y) % 256, alpha));
        }
    }
    return image;
}

inline pagelib::TPreparedPage SamplePage(int number) {
    pagelib::TPreparedPage page;
    const pagelib::TRectItem frame{QRectF(20, 20, 170, 257), 0.5, QColor()};
    const pagelib::TLineItem rule{QLineF(20, 40, 190, 40), 0.2};
    page.items.emplace_back(frame);
    page.items.emplace_back(rule);
    page.items.emplace_back(TextBox(QRectF(20, 22, 120, 16),
                                    {QStringLiteral("第%1页 干部任免审批表").arg(number)}, 14.0));
    return page;
}

// `persons` page sets of `pagesPerPerson` pages; on the first page of each set the person's
// name, broken across two lines of one box for the third person ("王小" / "明").
inline pagelib::TPreparedDocument SampleDocument(int persons = 3, int pagesPerPerson = 2) {
    static const QStringList names{QStringLiteral("张三"), QStringLiteral("李四"),
                                   QStringLiteral("王小明"), QStringLiteral("赵六"),
                                   QStringLiteral("钱七")};
    pagelib::TPreparedDocument document;
    for (int person = 0; person < persons; ++person) {
        const QString& name = names[person % names.size()];
        document.outline.push_back({name, static_cast<int>(document.pages.size())});
        for (int page = 0; page < pagesPerPerson; ++page) {
            pagelib::TPreparedPage prepared =
                SamplePage(static_cast<int>(document.pages.size()) + 1);
            if (page == 0) {
                const QStringList lines =
                    name == QStringLiteral("王小明")
                        ? QStringList{QStringLiteral("王小"), QStringLiteral("明")}
                        : QStringList{name};
                prepared.items.emplace_back(TextBox(QRectF(40, 60, 30, 20), lines));
                prepared.items.emplace_back(
                    pagelib::TPictureItem{QRectF(150, 50, 32, 40), SamplePicture()});
            }
            document.pages.push_back(prepared);
        }
    }
    return document;
}

} // namespace osmir::test
