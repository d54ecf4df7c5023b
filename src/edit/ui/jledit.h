// The resume box: lays a resume into a box of given size with the largest font size at which it
// fits, and gives it back with its soft line wraps made explicit, as the registration form
// prints it.
#pragma once

#include <QFont>
#include <QString>

#include <vector>

namespace osmir::ui {

// One line of the box as the layout wrapped it.
struct TJLVisualLine {
    QString text;
    qreal x = 0;     // where the line starts, in pixels
    qreal width = 0; // of its text, trailing blanks left out
    bool holdsLineBreak = false;
};

class TJLEdit {
public:
    // The sizes, in points, that FitText chooses among, and the width in pixels of one column
    // (one GBK byte) at each.
    struct SizeEntry {
        int size;
        int columnWidth;
    };
    static const std::vector<SizeEntry>& SizeTable();

    // A box of 400 x 400 pixels in "仿宋_GB2312" (through the program's font substitutions) at
    // 12 points, choosing between 14 and 7 points.
    TJLEdit();

    void SetWidth(int pixels) { width_ = pixels; }
    void SetHeight(int pixels) { height_ = pixels; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int MaxSize() const { return maxSize_; }
    int MinSize() const { return minSize_; }
    void SetMaxSize(int points) { maxSize_ = points; }
    void SetMinSize(int points) { minSize_ = points; }
    // The face; its size is what FitText chose, or 12 points before.
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font);
    int FontSize() const { return fontSize_; }

    // Puts `text` (lines separated by CR LF, LF or CR) into the box at the largest size of the
    // table between MaxSize and MinSize at which it fits, or at MinSize when it fits at none.
    // With `hangingIndent` the lines that a paragraph wraps onto start behind the width of its
    // first line's head (the text up to the first blanks, 18 columns when there are none).
    void FitText(const QString& text, bool hangingIndent);
    // The indent of the wrapped lines, in points.
    int GetIndent() const { return indent_; }
    // The box's lines, joined by CR LF; a line that a soft wrap began starts with 18 blanks.
    QString GetText() const;
    const std::vector<TJLVisualLine>& VisualLines() const { return lines_; }

private:
    void ApplySize(int points);
    void PutText(const QString& text);
    bool Fits() const;

    int width_ = 400;
    int height_ = 400;
    int maxSize_ = 14;
    int minSize_ = 7;
    QFont font_;
    int fontSize_ = 12;
    int indent_ = 0;
    std::vector<TJLVisualLine> lines_;
};

} // namespace osmir::ui
