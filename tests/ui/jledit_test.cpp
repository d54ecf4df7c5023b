// The resume box: the largest size of the table at which a resume fits the box, the indent of
// wrapped lines behind the first line's head counted in GBK columns, lines never wider than the
// box, and soft wraps given back as continuation lines under an 18-column head.
#include "base/jlcut.h"
#include "base/ui/fontsubstitutions.h"
#include "edit/ui/jledit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

#include <string>

using osmir::TJLCut;
using osmir::ui::TJLEdit;
using osmir::ui::TJLVisualLine;

namespace {

const QString kBreak = QStringLiteral("\r\n");
const QString kContinuation = kBreak + QString(18, QLatin1Char(' '));

// A resume of `periods` one-year periods, each doing `what`, laid out by the formatter.
QString Resume(int periods, const QString& what) {
    QString raw;
    for (int i = 0; i < periods; ++i) {
        const int year = 1950 + i;
        raw += QStringLiteral("%1.09--%2.07 ").arg(year).arg(year + 1) + what + QLatin1Char(' ');
    }
    TJLCut cut;
    if (!cut.FormatText(raw.toStdString())) {
        return {};
    }
    return QString::fromStdString(cut.GetText());
}

// The registration form's box.
TJLEdit FormBox() {
    TJLEdit edit;
    edit.SetWidth(630);
    edit.SetHeight(520);
    return edit;
}

// Whether `lines` lines at `size` points stay below the box's outer height.
bool LinesFit(qsizetype lines, int size, int boxHeight) {
    return lines * size * 7 / 4 < boxHeight + 4;
}

int NextLargerSize(int size) {
    for (const TJLEdit::SizeEntry& entry : TJLEdit::SizeTable()) {
        if (entry.size > size) {
            return entry.size;
        }
    }
    return size;
}

} // namespace

class JLEditTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { osmir::ui::RegisterFontSubstitutions(); }

    void drawsWithTheFangSongFaceThroughTheSubstitutions() {
        const TJLEdit edit;
        QCOMPARE(edit.Font().family(), QStringLiteral("仿宋_GB2312"));
        QCOMPARE(QFontInfo(edit.Font()).family(), QStringLiteral("Noto Serif CJK SC"));
        QCOMPARE(edit.MaxSize(), 14);
        QCOMPARE(edit.MinSize(), 7);
        QCOMPARE(edit.Width(), 400);
        QCOMPARE(edit.Height(), 400);
    }

    void choosesTheLargestSizeAtWhichTheResumeFits_data() {
        QTest::addColumn<int>("periods");
        QTest::addColumn<int>("size");
        QTest::newRow("short") << 3 << 14;
        QTest::newRow("middling") << 25 << 11;
        QTest::newRow("long") << 200 << 7;
    }
    void choosesTheLargestSizeAtWhichTheResumeFits() {
        QFETCH(int, periods);
        QFETCH(int, size);
        const QString resume = Resume(periods, QStringLiteral("在某单位工作"));
        TJLEdit edit = FormBox();
        edit.FitText(resume, true);
        QCOMPARE(edit.FontSize(), size);
        QCOMPARE(QFontInfo(edit.Font()).pixelSize(), (size * 96 + 36) / 72);
        const auto lines = static_cast<qsizetype>(edit.VisualLines().size());
        if (size == edit.MinSize()) {
            QVERIFY(!LinesFit(lines, size, edit.Height())); // more lines than fit, still at 7
        } else {
            QVERIFY(LinesFit(lines, size, edit.Height()));
        }
        // At the next larger size it would not have fitted.
        if (size < edit.MaxSize()) {
            TJLEdit larger = FormBox();
            larger.SetMaxSize(NextLargerSize(size));
            larger.SetMinSize(NextLargerSize(size));
            larger.FitText(resume, true);
            QCOMPARE(larger.FontSize(), NextLargerSize(size));
            QVERIFY(!LinesFit(static_cast<qsizetype>(larger.VisualLines().size()),
                              larger.FontSize(), larger.Height()));
        }
    }

    // Lines count against the box's height with its border: exactly at the limit a size fails.
    void theLinesMustStayBelowTheOuterHeight_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("size");
        QTest::newRow("4 lines of 14 points in 95 + 4 pixels") << 95 << 14;
        QTest::newRow("4 lines of 14 points in 94 + 4 pixels") << 94 << 12;
    }
    void theLinesMustStayBelowTheOuterHeight() {
        QFETCH(int, height);
        QFETCH(int, size);
        TJLEdit edit;
        edit.SetWidth(630);
        edit.SetHeight(height);
        edit.FitText(Resume(3, QStringLiteral("某校学习")), true); // 3 lines and the empty last
        QCOMPARE(edit.VisualLines().size(), std::size_t{4});
        QCOMPARE(edit.FontSize(), size);
    }

    void givesBackLinesThatFitUnchanged() {
        const QString resume = Resume(3, QStringLiteral("某校学习"));
        TJLEdit edit = FormBox();
        edit.FitText(resume, true);
        QCOMPARE(edit.GetText(), resume);
        QVERIFY(resume.endsWith(kBreak));
    }

    // The head is counted in GBK columns: a Chinese character takes two.
    void indentsWrappedLinesBehindTheFirstLinesHead_data() {
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("indent");
        QTest::newRow("a full date range and two blanks: 18 columns")
            << QStringLiteral("1990.09--1995.07  某校学习") << 3 * 10 * 18 / 4;
        QTest::newRow("an open range and five blanks: 15 columns")
            << QStringLiteral("2003.03--至今     某处工作") << 3 * 10 * 15 / 4;
        QTest::newRow("one blank behind two Chinese characters: 5 columns")
            << QStringLiteral("某某 某某") << 3 * 10 * 5 / 4;
        QTest::newRow("no blank: 18 columns") << QStringLiteral("无空格的文字") << 3 * 10 * 18 / 4;
    }
    void indentsWrappedLinesBehindTheFirstLinesHead() {
        QFETCH(QString, firstLine);
        QFETCH(int, indent);
        TJLEdit edit = FormBox();
        edit.FitText(firstLine + kBreak + QStringLiteral("第二行"), true);
        QCOMPARE(edit.FontSize(), 14);
        QCOMPARE(edit.GetIndent(), indent);
        edit.FitText(firstLine, false);
        QCOMPARE(edit.GetIndent(), 0);
    }

    void wrapsWithinTheBoxAndMakesSoftWrapsExplicit_data() {
        QTest::addColumn<bool>("hanging");
        QTest::newRow("hanging indent") << true;
        QTest::newRow("no indent") << false;
    }
    void wrapsWithinTheBoxAndMakesSoftWrapsExplicit() {
        QFETCH(bool, hanging);
        const QString what = QStringLiteral("在某省某市某县某乡镇人民政府办公室担任科员后任副主任"
                                            "主任并兼任某某委员会委员负责文秘档案和后勤工作");
        const QString resume = Resume(4, what);
        TJLEdit edit;
        edit.SetWidth(300);
        edit.SetHeight(520);
        edit.FitText(resume, hanging);
        const std::vector<TJLVisualLine>& lines = edit.VisualLines();
        QVERIFY(lines.size() > 5); // each period wraps
        const QFontMetricsF metrics(edit.Font());
        const qreal indent = edit.GetIndent() * 96.0 / 72.0;
        QCOMPARE(indent > 0, hanging);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool continuation = i > 0 && !lines[i - 1].holdsLineBreak;
            QCOMPARE(lines[i].x, continuation ? indent : 0.0);
            const QString text = lines[i].text.trimmed();
            QVERIFY2(lines[i].x + metrics.horizontalAdvance(text) <= edit.Width(),
                     qPrintable(text));
        }
        const QString text = edit.GetText();
        const QStringList outputLines = text.split(kBreak);
        QCOMPARE(outputLines.size(), static_cast<qsizetype>(lines.size()));
        QVERIFY(text.count(kContinuation) > 0);
        QCOMPARE(text.count(kContinuation) + resume.count(kBreak),
                 static_cast<qsizetype>(lines.size()) - 1);
        // Taking the continuations back gives the resume.
        QString joined = text;
        joined.remove(kContinuation);
        QCOMPARE(joined, resume);
    }

    void aResumeThatFitsNowhereStaysAtTheSmallestSize() {
        const QString resume = Resume(200, QStringLiteral("在某单位工作"));
        TJLEdit edit = FormBox();
        edit.FitText(resume, true);
        QCOMPARE(edit.FontSize(), 7);
        QCOMPARE(edit.GetIndent(), 3 * 5 * 18 / 4);
        QCOMPARE(edit.GetText(), resume); // every line fits the width, none is lost
    }

    void keepsToTheLimitsItIsGiven() {
        TJLEdit edit = FormBox();
        edit.SetMaxSize(10);
        edit.FitText(QStringLiteral("一行"), false);
        QCOMPARE(edit.FontSize(), 10);
        edit.SetMaxSize(26);
        edit.SetMinSize(20);
        edit.FitText(Resume(200, QStringLiteral("在某单位工作")), true);
        QCOMPARE(edit.FontSize(), 20);
        // Limits that leave no size of the table keep the size the box has, and the text.
        TJLEdit unchanged = FormBox();
        unchanged.SetMaxSize(4);
        unchanged.SetMinSize(4);
        unchanged.FitText(QStringLiteral("一行"), false);
        QCOMPARE(unchanged.FontSize(), 12);
        QCOMPARE(unchanged.GetText(), QStringLiteral("一行"));
    }

    void takesAnyLineBreakAndGivesBackCarriageReturnLineFeed() {
        TJLEdit edit = FormBox();
        edit.FitText(QStringLiteral("甲\n乙\r丙\r\n\r\n丁"), false);
        QCOMPARE(edit.GetText(), QStringLiteral("甲\r\n乙\r\n丙\r\n\r\n丁"));
        edit.FitText(QString(), false);
        QCOMPARE(edit.GetText(), QString());
        QCOMPARE(edit.VisualLines().size(), std::size_t{1});
    }
};

QTEST_MAIN(JLEditTest)
#include "jledit_test.moc"
