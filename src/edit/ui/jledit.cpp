// The resume box on QTextLayout. It measures at 96 dots per inch, the resolution the size table
// was made for, so that the sizes it chooses do not depend on the screen it runs on.
#include "edit/ui/jledit.h"

#include "base/columnbytes.h"
#include "base/ui/coretext.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <string>

namespace osmir::ui {

namespace {

constexpr int kHeadColumns = 18;
constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;
// The box's border, on each side, counts into the height that the lines must stay below.
constexpr int kBorder = 2;
// A pixel size from points, rounded as the design resolution's font heights are.
int PixelsOf(int points) {
    return (points * kDotsPerInch + kPointsPerInch / 2) / kPointsPerInch;
}

qreal PixelsOf(qreal points) {
    return points * kDotsPerInch / kPointsPerInch;
}

// The columns of the first line's head: up to the first of two blanks in a row and one column
// more, else up to the first blank, else 18.
int HeadColumns(const QString& text) {
    const QString firstLine = text.section(QRegularExpression(QStringLiteral("\r\n|\r|\n")), 0, 0);
    const std::string columns = TColumnBytes(ToCore(firstLine)).Bytes();
    if (const auto twoBlanks = columns.find("  "); twoBlanks != std::string::npos) {
        return static_cast<int>(twoBlanks) + 2;
    }
    if (const auto blank = columns.find(' '); blank != std::string::npos) {
        return static_cast<int>(blank) + 1;
    }
    return kHeadColumns;
}

} // namespace

const std::vector<TJLEdit::SizeEntry>& TJLEdit::SizeTable() {
    static const std::vector<SizeEntry> table{{5, 4},   {7, 5},   {8, 6},   {9, 6},   {10, 7},
                                              {11, 8},  {12, 8},  {14, 10}, {16, 11}, {18, 12},
                                              {20, 14}, {22, 15}, {24, 16}, {26, 18}};
    return table;
}

TJLEdit::TJLEdit() : font_(QStringLiteral("仿宋_GB2312")) {
    ApplySize(fontSize_);
}

void TJLEdit::SetFont(const QFont& font) {
    font_ = font;
    ApplySize(font.pointSize() > 0 ? font.pointSize() : fontSize_);
}

void TJLEdit::ApplySize(int points) {
    fontSize_ = points;
    font_.setPixelSize(PixelsOf(points));
}

void TJLEdit::FitText(const QString& text, bool hangingIndent) {
    const int head = HeadColumns(text);
    const std::vector<SizeEntry>& table = SizeTable();
    for (auto entry = table.rbegin(); entry != table.rend(); ++entry) {
        lines_.clear();
        if (entry->size > maxSize_) {
            continue;
        }
        if (entry->size < minSize_) {
            PutText(text); // at the smallest size tried, which did not fit either
            return;
        }
        ApplySize(entry->size);
        // Three quarters of the head's pixels: points at the design resolution.
        constexpr int divisor = 4;
        indent_ = hangingIndent ? (divisor - 1) * entry->columnWidth * head / divisor : 0;
        PutText(text);
        if (Fits()) {
            return;
        }
    }
    if (lines_.empty()) { // limits below every size of the table: the text stays as it is
        PutText(text);
    }
}

bool TJLEdit::Fits() const {
    const auto lines = static_cast<int>(lines_.size());
    return lines * fontSize_ * 7 / 4 < height_ + 2 * kBorder;
}

void TJLEdit::PutText(const QString& text) {
    lines_.clear();
    const QStringList paragraphs = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    const qreal indent = PixelsOf(static_cast<qreal>(indent_));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        QTextLayout layout(paragraph, font_);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            const bool first = line.lineNumber() == 0;
            const qreal x = first ? 0 : indent;
            // A box narrower than the indent still takes a character a line.
            line.setLineWidth(std::max<qreal>(width_ - x, 1));
            line.setPosition({x, 0});
            lines_.push_back({paragraph.mid(line.textStart(), line.textLength()), x,
                              line.naturalTextWidth(), false});
        }
        layout.endLayout();
        if (layout.lineCount() == 0) { // an empty paragraph is an empty line
            lines_.push_back({});
        }
        lines_.back().holdsLineBreak = p + 1 < paragraphs.size();
    }
}

QString TJLEdit::GetText() const {
    QString text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) {
            text += QStringLiteral("\r\n");
            if (!lines_[i - 1].holdsLineBreak) {
                text += QString(kHeadColumns, QLatin1Char(' '));
            }
        }
        text += lines_[i].text;
    }
    return text;
}

} // namespace osmir::ui
