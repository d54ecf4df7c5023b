// Text on the screen and on paper: the faces the forms name resolve to installed Simplified
// Chinese faces that hold every character the program shows.
#include "app/sysmainwindow.h"
#include "base/ui/fontsubstitutions.h"
#include "datamodule/dtmsql.h"
#include "support/runningprogram.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QRawFont>
#include <QTabWidget>
#include <QTest>

namespace {

using osmir::ui::FontSubstitution;

// Messages and captions of the forms, the characters the PDF writer turns into radicals with the
// Noto faces, rarer hanzi of personal names, and full-width punctuation.
const QString kSampleText = QStringLiteral(
    "提示错误程序已经运行!查找机构树包含下级操作正在进行中...预览进度正在读取信息：取消"
    "姓名性别民族出生年月籍贯入党时间参加工作学历学位专业技术职务简历奖惩年度考核"
    "干生月身工马金高黄龙长立山"
    "喆堃赟昇犇淼焱垚翀彧旻玥珺婧龑頔"
    "，。：；！？（）“”、…—0123456789OSMIR");

// The Debian package that installs a face the table names, for the message when it is missing.
QString PackageOf(const QString& family) {
    if (family.startsWith(QStringLiteral("Noto"))) {
        return QStringLiteral("fonts-noto-cjk");
    }
    if (family.startsWith(QStringLiteral("AR PL UMing"))) {
        return QStringLiteral("fonts-arphic-uming");
    }
    if (family.startsWith(QStringLiteral("AR PL UKai"))) {
        return QStringLiteral("fonts-arphic-ukai");
    }
    return QStringLiteral("(no known package)");
}

// Empty when the font resolves to exactly `family` and that face itself, not a fallback, draws
// every character of `text`; otherwise what is wrong.
QString CheckResolvesAndCovers(const QFont& font, const QString& family, const QString& text) {
    if (!QFontDatabase::hasFamily(family)) {
        return QStringLiteral("the face \"%1\" is not installed: install the package %2")
            .arg(family, PackageOf(family));
    }
    const QString resolved = QFontInfo(font).family();
    if (resolved != family) {
        return QStringLiteral("\"%1\" resolves to \"%2\", not \"%3\"")
            .arg(font.family(), resolved, family);
    }
    // The primary face only: QFontMetrics::inFont would also count the fallbacks. A face found
    // through a substitute carries the substitute's name in lower case.
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.familyName().compare(family, Qt::CaseInsensitive) != 0) {
        return QStringLiteral("\"%1\" draws with \"%2\", not \"%3\"")
            .arg(font.family(), raw.familyName(), family);
    }
    QString missing;
    for (const char32_t character : text.toUcs4()) {
        if (!raw.supportsCharacter(character)) {
            missing += QString::fromUcs4(&character, 1);
        }
    }
    if (!missing.isEmpty()) {
        return QStringLiteral("\"%1\" lacks %2").arg(family, missing);
    }
    return {};
}

// The texts a window shows: its title, the captions of its buttons, labels, tabs and list
// columns, its hints.
QString CaptionsOf(const QWidget& window) {
    QString captions = window.windowTitle();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        captions += button->text();
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        captions += label->text();
    }
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        captions += widget->toolTip();
    }
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        for (int column = 0; model != nullptr && column < model->columnCount(); ++column) {
            captions += model->headerData(column, Qt::Horizontal).toString();
        }
    }
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        for (int index = 0; index < tabs->count(); ++index) {
            captions += tabs->tabText(index);
        }
    }
    return captions;
}

} // namespace

class FontSubstitutionsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Registered twice, as a guard against substitutes piling up.
        osmir::ui::RegisterFontSubstitutions();
        osmir::ui::RegisterFontSubstitutions();
    }

    void everyDesignFaceShowsInItsSimplifiedChineseScreenFace_data() {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("screen");
        for (const FontSubstitution& row : osmir::ui::FontSubstitutions()) {
            QTest::newRow(row.designFamily.toUtf8().constData())
                << row.designFamily.toString() << row.screenFamily.toString();
        }
    }

    void everyDesignFaceShowsInItsSimplifiedChineseScreenFace() {
        QFETCH(QString, design);
        QFETCH(QString, screen);
        QFont font(design);
        font.setPixelSize(13);
        const QString fault = CheckResolvesAndCovers(font, screen, kSampleText);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(QFont::substitutes(design).size(), 2);
    }

    void printFacesCoverTheText_data() {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("print");
        for (const FontSubstitution& row : osmir::ui::FontSubstitutions()) {
            QTest::newRow(row.designFamily.toUtf8().constData())
                << row.designFamily.toString() << row.printFamily.toString();
        }
    }

    void printFacesCoverTheText() {
        QFETCH(QString, design);
        QFETCH(QString, print);
        QCOMPARE(osmir::ui::PrintFamily(design).toString(), print);
        QCOMPARE(osmir::ui::PrintFamily(design.toLower()).toString(), print);
        const QString fault = CheckResolvesAndCovers(QFont(print), print, kSampleText);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void unknownFaceHasNoPrintFace() { QVERIFY(osmir::ui::PrintFamily(u"Arial").isEmpty()); }

    void mainWindowShowsItsCaptionsInTheSongScreenFace() {
        const osmir::test::RunningProgram program;
        const osmir::app::TfrmSysMain window(program.paths, osmir::dtmSQL());
        QCOMPARE(window.font().family(), QStringLiteral("宋体"));
        QCOMPARE(window.font().pixelSize(), 13);
        const QString fault = CheckResolvesAndCovers(
            window.font(), QStringLiteral("Noto Serif CJK SC"), CaptionsOf(window) + kSampleText);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void unnamedTextShowsInTheDefaultSimplifiedChineseFace() {
        const QWidget widget;
        const QString fault = CheckResolvesAndCovers(
            widget.font(), osmir::ui::DefaultScreenFamily().toString(), kSampleText);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(FontSubstitutionsTest)
#include "fontsubstitutions_test.moc"
