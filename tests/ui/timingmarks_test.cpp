// Start-up timing marks: one line per mark in the file OSMIR_TIMING_MARKS names, the first paint
// of a window marked once, nothing at all without the variable.
#include "app/timingmarks.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <ctime>

namespace {

// Joins seconds and nanoseconds into milliseconds: 12 s and 345000000 ns give 12345. It must read
// the same clock as the marks, or the range checks would compare unrelated times.
double NowMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One line of the marks file; milliseconds is -1 when the line is not a name and a number.
struct MarkLine {
    QString name;
    double milliseconds;
};

// A file that cannot be opened gives an empty list, so tests can poll before the first mark has
// created it.
QList<MarkLine> ReadMarks(const QString& path) {
    QFile file(path);
    QList<MarkLine> marks;
    if (!file.open(QIODevice::ReadOnly)) {
        return marks;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The newline that ends the last mark leaves an empty piece after the split.
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> fields = line.split(' ');
        bool number = false;
        // "start 12.5" splits into two fields and yields 12.5. A line of any other shape is kept
        // whole as the name, so it still counts and fails the comparison.
        const double milliseconds = fields.size() == 2 ? fields[1].toDouble(&number) : 0;
        marks.append({number ? QString::fromUtf8(fields[0]) : QString::fromUtf8(line),
                      number ? milliseconds : -1});
    }
    return marks;
}

} // namespace

class TimingMarksTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString marks_;

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        marks_ = dir_.filePath(QStringLiteral("marks"));
        // The folder is shared by all tests of the class, so marks from the previous one must go
        // first.
        QFile::remove(marks_);
        qputenv("OSMIR_TIMING_MARKS", marks_.toLocal8Bit());
    }

    void cleanup() { qunsetenv("OSMIR_TIMING_MARKS"); }

    void marksAtOnceOnTheMonotonicClock() {
        const double before = NowMilliseconds();
        osmir::app::Mark("start");
        osmir::app::Mark("again");
        const double after = NowMilliseconds();
        const QList<MarkLine> marks = ReadMarks(marks_);
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks[0].name, QStringLiteral("start"));
        QCOMPARE(marks[1].name, QStringLiteral("again"));
        // The margin of 1 ms on both sides leaves room for rounding in the written number.
        QVERIFY(marks[0].milliseconds >= before - 1 && marks[1].milliseconds <= after + 1);
        QVERIFY(marks[0].milliseconds <= marks[1].milliseconds);
    }

    // Covered whole by an opaque child, the window itself is never painted; the child is.
    void marksTheFirstPaintOfAWindowOnce_data() {
        QTest::addColumn<bool>("coveredByOpaqueChild");
        QTest::newRow("bare window") << false;
        QTest::newRow("covered by an opaque child") << true;
    }

    void marksTheFirstPaintOfAWindowOnce() {
        QFETCH(bool, coveredByOpaqueChild);
        QWidget window;
        window.resize(200, 100);
        if (coveredByOpaqueChild) {
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* label = new QLabel(QStringLiteral("OSMIR"), &window);
            label->setAutoFillBackground(true);
            layout->addWidget(label);
        }
        osmir::app::MarkWhenFirstShown(&window, "shown");
        // Painted while the watched window is still hidden, to show that the mark is tied to its
        // own window.
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::qWait(50);
        QVERIFY2(ReadMarks(marks_).isEmpty(), "another window's paint was taken for this one's");

        const double before = NowMilliseconds();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Polls, because the window can count as exposed before its paint has been marked.
        QTRY_COMPARE(ReadMarks(marks_).size(), 1);
        // A repaint and a second show give further chances to mark; the count must stay at 1.
        window.repaint();
        window.hide();
        window.show();
        QTest::qWait(50);
        const QList<MarkLine> marks = ReadMarks(marks_);
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks[0].name, QStringLiteral("shown"));
        QVERIFY(marks[0].milliseconds >= before - 1);
    }

    void marksNothingWithoutTheVariable() {
        // Takes back what init set. A value remembered from an earlier test in this process would
        // make this one fail.
        qunsetenv("OSMIR_TIMING_MARKS");
        osmir::app::Mark("start");
        QWidget window;
        osmir::app::MarkWhenFirstShown(&window, "shown");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        QVERIFY(!QFile::exists(marks_));
    }

    // A window destroyed before it was ever shown takes its pending mark with it.
    void aWindowNeverShownLeavesNoMark() {
        {
            QWidget window;
            osmir::app::MarkWhenFirstShown(&window, "shown");
        }
        // Gives a mark left behind by the destroyed window a paint it could wrongly fire on.
        QWidget later;
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        QTest::qWait(50);
        QVERIFY(!QFile::exists(marks_));
    }
};

QTEST_MAIN(TimingMarksTest)
#include "timingmarks_test.moc"
