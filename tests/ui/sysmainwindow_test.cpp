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
};

QTEST_MAIN(SysMainWindowTest)
#include "sysmainwindow_test.moc"
