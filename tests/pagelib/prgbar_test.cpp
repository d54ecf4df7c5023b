// The progress form: its look, the value cut to 16 GBK bytes between whole characters, and
// Cancel.
#include "pagelib/prgbar.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace osmir::pagelib {
namespace {

// ProgressText is checked on its own with a table of values, then the form is built without being
// shown and its controls are inspected and clicked directly. The controls are looked up by object
// name, so those names are part of what the tests fix. Only the closing test puts the form on
// screen.
TEST(TfrmPrgBar, CutsAValueLongerThanSixteenBytesBetweenCharacters) {
    struct Case {
        QString text;
        QString shown;
    };
    // ASCII counts one byte and a Chinese character two; the three dots come on top of the 16. In
    // the mixed case three characters take 6 bytes, which leaves room for 10 of the digits. Values
    // of exactly 16 bytes stay whole and get no dots.
    const std::vector<Case> cases{
        {QString(), QString()},
        {QStringLiteral("0123456789abcdef"), QStringLiteral("0123456789abcdef")},
        {QStringLiteral("0123456789abcdefg"), QStringLiteral("0123456789abcdef...")},
        {QStringLiteral("八个汉字正好十六"), QStringLiteral("八个汉字正好十六")},
        {QStringLiteral("九个汉字超出十六字"), QStringLiteral("九个汉字超出十六...")},
        // The eighth character takes bytes 16 and 17: it is left out whole.
        {QStringLiteral("a七个汉字在前面的"), QStringLiteral("a七个汉字在前面...")},
        {QStringLiteral("黄金龙110101198003070012"), QStringLiteral("黄金龙1101011980...")},
        // A character GBK lacks counts two bytes.
        {QStringLiteral("㐀㐀㐀㐀㐀㐀㐀㐀㐀"), QStringLiteral("㐀㐀㐀㐀㐀㐀㐀㐀...")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressText(c.text), c.shown) << c.text.toStdString();
    }
}

TEST(TfrmPrgBar, HasItsCaptionSizeAndControls) {
    TfrmPrgBar form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("预览进度"));
    EXPECT_EQ(form.size(), QSize(388, 129));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.font().family(), QStringLiteral("宋体"));
    const auto* info = form.findChild<QLabel*>(QStringLiteral("lblInfo"));
    const auto* content = form.findChild<QLabel*>(QStringLiteral("lblContent"));
    // The pointers are followed below, so a missing label has to end the test here.
    ASSERT_NE(info, nullptr);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(info->text(), QStringLiteral("正在读取信息："));
    EXPECT_EQ(content->width(), 361);
    ASSERT_NE(form.findChild<QProgressBar*>(QStringLiteral("gaugeBar")), nullptr);
    const auto* cancel = form.findChild<QPushButton*>(QStringLiteral("btnCancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    // A new form lets the work go on until Cancel is pressed.
    EXPECT_TRUE(form.Continue());
}

TEST(TfrmPrgBar, ShowsTheCutValueAndKeepsTheLastForAnEmptyOne) {
    TfrmPrgBar form;
    const auto* content = form.findChild<QLabel*>(QStringLiteral("lblContent"));
    form.ShowProgress(QStringLiteral("0123456789abcdefg"));
    EXPECT_EQ(content->text(), QStringLiteral("0123456789abcdef..."));
    // An empty value must not blank the label: the text of the previous call stays.
    form.ShowProgress(QString());
    EXPECT_EQ(content->text(), QStringLiteral("0123456789abcdef..."));
}

TEST(TfrmPrgBar, CancelStopsAndSaysSo) {
    TfrmPrgBar form;
    // click() runs the connected handler before it returns, so no event loop and no visible form
    // are needed.
    form.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    EXPECT_FALSE(form.Continue());
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblInfo"))->text(),
              QStringLiteral("正在取消"));
}

TEST(TfrmPrgBar, ClosingCallsTheCloseHandler) {
    TfrmPrgBar form;
    int calls = 0;
    form.SetCloseHandler([&calls] { ++calls; });
    form.show();
    form.close();
    // Exactly one call: the handler must not run a second time for the same close.
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace osmir::pagelib
