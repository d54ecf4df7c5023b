// Drawing a sheet. Backgrounds and contents go first, then the thin borders, then the thick
// ones, so that a neighbour never paints over the frame of the selected cell. Two cells that
// both draw the side they share draw it on the same pixels: a left or top side lies on the last
// pixel of the cell before it, a right or bottom side on the cell's own last pixel.
#include "edit/ui/sheetpainter.h"

#include "base/ui/fontsubstitutions.h"
#include "edit/sheet.h"
#include "edit/ui/sheetlayout.h"

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStringList>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace osmir::ui {
namespace {

using edit::TBorderSide;
using edit::TCellRange;
using edit::TSheet;

constexpr int kButtonWidth = 18;
constexpr int kButtonPadding = 4;
constexpr int kTextMarginX = 2;
constexpr int kTextMarginY = 1;
constexpr int kThickWidth = 2;
const QColor kDefaultLine = Qt::black;
const QColor kDefaultBack = Qt::white;
const QColor kButtonFace(0xE1, 0xE1, 0xE1);
const QColor kButtonEdge(0xA0, 0xA0, 0xA0);

QColor ColorOf(const TSheet& sheet, int index, const QColor& byDefault) {
    if (index == edit::kDefaultColor) {
        return byDefault;
    }
    return QColor::fromRgb(static_cast<QRgb>(sheet.ColorOf(index)));
}

// The colour a border style draws in; an invalid colour for no line.
QColor LineColor(const TSheet& sheet, int style, int colorIndex) {
    switch (style) {
    case edit::kBorderThin:
    case edit::kBorderThick:
        return ColorOf(sheet, colorIndex, kDefaultLine);
    case edit::kBorderFrame:
        return kDefaultLine;
    default:
        return {};
    }
}

// One side of one cell of a piece's outline.
struct TSideSegment {
    TBorderSide side;
    int style;
    int color;
    int from; // the span of the side along its edge, in sheet pixels
    int to;
};

// The sides of the outline cells of a piece, only within the visible columns and rows.
std::vector<TSideSegment> OutlineSegments(const TSheet& sheet, const TSheetLayout& layout,
                                          const TCellRange& piece, const TCellRange& visible) {
    std::vector<TSideSegment> segments;
    const auto add = [&](int col, int row, TBorderSide side, int from, int to) {
        const edit::TCellFormat& format = sheet.GetCellFormat(col, row);
        const auto index = static_cast<std::size_t>(side);
        if (format.border[index] != edit::kBorderNone && from < to) {
            segments.push_back({side, format.border[index], format.borderColor[index], from, to});
        }
    };
    const int firstRow = std::max(piece.row1, visible.row1);
    const int lastRow = std::min(piece.row2, visible.row2);
    for (int row = firstRow; row <= lastRow; ++row) {
        const int top = layout.RowTop(row);
        const int bottom = layout.RowTop(row + 1);
        add(piece.col1, row, TBorderSide::Left, top, bottom);
        add(piece.col2, row, TBorderSide::Right, top, bottom);
    }
    const int firstCol = std::max(piece.col1, visible.col1);
    const int lastCol = std::min(piece.col2, visible.col2);
    for (int col = firstCol; col <= lastCol; ++col) {
        const int left = layout.ColLeft(col);
        const int right = layout.ColLeft(col + 1);
        add(col, piece.row1, TBorderSide::Top, left, right);
        add(col, piece.row2, TBorderSide::Bottom, left, right);
    }
    return segments;
}

// The pixels a side covers: `width` lines from the shared edge into the cell, running one pixel
// before the span so that corners meet.
QRect SideRect(const TSideSegment& segment, const QRect& cell, int width) {
    const int from = std::max(segment.from - 1, 0);
    const int length = segment.to - from;
    switch (segment.side) {
    case TBorderSide::Left:
        return {std::max(cell.left() - 1, 0), from, width, length};
    case TBorderSide::Right:
        return {cell.right() - width + 1, from, width, length};
    case TBorderSide::Top:
        return {from, std::max(cell.top() - 1, 0), length, width};
    case TBorderSide::Bottom:
        return {from, cell.bottom() - width + 1, length, width};
    }
    return {};
}

void PaintBorders(QPainter& painter, const TSheet& sheet, const std::vector<TSideSegment>& segments,
                  const QRect& cell, bool thick) {
    for (const TSideSegment& segment : segments) {
        if ((segment.style == edit::kBorderThick) != thick) {
            continue;
        }
        const QColor color = LineColor(sheet, segment.style, segment.color);
        painter.fillRect(SideRect(segment, cell, thick ? kThickWidth : 1), color);
    }
}

int TextFlags(const edit::TCellFormat& format, bool wrap) {
    int flags = 0;
    switch (format.align) {
    case edit::THorzAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case edit::THorzAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case edit::THorzAlign::Right:
        flags |= Qt::AlignRight;
        break;
    }
    switch (format.valign) {
    case edit::TVertAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case edit::TVertAlign::Middle:
        flags |= Qt::AlignVCenter;
        break;
    case edit::TVertAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    return wrap ? flags | Qt::TextWordWrap : flags;
}

void PaintButton(QPainter& painter, const QRect& area, const QString& caption, const QFont& font) {
    painter.fillRect(area, kButtonFace);
    painter.setPen(kButtonEdge);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(kDefaultLine);
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, caption);
}

void PaintDropArrow(QPainter& painter, const QRect& area) {
    painter.fillRect(area, kButtonFace);
    const QPoint centre = area.center();
    constexpr int kHalf = 4;
    const QPolygon arrow({QPoint(centre.x() - kHalf, centre.y() - 2),
                          QPoint(centre.x() + kHalf, centre.y() - 2),
                          QPoint(centre.x(), centre.y() + 2)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDefaultLine);
    painter.drawPolygon(arrow);
    painter.setBrush(Qt::NoBrush);
}

// The single cells and merged ranges that the cells touch, each once.
std::vector<TCellRange> PiecesTouching(const TSheet& sheet, const TSheetLayout& layout,
                                       const TCellRange& cells) {
    std::vector<TCellRange> pieces;
    std::set<std::pair<int, int>> mergedSeen; // (row1, col1) of the merged ranges met
    for (int row = cells.row1; row <= cells.row2; ++row) {
        if (layout.RowTop(row) == layout.RowTop(row + 1)) {
            continue; // hidden
        }
        for (int col = cells.col1; col <= cells.col2; ++col) {
            const TCellRange range = sheet.GetMergedRange(col, row);
            if (range.IsSingleCell() || mergedSeen.emplace(range.row1, range.col1).second) {
                pieces.push_back(range);
            }
            col = std::max(col, range.col2); // the rest of a merged range's row is the range
        }
    }
    return pieces;
}

} // namespace

QColor TSheetPainter::BackColor(const TSheet& sheet, const edit::TCellFormat& format) {
    return ColorOf(sheet, format.backColor, kDefaultBack);
}

QFont TSheetPainter::ButtonFont() {
    return CellFont(edit::TCellFormat{});
}

QRect TSheetPainter::EndArea(const TSheet& sheet, const edit::TCellPos& cell, const QRect& rect) {
    const std::string caption = sheet.GetCellButtonText(cell.col, cell.row);
    int width = kButtonWidth;
    if (!caption.empty()) {
        const int captionWidth =
            QFontMetrics(ButtonFont()).horizontalAdvance(QString::fromStdString(caption));
        width = std::max(width, captionWidth + 2 * kButtonPadding);
    } else if (!sheet.IsDropCell(cell.col, cell.row)) {
        return {};
    }
    width = std::min(width, rect.width());
    return QRect(rect.right() - width + 1, rect.top(), width, rect.height()).adjusted(1, 2, -2, -2);
}

QFont TSheetPainter::CellFont(const edit::TCellFormat& format) {
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(QString::fromStdString(format.fontName))
                            .arg(format.fontSize)
                            .arg(format.bold ? 1 : 0);
    auto found = fonts_.constFind(key);
    if (found != fonts_.constEnd()) {
        return *found;
    }
    QFont font = QApplication::font();
    const QString family = QString::fromStdString(format.fontName);
    if (!family.isEmpty()) {
        // The installed faces standing in for the face the template names come first, so that
        // the result does not depend on whether the substitutions were registered.
        const auto substitutions = FontSubstitutions();
        const auto row =
            std::ranges::find_if(substitutions, [&family](const FontSubstitution& entry) {
                return entry.designFamily.compare(family, Qt::CaseInsensitive) == 0;
            });
        if (row != substitutions.end()) {
            font.setFamilies(
                QStringList{row->screenFamily.toString(), row->printFamily.toString()});
        } else {
            font.setFamilies(QStringList{family});
        }
    }
    font.setPointSize(format.fontSize);
    font.setBold(format.bold);
    fonts_.insert(key, font);
    return font;
}

void TSheetPainter::PaintPicture(QPainter& painter, const TSheet& sheet, const TCellRange& piece,
                                 const QRect& rect) {
    const edit::TCellImage image = sheet.GetCellImage(piece.col1, piece.row1);
    if (image.index == 0) {
        return;
    }
    const QRect bounds = rect.adjusted(1, 1, -1, -1);
    // A photo fills the cell as far as its ratio allows; the default picture keeps its own size
    // unless it is too large.
    const QImage& picture = pictures_.Fitted(sheet.ImageFile(image.index), bounds.size(),
                                             image.style == edit::kImagePhoto);
    if (picture.isNull()) {
        return;
    }
    QRect target(QPoint(), picture.size());
    target.moveCenter(bounds.center());
    painter.drawImage(target.topLeft(), picture);
}

void TSheetPainter::PaintContent(QPainter& painter, const TSheet& sheet, const TCellRange& piece,
                                 const QRect& rect) {
    const edit::TCellFormat& format = sheet.GetCellFormat(piece.col1, piece.row1);
    painter.fillRect(rect, BackColor(sheet, format));
    painter.save();
    painter.setClipRect(rect);
    PaintPicture(painter, sheet, piece, rect);
    QRect textArea = rect;
    const QRect end = EndArea(sheet, {piece.col1, piece.row1}, rect);
    if (!end.isEmpty()) {
        const std::string button = sheet.GetCellButtonText(piece.col1, piece.row1);
        if (button.empty()) {
            PaintDropArrow(painter, end);
        } else {
            PaintButton(painter, end, QString::fromStdString(button), ButtonFont());
        }
        textArea.setRight(end.left() - 1);
    }
    const std::string text = sheet.GetCellText(piece.col1, piece.row1);
    if (!text.empty()) {
        // Laid-out text keeps its own line breaks: wrapping it again would break its lines.
        const bool wrap = format.wrap && !sheet.IsCellTextLaidOut(piece.col1, piece.row1);
        painter.setPen(kDefaultLine);
        painter.setFont(CellFont(format));
        painter.drawText(
            textArea.adjusted(kTextMarginX, kTextMarginY, -kTextMarginX, -kTextMarginY),
            TextFlags(format, wrap), QString::fromStdString(text));
    }
    painter.restore();
}

void TSheetPainter::Paint(QPainter& painter, const TSheet& sheet, const TSheetLayout& layout,
                          const QRect& area) {
    const TCellRange visible = layout.CellsTouching(area);
    if (visible.col1 == 0) {
        return;
    }
    const std::vector<TCellRange> pieces = PiecesTouching(sheet, layout, visible);
    std::vector<QRect> rects;
    rects.reserve(pieces.size());
    for (const TCellRange& piece : pieces) {
        rects.push_back(layout.RangeRect(piece));
        if (!rects.back().isEmpty()) {
            PaintContent(painter, sheet, piece, rects.back());
        }
    }
    std::vector<std::vector<TSideSegment>> outlines;
    outlines.reserve(pieces.size());
    for (const TCellRange& piece : pieces) {
        outlines.push_back(OutlineSegments(sheet, layout, piece, visible));
    }
    for (const bool thick : {false, true}) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!rects[i].isEmpty()) {
                PaintBorders(painter, sheet, outlines[i], rects[i], thick);
            }
        }
    }
}

} // namespace osmir::ui
