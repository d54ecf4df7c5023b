// The main window as the program shows it.
#include "app/sysmainwindow.h"

#include <QTest>

class SysMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTitledWindow() {
        osmir::app::TfrmSysMain window;
        window.show();
        QCOMPARE(window.objectName(), QStringLiteral("frmSysMain"));
        QCOMPARE(window.windowTitle(), QStringLiteral("OSMIR"));
        QVERIFY(window.isVisible());
        QVERIFY(window.close());
    }

    void comesToTheFrontRestoredAsASecondStartAsks_data() {
        QTest::addColumn<Qt::WindowStates>("before");
        QTest::addColumn<Qt::WindowStates>("after");
        QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState)
                                << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("minimised")
            << Qt::WindowStates(Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("minimised from maximised")
            << (Qt::WindowMaximized | Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("maximised")
            << Qt::WindowStates(Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowMaximized);
    }

    void comesToTheFrontRestoredAsASecondStartAsks() {
        QFETCH(Qt::WindowStates, before);
        QFETCH(Qt::WindowStates, after);
        osmir::app::TfrmSysMain window;
        window.setWindowState(before);
        window.show();
        window.BringToFront();
        QCOMPARE(window.windowState() & ~Qt::WindowActive, after);
        QVERIFY(window.isVisible());
        QTRY_VERIFY(window.isActiveWindow());
    }
};

QTEST_MAIN(SysMainWindowTest)
#include "sysmainwindow_test.moc"
