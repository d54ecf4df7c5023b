// Laying a text box's text out into runs: lines broken at the box's width, the size shrunk in
// half points while the text does not fit, and the resume's lines set on columns.
#include "pagelib/textboxlayout.h"

#include "pagelib/pagepainter.h"

#include "base/ui/fontsubstitutions.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <map>

namespace osmir::pagelib {

namespace {

// Turns the text of a box into runs with a baseline origin in millimetres. LayOutTextBox picks a
// font size, breaks the text into lines at that size and places them if they fit; otherwise it
// takes half a point off and starts again. There are two ways to break and place: by the font's
// measured widths (BreakLines, PlaceLines) or on a grid of half-em columns (BreakColumns,
// PlaceColumns). Each pass measures afresh, because widths, line pitch and column width all depend
// on the size.
constexpr qreal kMillimetresPerInch = 25.4;
constexpr qreal kPointsPerInch = 72.0;
constexpr qreal kShrinkStep = 0.5;
// Absorbs rounding in floating-point comparisons, so that text which exactly fills its box still
// counts as fitting.
constexpr qreal kTolerance = 1e-6;
// The width in columns of the resume formatter's date head, where a wrapped line continues.
constexpr int kHeadColumns = 18;

qreal ToMillimetres(qreal fontUnits) {
    return fontUnits * kMmPerFontUnit;
}

qreal ToFontUnits(qreal millimetres) {
    return millimetres / kMmPerFontUnit;
}

QString RightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.left(end);
}

// A character takes as many columns as its GBK form has bytes: one for ASCII, two otherwise.
int ColumnsOf(char32_t character) {
    return character < 0x80 ? 1 : 2;
}

QString FromCodePoint(char32_t character) {
    return QString::fromUcs4(&character, 1);
}

struct TLine {
    QString text;
    qreal width = 0.0; // mm
};

struct TColumnsLine {
    QString text;
    int firstColumn = 0;
};

qreal Advance(const QFont& font, const QString& text) {
    return ToMillimetres(QFontMetricsF(font).horizontalAdvance(text));
}

// Splitting keeps empty paragraphs, and an empty text gives one of them, so the result has at
// least one line and blank lines keep their height. With `wrap` off a paragraph stays whole,
// however wide it is.
std::vector<TLine> BreakLines(const QFont& font, const QString& text, qreal width, bool wrap) {
    std::vector<TLine> lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (!wrap || paragraph.isEmpty()) {
            lines.push_back({paragraph, Advance(font, paragraph)});
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before textLength
            // is read and before the next line is created.
            line.setLineWidth(ToFontUnits(width));
            // The blank at a break is cut off before measuring; otherwise centred and
            // right-aligned lines would sit too far left.
            const QString part = RightTrimmed(paragraph.mid(line.textStart(), line.textLength()));
            lines.push_back({part, Advance(font, part)});
        }
        layout.endLayout();
    }
    return lines;
}

// The first line of a paragraph starts at column 0, wrapped ones at column 18 if the box is wider
// than that. With 40 columns, the first line holds 20 Chinese characters and a continuation holds
// 11, in its remaining 22 columns.
std::vector<TColumnsLine> BreakColumns(const QString& text, int columnCount) {
    const int continuation = columnCount > kHeadColumns ? kHeadColumns : 0;
    std::vector<TColumnsLine> lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        TColumnsLine line;
        int used = 0;
        for (const char32_t character : paragraph.toUcs4()) {
            const int columns = ColumnsOf(character);
            // The test for an empty line lets a character stand even where it does not fit: in a
            // box of one column, a Chinese character goes on a line of its own instead of leaving
            // an empty line before it.
            if (!line.text.isEmpty() && line.firstColumn + used + columns > columnCount) {
                lines.push_back(line);
                line = {QString(), continuation};
                used = 0;
                if (character == U' ') {
                    continue; // a wrapped line starts at its text
                }
            }
            line.text += FromCodePoint(character);
            used += columns;
        }
        // Also adds the empty line of an empty paragraph, so that it takes up its height.
        lines.push_back(line);
    }
    return lines;
}

void PlaceLines(const TTemplateText& box, const QRectF& content, const QFont& font,
                const std::vector<TLine>& lines, TTextItem& item) {
    const QFontMetricsF metrics(font);
    const qreal pitch = ToMillimetres(metrics.lineSpacing());
    const qreal height = pitch * static_cast<qreal>(lines.size());
    qreal top = content.top();
    if (box.valign == TVerticalAlign::Middle) {
        // Text taller than the box gives a negative difference and sticks out equally above and
        // below: 12 mm of lines in 10 mm start 1 mm above the content.
        top += (content.height() - height) / 2.0;
    } else if (box.valign == TVerticalAlign::Bottom) {
        top = content.bottom() - height;
    }
    const qreal ascent = ToMillimetres(metrics.ascent());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const TLine& line = lines[index];
        // A blank line makes no run, yet the lines after it stay in place, because the height is
        // computed from the index.
        if (line.text.isEmpty()) {
            continue;
        }
        qreal left = content.left();
        if (box.align == THorizontalAlign::Center) {
            left += (content.width() - line.width) / 2.0;
        } else if (box.align == THorizontalAlign::Right) {
            left = content.right() - line.width;
        }
        item.runs.push_back(
            {QPointF(left, top + ascent + pitch * static_cast<qreal>(index)), line.text});
    }
}

void PlaceColumns(const QRectF& content, const QFont& font, qreal columnWidth,
                  const std::vector<TColumnsLine>& lines, TVerticalAlign valign, TTextItem& item) {
    const QFontMetricsF metrics(font);
    const qreal pitch = ToMillimetres(metrics.lineSpacing());
    const qreal height = pitch * static_cast<qreal>(lines.size());
    qreal top = content.top();
    if (valign == TVerticalAlign::Middle) {
        top += (content.height() - height) / 2.0;
    } else if (valign == TVerticalAlign::Bottom) {
        top = content.bottom() - height;
    }
    const qreal baseline = ToMillimetres(metrics.ascent());
    // Remembers the width of each character already measured; the font is fixed for the whole
    // call.
    std::map<char32_t, qreal> advances;
    const auto advanceOf = [&](char32_t character) {
        const auto [found, added] = advances.try_emplace(character, 0.0);
        if (added) {
            found->second = ToMillimetres(metrics.horizontalAdvance(FromCodePoint(character)));
        }
        return found->second;
    };
    // A run goes on as long as the face's own advances keep its characters on their columns;
    // where they would not (a narrow Latin letter, a blank), the next run starts on its column.
    const qreal tolerance = columnWidth * 0.02;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const qreal y = top + baseline + pitch * static_cast<qreal>(index);
        TTextRun run;
        qreal runEnd = 0.0;
        const auto closeRun = [&] {
            if (!run.text.isEmpty()) {
                item.runs.push_back(run);
            }
            run = {};
        };
        int column = lines[index].firstColumn;
        for (const char32_t character : lines[index].text.toUcs4()) {
            // The position comes from the column number, not from the widths before it, so errors
            // do not add up along the line.
            const qreal x = content.left() + columnWidth * column;
            column += ColumnsOf(character);
            if (character == U' ') {
                closeRun();
                continue;
            }
            // `runEnd` is where the font would put this character, `x` where its column is. At 9
            // pt a column is 1.5875 mm, so a drift of more than about 0.03 mm starts a new run.
            if (!run.text.isEmpty() && std::abs(runEnd - x) > tolerance) {
                closeRun();
            }
            if (run.text.isEmpty()) {
                run.origin = QPointF(x, y);
                runEnd = x;
            }
            run.text += FromCodePoint(character);
            runEnd += advanceOf(character);
        }
        closeRun();
    }
}

} // namespace

// An empty answer means that there is no substitute, and the template's own family is kept.
QString PrintingFamily(const QString& templateFamily) {
    const QStringView substitute = ui::PrintFamily(templateFamily);
    return substitute.isEmpty() ? templateFamily : substitute.toString();
}

TTextItem LayOutTextBox(const TTemplateText& box, const QString& text) {
    // Limits the padding to half of the smaller side, so the content cannot get a negative size: a
    // padding of 2 mm in a box 3 mm high becomes 1.5 mm and leaves a height of 0.
    const qreal padding = std::min({box.padding, box.box.width() / 2.0, box.box.height() / 2.0});
    const QRectF content = box.box.adjusted(padding, padding, -padding, -padding);
    TTextItem item;
    item.box = box.box;
    item.font = {PrintingFamily(box.family), box.pointSize, box.bold};
    for (;;) {
        const QFont font = PageFont(item.font);
        const qreal pitch = ToMillimetres(QFontMetricsF(font).lineSpacing());
        // Asks whether the next smaller size is still allowed. From 10.5 pt with a minimum of 9,
        // the passes use 10.5, 10, 9.5 and 9; at 9 this is false and the text is placed whether it
        // fits or not, which also ends the loop.
        const bool canShrink =
            box.shrink && item.font.pointSize - kShrinkStep >= box.minPointSize - kTolerance;
        item.runs.clear();
        if (box.columns) {
            // Half a character's width: a Chinese character's advance is one em.
            const qreal columnWidth =
                item.font.pointSize * kMillimetresPerInch / kPointsPerInch / 2.0;
            // The tolerance keeps a quotient such as 99.9999999 from being floored to 99 columns.
            // At least one column is kept for a content narrower than that.
            const int columnCount = std::max(
                1, static_cast<int>(std::floor(content.width() / columnWidth + kTolerance)));
            const std::vector<TColumnsLine> lines = BreakColumns(text, columnCount);
            // Just the height is tested here, since BreakColumns has already kept the lines to the
            // column count.
            if (!canShrink ||
                pitch * static_cast<qreal>(lines.size()) <= content.height() + kTolerance) {
                PlaceColumns(content, font, columnWidth, lines, box.valign, item);
                return item;
            }
        } else {
            const std::vector<TLine> lines = BreakLines(font, text, content.width(), box.wrap);
            // Taking the maximum needs at least one line, which BreakLines gives even for an empty
            // text.
            const qreal widest =
                std::ranges::max(lines, {}, [](const TLine& line) { return line.width; }).width;
            // The width matters mainly for unwrapped text, whose lines can be wider than the box
            // and shrink the font though the height fits.
            const bool fits =
                pitch * static_cast<qreal>(lines.size()) <= content.height() + kTolerance &&
                widest <= content.width() + kTolerance;
            if (fits || !canShrink) {
                PlaceLines(box, content, font, lines, item);
                return item;
            }
        }
        item.font.pointSize -= kShrinkStep;
    }
}

} // namespace osmir::pagelib
