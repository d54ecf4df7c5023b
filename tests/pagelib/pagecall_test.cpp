// The page call: the progress form over the page sets, Cancel ending the preparation without a
// preview, the preview given every page set otherwise, and documents that cannot be read
// answered with 1 through the exported entries.
#include "pagelib/pagecall.h"
#include "pagelib/previewwindow.h"
#include "pagelib/prgbar.h"
#include "pagelib/quorvel.h"

#include "pagedocuments.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace osmir::pagelib {
namespace {

using testing::PageDocument;

// The tests drive ShowPageDocument with a recording TPreviewRunner where a real preview would
// open, and with a ProgressWatcher whose timer looks at the progress form whenever the call lets
// events run. The watcher has to exist before the call starts, because the call does not return
// until the form is gone; its records are read afterwards. ShowPageFromXmlP takes no runner, so
// its test lets the real modal window open and closes it from a timer.
constexpr std::string_view kNameBox = R"(<template outline="xing_m"><page>
  <text x="10" y="10" w="60" h="10"><field name="xing_m"/><field name="chu_sny"/></text>
</page></template>)";

// Built before main runs, so before the QApplication exists; PageDocument may therefore use
// nothing that needs one.
const std::string kThreePersons = PageDocument(
    3,
    {{"xing_m", {"张三", "李四", "王五"}, {}}, {"chu_sny", {"1980.03", "1981.04", "1982.05"}, {}}},
    kNameBox);

// Searches the application's top-level widgets because the call hands out no pointer to its form.
// A null result means that no form exists at this moment, and the tests also use it as proof that
// the form was destroyed.
TfrmPrgBar* ProgressForm() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TfrmPrgBar*>(widget)) {
            return form;
        }
    }
    return nullptr;
}

// What the preview was given, and whether a progress form still existed when it opened.
struct PreviewRecord {
    int calls = 0;
    TPreparedDocument document;
    TPreviewOptions options;
    bool progressFormAlive = false;

    // The returned function holds a pointer to this record, so the record must outlive the call it
    // is passed to and must not be moved meanwhile.
    TPreviewRunner Runner() {
        return [this](TPreparedDocument shown, const TPreviewOptions& given, QWidget* /*owner*/) {
            ++calls;
            document = std::move(shown);
            options = given;
            // Asked at the moment the preview opens: after the call has returned, a missing form
            // would no longer tell which of the two came first.
            progressFormAlive = ProgressForm() != nullptr;
        };
    }
};

// Watches the progress form while the call runs (its notices let events run) and records every
// value it shows; presses Cancel once it shows `cancelAt`.
class ProgressWatcher {
public:
    explicit ProgressWatcher(QString cancelAt = {}) : cancelAt_(std::move(cancelAt)) {
        // The timer is a member, so the connection ends with the watcher and Look() cannot run on
        // a destroyed one. Interval 0 fires whenever the event loop gets a turn.
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(0);
    }

    const QStringList& Shown() const { return shown_; }
    int GaugeMaximum() const { return gaugeMaximum_; }

private:
    void Look() {
        TfrmPrgBar* form = ProgressForm();
        if (form == nullptr) {
            return;
        }
        // Copied on each look, since the form no longer exists when the test asks for the maximum.
        gaugeMaximum_ = form->Gauge().maximum();
        const QString text = form->findChild<QLabel*>(QStringLiteral("lblContent"))->text();
        // The timer usually sees the same value several times; only a change is appended, so three
        // looks at one name give one entry.
        if (shown_.isEmpty() || shown_.back() != text) {
            shown_.append(text);
        }
        if (!cancelAt_.isEmpty() && text == cancelAt_) {
            form->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            // Cleared so that Cancel is pressed once, even if later looks still find the same
            // text.
            cancelAt_.clear();
        }
    }

    QTimer timer_;
    QString cancelAt_;
    QStringList shown_;
    int gaugeMaximum_ = 0;
};

TEST(ShowPageDocument, CancelDuringTheSecondPageSetShowsNoPreview) {
    PreviewRecord preview;
    // The name is the first field of the second set, so Cancel is pressed while that set's birth
    // month is still to be read.
    const ProgressWatcher watcher(QStringLiteral("李四"));
    EXPECT_EQ(ShowPageDocument(kThreePersons, nullptr, preview.Runner()), 0);
    EXPECT_EQ(preview.calls, 0);
    EXPECT_EQ(watcher.GaugeMaximum(), 3);
    EXPECT_TRUE(watcher.Shown().contains(QStringLiteral("李四")));
    // The second set is read to its end; the third is never begun.
    EXPECT_TRUE(watcher.Shown().contains(QStringLiteral("1981.04")));
    EXPECT_FALSE(watcher.Shown().contains(QStringLiteral("王五")));
    EXPECT_EQ(ProgressForm(), nullptr);
}

TEST(ShowPageDocument, EveryPageSetReachesThePreviewAfterTheProgressFormIsGone) {
    PreviewRecord preview;
    const ProgressWatcher watcher;
    const std::string document =
        PageDocument(3, {{"xing_m", {"张三", "李四", "王五"}, {}}}, kNameBox);
    // The 8 characters replaced are muti="3" itself, written again with two more attributes that
    // PageDocument cannot produce. If PageDocument wrote the attribute differently, find would
    // return npos and replace would throw.
    const std::string withBits = std::string(document).replace(
        document.find("muti=\"3\""), 8, "muti=\"3\" button=\"1033\" export=\"9\"");
    EXPECT_EQ(ShowPageDocument(withBits, nullptr, preview.Runner()), 0);
    ASSERT_EQ(preview.calls, 1);
    EXPECT_FALSE(preview.progressFormAlive);
    EXPECT_EQ(preview.document.pages.size(), 3U);
    ASSERT_EQ(preview.document.outline.size(), 3U);
    // The outline keeps the order of the page sets: index 2 is the third person.
    EXPECT_EQ(preview.document.outline[2].title, QStringLiteral("王五"));
    EXPECT_EQ(preview.options.buttons, 1033U);
    EXPECT_EQ(preview.options.exports, 9U);
    EXPECT_TRUE(watcher.Shown().contains(QStringLiteral("王五")));
}

TEST(ShowPageDocument, WithoutPageSetsThePagesArePreparedOnceWithoutProgress) {
    PreviewRecord preview;
    const ProgressWatcher watcher;
    EXPECT_EQ(ShowPageDocument(PageDocument(0, {{"xing_m", {"赵六"}, {}}}, kNameBox), nullptr,
                               preview.Runner()),
              0);
    ASSERT_EQ(preview.calls, 1);
    EXPECT_EQ(preview.document.pages.size(), 1U);
    // The list stays empty only if no look ever found a progress form.
    EXPECT_TRUE(watcher.Shown().isEmpty());
}

TEST(ShowPageFromXmlP, ShowsThePagesInAPreviewOwnedByTheApplicationWindow) {
    QWidget application;
    application.show();
    TPreviewWindow* shown = nullptr;
    QWidget* owner = nullptr;
    int pages = 0;
    QTimer closer;
    // The call blocks in the modal window's own event loop, where this timer keeps firing. Parent
    // and page count are read before reject(), because the window may be gone once the call
    // returns; afterwards the pointer is only compared with null, never followed. The test on it
    // makes the first window found the only one handled.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TPreviewWindow*>(QApplication::activeModalWidget());
        if (dialog != nullptr && shown == nullptr) {
            shown = dialog;
            owner = dialog->parentWidget();
            pages = dialog->PageCount();
            dialog->reject();
        }
    });
    closer.start(10);
    EXPECT_EQ(ShowPageFromXmlP(kThreePersons.c_str(), application.winId()), 0);
    ASSERT_NE(shown, nullptr);
    // Only the window's numeric id was passed, so the owner must have been found again from that
    // id.
    EXPECT_EQ(owner, &application);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ShowPageFromXml, ADocumentThatCannotBeReadIsOne) {
    // Three different failures give the same answer: well-formed XML without a cell, a d element
    // that is never closed, and a null pointer. None of them may leave a progress form or a modal
    // window behind.
    const std::string noCell =
        "<page><data muti=\"1\"><f n=\"xing_m\"><d>张三</d></f></data></page>";
    EXPECT_EQ(ShowPageFromXml(noCell.c_str()), 1);
    EXPECT_EQ(ShowPageFromXml("<page><data muti=\"1\"><f n=\"xing_m\"><d>张三</f></data>"), 1);
    EXPECT_EQ(ShowPageFromXmlP(nullptr, 0), 1);
    EXPECT_EQ(ProgressForm(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace osmir::pagelib
