// The progress window: its look, the values its setters give, keys pressed with Alt discarded
// before they reach a shortcut or the window behind it, and a close asked by the window system
// refused while the program's own close goes through.
#include "shell/ui/progressbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using osmir::ui::TFmProgressBar;

namespace {

QLabel* Info(const TFmProgressBar& window) {
    return window.findChild<QLabel*>(QStringLiteral("LabInfo"));
}

QProgressBar* Gauge(const TFmProgressBar& window) {
    return window.findChild<QProgressBar*>(QStringLiteral("Gauge1"));
}

// Counts the presses of one key that reach the watched widget.
class KeyCounter : public QObject {
public:
    explicit KeyCounter(int key) : key_(key) {}
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* key = dynamic_cast<const QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && key != nullptr && key->key() == key_) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int key_;
};

} // namespace

class ProgressBarTest : public QObject {
    Q_OBJECT

private slots:
    void isABorderlessCentredWindowWithTextAndGauge() {
        TFmProgressBar window;
        QVERIFY(window.isWindow());
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window.size(), QSize(437, 89));
        QCOMPARE(Info(window)->text(), QStringLiteral("操作正在进行中..."));
        QCOMPARE(Gauge(window)->size(), QSize(404, 21));
        QVERIFY(Gauge(window)->isTextVisible());
        QCOMPARE(Gauge(window)->font().family(), QStringLiteral("宋体"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frameGeometry().center(), window.screen()->availableGeometry().center());
        // Shown without a modal loop: the caller goes on.
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowModality(), Qt::NonModal);
    }

    void showsWhatItsSettersGive() {
        TFmProgressBar window;
        window.show();
        window.SetText(QStringLiteral("正在导出 张三 ..."));
        window.SetMinimum(10);
        window.SetMaximum(30);
        window.SetProgress(15);
        QCOMPARE(Info(window)->text(), QStringLiteral("正在导出 张三 ..."));
        QCOMPARE(window.Text(), Info(window)->text());
        QCOMPARE(Gauge(window)->minimum(), 10);
        QCOMPARE(Gauge(window)->maximum(), 30);
        QCOMPARE(Gauge(window)->value(), 15);
        QCOMPARE(Gauge(window)->text(), QStringLiteral("25%"));
        QCOMPARE(window.Minimum(), 10);
        QCOMPARE(window.Maximum(), 30);
        QCOMPARE(window.Progress(), 15);
        window.SetProgress(30);
        QCOMPARE(Gauge(window)->text(), QStringLiteral("100%"));
    }

    void discardsKeysPressedWithAlt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("discarded");
        QTest::newRow("Alt+S") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier)
                                << true;
        QTest::newRow("Ctrl+Alt+S")
            << int(Qt::Key_S) << (Qt::ControlModifier | Qt::AltModifier) << true;
        QTest::newRow("S alone") << int(Qt::Key_S) << Qt::KeyboardModifiers() << false;
        QTest::newRow("F4 alone") << int(Qt::Key_F4) << Qt::KeyboardModifiers() << false;
    }

    // Placed inside a window with shortcuts, the progress window with the focus either passes
    // a key on to that window (which then sees it) or discards it.
    void discardsKeysPressedWithAlt() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, discarded);
        QWidget behind;
        const auto* shortcut = new QShortcut(QKeySequence(int(modifiers) | key), &behind);
        const QSignalSpy activated(shortcut, &QShortcut::activated);
        auto* window = new TFmProgressBar;
        window->setParent(&behind);
        KeyCounter reachedBehind(key);
        behind.installEventFilter(&reachedBehind);
        behind.resize(500, 200);
        behind.show();
        behind.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&behind));
        window->show();
        window->setFocus();
        QCOMPARE(QApplication::focusWidget(), window);

        QTest::keyClick(window, Qt::Key(key), modifiers);
        QCOMPARE(activated.count() + reachedBehind.count, discarded ? 0 : 1);
        QVERIFY(window->isVisible());
        // A control: the shortcut works while the window behind has the focus itself.
        behind.setFocus();
        QTest::keyClick(&behind, Qt::Key(key), modifiers);
        QCOMPARE(activated.count() + reachedBehind.count, discarded ? 1 : 2);
    }

    void refusesEveryClose() {
        TFmProgressBar window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.windowHandle()->close(); // as the window manager asks on Alt+F4
        QVERIFY(window.isVisible());
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        window.hide(); // the caller's, when the operation ends
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(ProgressBarTest)
#include "progressbar_test.moc"
