// Laying text boxes out: shrinking in half points to the largest size that fits and never below
// the least size, wrapping within the box, the alignments, and the resume's columns, on which
// the date heads and the continuation lines stand at their column whatever the face.
#include "pagelib/textboxlayout.h"

#include "pagelib/pagepainter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace osmir::pagelib {
namespace {

constexpr qreal kEpsilon = 1e-6;

TTemplateText Box(qreal width, qreal height) {
    TTemplateText box;
    box.box = QRectF(10, 20, width, height);
    box.padding = 1.0;
    return box;
}

qreal RunWidth(const TTextItem& item, const TTextRun& run) {
    return TextWidthMm(item.font, run.text);
}

QString Joined(const TTextItem& item) {
    QString text;
    for (const TTextRun& run : item.runs) {
        text += run.text;
    }
    return text;
}

TEST(LayOutTextBox, FacesAreTheirPrintingSubstitutes) {
    EXPECT_EQ(PrintingFamily(QStringLiteral("宋体")), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(PrintingFamily(QStringLiteral("仿宋_GB2312")), QStringLiteral("AR PL UKai CN"));
    EXPECT_EQ(PrintingFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
}

TEST(LayOutTextBox, ShrinksInHalfPointsToTheLargestSizeThatFits) {
    TTemplateText box = Box(30, 10);
    box.pointSize = 14;
    box.shrink = true;
    const QString name = QStringLiteral("欧阳文化建设"); // six characters at 14 pt need ~30 mm
    const TTextItem item = LayOutTextBox(box, name);
    ASSERT_EQ(item.runs.size(), 1U);
    EXPECT_LT(item.font.pointSize, 14.0);
    EXPECT_EQ(std::fmod(item.font.pointSize, 0.5), 0.0);
    EXPECT_LE(RunWidth(item, item.runs.front()), 28.0 + kEpsilon);
    TFontSpec larger = item.font;
    larger.pointSize += 0.5;
    EXPECT_GT(TextWidthMm(larger, name), 28.0);
    // Without shrink the size stays and the text stands beyond the box.
    box.shrink = false;
    EXPECT_EQ(LayOutTextBox(box, name).font.pointSize, 14.0);
}

TEST(LayOutTextBox, NeverShrinksBelowTheLeastSize) {
    TTemplateText box = Box(10, 5);
    box.shrink = true;
    box.minPointSize = 8;
    const TTextItem item = LayOutTextBox(box, QString(40, QChar(0x4E2D)));
    EXPECT_EQ(item.font.pointSize, 8.0);
    EXPECT_EQ(Joined(item), QString(40, QChar(0x4E2D))); // nothing is cut off
}

TEST(LayOutTextBox, WrapsWithinTheBoxAtAnyCharacter) {
    TTemplateText box = Box(40, 40);
    box.wrap = true;
    const QString text = QString(30, QChar(0x6587)) + QStringLiteral("ABC");
    const TTextItem item = LayOutTextBox(box, text);
    ASSERT_GT(item.runs.size(), 1U);
    EXPECT_EQ(Joined(item), text);
    for (const TTextRun& run : item.runs) {
        EXPECT_LE(RunWidth(item, run), 38.0 + kEpsilon);
        EXPECT_EQ(run.origin.x(), 11.0);
    }
    for (std::size_t index = 1; index < item.runs.size(); ++index) {
        EXPECT_GT(item.runs[index].origin.y(), item.runs[index - 1].origin.y());
    }
    box.wrap = false;
    EXPECT_EQ(LayOutTextBox(box, text).runs.size(), 1U);
}

TEST(LayOutTextBox, PlacesLinesByTheAlignments) {
    const QString text = QStringLiteral("张三");
    const auto firstRun = [&text](THorizontalAlign align, TVerticalAlign valign) {
        TTemplateText box = Box(40, 20);
        box.align = align;
        box.valign = valign;
        const TTextItem item = LayOutTextBox(box, text);
        return std::pair(item.runs.front().origin, RunWidth(item, item.runs.front()));
    };
    const auto [left, width] = firstRun(THorizontalAlign::Left, TVerticalAlign::Top);
    EXPECT_EQ(left.x(), 11.0);
    EXPECT_NEAR(firstRun(THorizontalAlign::Center, TVerticalAlign::Top).first.x(),
                10 + (40 - width) / 2, kEpsilon);
    EXPECT_NEAR(firstRun(THorizontalAlign::Right, TVerticalAlign::Top).first.x(), 49 - width,
                kEpsilon);
    const qreal middle = firstRun(THorizontalAlign::Left, TVerticalAlign::Middle).first.y();
    const qreal bottom = firstRun(THorizontalAlign::Left, TVerticalAlign::Bottom).first.y();
    EXPECT_GT(middle, left.y());
    EXPECT_NEAR(middle - left.y(), bottom - middle, kEpsilon);
}

TEST(LayOutTextBox, TheResumeStandsOnColumns) {
    TTemplateText box = Box(100, 100);
    box.family = QStringLiteral("仿宋_GB2312");
    box.pointSize = 12;
    box.columns = true;
    box.valign = TVerticalAlign::Top;
    const qreal column = 12 * 25.4 / 72 / 2;
    const QString head = QStringLiteral("1990.09--1995.07  ");
    // A period longer than the box: it wraps behind the 18-column head.
    const QString period = head + QString(60, QChar(0x4E8B));
    const QString open = QStringLiteral("2003.03--至今     某局工作");
    const TTextItem item = LayOutTextBox(box, period + "\n" + open);
    const int columns = static_cast<int>(std::floor(98 / column));
    // Each run starts on a column: the first at the left edge, every text after a head at 18.
    std::vector<qreal> headTexts;
    for (const TTextRun& run : item.runs) {
        const qreal at = (run.origin.x() - 11) / column;
        EXPECT_NEAR(at, std::round(at), 1e-6) << run.text.toStdString();
        if (run.text.front() == QChar(0x4E8B) || run.text.front() == QChar(0x67D0)) {
            headTexts.push_back(at);
        }
    }
    ASSERT_FALSE(headTexts.empty());
    for (const qreal at : headTexts) {
        EXPECT_NEAR(at, 18, 1e-6);
    }
    // The period fills its first line behind the head and continues on lines of the same width.
    const int perLine = (columns - 18) / 2;
    const int periodLines = (60 + perLine - 1) / perLine;
    QStringList lines;
    qreal lastY = -1;
    for (const TTextRun& run : item.runs) {
        if (run.origin.y() != lastY) {
            lines.append(QString());
            lastY = run.origin.y();
        }
        lines.back() += run.text;
    }
    ASSERT_EQ(lines.size(), periodLines + 1);
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("1990.09--1995.07")));
    EXPECT_EQ(lines.back(), QStringLiteral("2003.03--至今某局工作"));
}

TEST(LayOutTextBox, AResumeTooLongForItsBoxShrinksUntilItsLinesFit) {
    TTemplateText box = Box(100, 30);
    box.family = QStringLiteral("仿宋_GB2312");
    box.pointSize = 12;
    box.columns = true;
    box.shrink = true;
    QStringList periods;
    for (int year = 1980; year < 1990; ++year) {
        periods.append(QStringLiteral("%1.09--%2.07  某单位工作").arg(year).arg(year + 1));
    }
    const TTextItem item = LayOutTextBox(box, periods.join(QLatin1Char('\n')));
    EXPECT_LT(item.font.pointSize, 12.0);
    // Ten lines in the inner height of 28 mm: every baseline inside the box.
    ASSERT_EQ(item.runs.size(), 20U);
    for (const TTextRun& run : item.runs) {
        EXPECT_GT(run.origin.y(), 21.0);
        EXPECT_LT(run.origin.y(), 49.0);
    }
}

} // namespace
} // namespace osmir::pagelib
