// Draws a part of a sheet with a QPainter in sheet pixels (the painter already translated so
// that the sheet's top-left corner is at its origin): backgrounds, pictures, texts in the
// cells' fonts and alignments, the buttons of button cells, the arrows of drop-down cells and
// the borders. A merged range is drawn once, as one cell with its first cell's look.
#pragma once

#include "edit/cellrange.h"
#include "edit/ui/cellpictures.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>

class QPainter;

namespace osmir::edit {
class TSheet;
struct TCellFormat;
} // namespace osmir::edit

namespace osmir::ui {

class TSheetLayout;

class TSheetPainter {
public:
    // Where the button of a button cell (as wide as its caption) or the arrow of a drop-down
    // cell lies: at the right end of the cell's rectangle `rect`; empty for other cells. The
    // view hit-tests it.
    QRect EndArea(const edit::TSheet& sheet, const edit::TCellPos& cell, const QRect& rect);

    // The background a cell's look names: white for the default colour.
    static QColor BackColor(const edit::TSheet& sheet, const edit::TCellFormat& format);
    // The font a cell's look names, its family through the program's substitutions.
    QFont CellFont(const edit::TCellFormat& format);

    // Paints every cell that `area` touches; the pixels of `area` outside the sheet are left
    // alone.
    void Paint(QPainter& painter, const edit::TSheet& sheet, const TSheetLayout& layout,
               const QRect& area);

private:
    void PaintContent(QPainter& painter, const edit::TSheet& sheet, const edit::TCellRange& piece,
                      const QRect& rect);
    void PaintPicture(QPainter& painter, const edit::TSheet& sheet, const edit::TCellRange& piece,
                      const QRect& rect);

    QFont ButtonFont();

    TCellPictures pictures_;
    QHash<QString, QFont> fonts_;
};

} // namespace osmir::ui
