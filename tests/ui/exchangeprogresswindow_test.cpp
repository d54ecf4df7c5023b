// The progress window of an exchange: a receive of a few hundred persons read with a busy gauge
// and then counted up in the program's progress window, which blocks the other windows while it
// runs and hides for the receive's question; the windows take clicks again after it, whether
// the operation succeeded, failed or threw; and the repaints come at most once an interval
// unless a stage begins or ends.
#include "base/stringhelper.h"
#include "exchange/datareceive.h"
#include "exchange/ui/exchangeprogresswindow.h"
#include "exchange/ui/progressdisplay.h"
#include "shell/ui/progressbar.h"
#include "support/exchangepackages.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using osmir::TDataReceive;
using osmir::TExchangeCallbacks;
using osmir::TExchangeResult;
using osmir::test::OrgRows;
using osmir::test::PersonRows;
using osmir::test::ReceivingDatabase;
using osmir::ui::TExchangeOperation;
using osmir::ui::TExchangeProgressWindow;
using osmir::ui::TFmProgressBar;
using osmir::ui::TProgressDisplayOf;

namespace {

const OrgRows kOrgs = {{"001.001", "", "省局", "R1", "1"}};
constexpr int kPersons = 300;

PersonRows ManyPersons() {
    PersonRows persons;
    for (int i = 0; i < kPersons; ++i) {
        const std::string number = std::to_string(100000 + i);
        persons.push_back(
            {osmir::TStringHelper::NewId(), "人员" + number, "110101198001" + number, "001.001"});
    }
    return persons;
}

// What the window showed when the operation reported.
struct Seen {
    QString text;
    int progress;
    int maximum;
    bool shownModal;
};

bool ShownModal(const TFmProgressBar& bar) {
    return bar.isVisible() && QApplication::activeModalWidget() == &bar;
}

// A window behind the progress window, with a button over all of it that counts its clicks.
class CallerWindow {
public:
    CallerWindow() {
        button_.resize(200, 100);
        QObject::connect(&button_, &QPushButton::clicked, [this] { ++clicks_; });
        button_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button_));
    }
    // Clicks as the window system would deliver it; true when the button took it.
    bool TakesClick() {
        const int before = clicks_;
        QTest::mouseClick(button_.windowHandle(), Qt::LeftButton, {}, QPoint(100, 50));
        return clicks_ > before;
    }

private:
    QPushButton button_;
    int clicks_ = 0;
};

} // namespace

class ExchangeProgressWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ReceivingDatabase> db_;

private slots:
    void init() { db_ = std::make_unique<ReceivingDatabase>(kOrgs); }
    void cleanup() { db_.reset(); }

    void readsWithABusyGaugeThenCountsThePersons() {
        const auto package = db_->WritePackage("many.vqup", "U", kOrgs, ManyPersons());
        CallerWindow caller;
        TFmProgressBar bar;
        TProgressDisplayOf<TFmProgressBar> display(bar);
        std::vector<Seen> seen;
        int pending = 0;
        bool readingShown = true;
        bool hiddenForQuestion = false;
        bool callerBlocked = true;
        TExchangeResult result;
        {
            TExchangeProgressWindow window(display, TExchangeOperation::Receive);
            TExchangeCallbacks given;
            given.Ask = [&](const osmir::TQuestion&) {
                hiddenForQuestion = !bar.isVisible();
                return true;
            };
            given.Pending = [&] {
                ++pending;
                readingShown = readingShown && bar.Text() == QStringLiteral("正在读取文件...") &&
                               bar.Maximum() == 0 && ShownModal(bar);
            };
            given.Progress = [&](int, int) {
                seen.push_back({bar.Text(), bar.Progress(), bar.Maximum(), ShownModal(bar)});
                callerBlocked = callerBlocked && !caller.TakesClick();
            };
            result =
                TDataReceive::ReceivePackage(db_->Module(), package, true, window.Attach(given));
        }
        QVERIFY(result.Succeeded());
        QCOMPARE(db_->Count("A01"), kPersons);
        QVERIFY(pending > 0);
        QVERIFY(readingShown);
        QVERIFY(hiddenForQuestion);
        QVERIFY(callerBlocked);

        // The insertion moves the gauge row by row, not only from one set to the next (a dozen
        // steps): a set of thousands of persons must not freeze it.
        QVERIFY2(seen.size() > 50, qPrintable(QString::number(seen.size())));
        const QRegularExpression persons(QStringLiteral("^正在接收人员 (\\d+)/300$"));
        int previous = -1;
        for (const Seen& step : seen) {
            const QRegularExpressionMatch match = persons.match(step.text);
            QVERIFY2(match.hasMatch(), qPrintable(step.text));
            QCOMPARE(match.captured(1).toInt(), step.progress);
            QCOMPARE(step.maximum, kPersons);
            QVERIFY(step.shownModal);
            QVERIFY(step.progress > previous);
            previous = step.progress;
        }
        QCOMPARE(seen.back().text, QStringLiteral("正在接收人员 300/300"));

        QVERIFY(!bar.isVisible());
        QCOMPARE(bar.windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(caller.TakesClick());
    }

    void releasesTheWindowsHoweverTheOperationEnds_data() {
        QTest::addColumn<bool>("throws");
        QTest::newRow("failed") << false;
        QTest::newRow("threw") << true;
    }
    void releasesTheWindowsHoweverTheOperationEnds() {
        QFETCH(bool, throws);
        const auto broken = db_->Dir() / "broken.vqup";
        std::ofstream(broken) << "not a package";
        CallerWindow caller;
        TFmProgressBar bar;
        TProgressDisplayOf<TFmProgressBar> display(bar);
        bool blocked = false;
        try {
            TExchangeProgressWindow window(display, TExchangeOperation::Receive);
            blocked = ShownModal(bar) && !caller.TakesClick();
            const TExchangeResult result =
                TDataReceive::ReceivePackage(db_->Module(), broken, true, window.Attach({}));
            QVERIFY(!result.Succeeded());
            if (throws) {
                throw std::runtime_error("the operation broke off");
            }
        } catch (const std::runtime_error&) {
            QVERIFY(throws);
        }
        QVERIFY(blocked);
        QVERIFY(!bar.isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(caller.TakesClick());
    }

    // A queued call shows when the window let events run.
    void repaintsOnceAnIntervalUnlessAStageBeginsOrEnds() {
        using Clock = std::chrono::steady_clock;
        Clock::time_point now{};
        TFmProgressBar bar;
        TProgressDisplayOf<TFmProgressBar> display(bar);
        TExchangeProgressWindow window(display, TExchangeOperation::Restore,
                                       [&now] { return now; });
        const TExchangeCallbacks callbacks = window.Attach({});
        int ran = 0;
        const auto queue = [&] {
            QMetaObject::invokeMethod(
                &bar, [&ran] { ++ran; }, Qt::QueuedConnection);
        };
        constexpr auto kInterval = TExchangeProgressWindow::kRepaintInterval;

        queue();
        callbacks.Pending();
        QCOMPARE(ran, 0);
        now += kInterval / 2;
        callbacks.Pending();
        QCOMPARE(ran, 0);
        now += kInterval / 2;
        callbacks.Pending();
        QCOMPARE(ran, 1);

        queue();
        callbacks.Progress(0, 10); // the count is known: at once
        QCOMPARE(ran, 2);
        QCOMPARE(bar.Text(), QStringLiteral("正在恢复人员 0/10"));
        queue();
        callbacks.Progress(5, 10);
        QCOMPARE(ran, 2);
        QCOMPARE(bar.Progress(), 5);
        now += kInterval;
        callbacks.Progress(6, 10);
        QCOMPARE(ran, 3);
        queue();
        callbacks.Progress(10, 10); // the end: at once
        QCOMPARE(ran, 4);
    }

    void noPersonsFillTheGauge() {
        TFmProgressBar bar;
        TProgressDisplayOf<TFmProgressBar> display(bar);
        TExchangeProgressWindow window(display, TExchangeOperation::Backup);
        QCOMPARE(bar.Text(), QStringLiteral("正在读取数据..."));
        window.Attach({}).Progress(0, 0);
        QCOMPARE(bar.Text(), QStringLiteral("正在备份人员 0/0"));
        QVERIFY(bar.Maximum() > 0);
        QCOMPARE(bar.Progress(), bar.Maximum());
    }
};

QTEST_MAIN(ExchangeProgressWindowTest)
#include "exchangeprogresswindow_test.moc"
