// The code picker: its form and pages, the current code located, the quick search by initials
// and by characters (typed, or committed by an input method), the keys of the search box, the
// refusals and picks of OK, Clear, Cancel and Escape, and the field editor that writes the pick
// into code and text fields, opens nothing without a table and asks organisations in mode "3".
#include "base/processwide.h"
#include "base/ui/prompter.h"
#include "model/codetableline.h"
#include "model/factory.h"
#include "model/nodeinfos.h"
#include "model/opencodestru.h"
#include "model/ui/codepicker.h"
#include "model/ui/codetreedialog.h"
#include "model/ui/treeframe.h"
#include "support/pickerfields.h"

#include <pugixml.hpp>

#include <QAbstractItemModel>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using osmir::ProcessWide;
using osmir::TOpenCodeStru;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::TCodeTree;
using osmir::ui::TframeTree;
using osmir::ui::TfrmCodeTree;

namespace {

// Stands for "no selection" in the values the helpers return, so that a missing selection is not
// mistaken for a node with an empty code or caption.
const QString kNothing = QStringLiteral("none");

// Searches the whole tree of children by type and object name, and gives null unless both match.
// The accessors below dereference the result, so these object names are part of what the form must
// keep.
template <typename T> T* Find(const QWidget& form, const char* name) {
    return form.findChild<T*>(QLatin1String(name));
}

QLineEdit& SearchBox(const TfrmCodeTree& form) {
    return *Find<QLineEdit>(form, "edtCz");
}
TframeTree& Frame(const TfrmCodeTree& form) {
    return *Find<TframeTree>(form, "frameTree1");
}
QListView& ResultList(const TfrmCodeTree& form) {
    return *Find<QListView>(form, "lstFind");
}

// The code selected in the tree, whichever page is in front. Tests use this to show that a search
// leaves the tree's selection alone.
QString TreeSelection(const TfrmCodeTree& form) {
    const osmir::TNodeInfos* node = Frame(form).GetSelectedNode();
    return node == nullptr ? kNothing : QString::fromUtf8(node->GetCode());
}

// Read from the model and not from the view, so rows scrolled out of sight are included, in their
// order.
QStringList ResultCaptions(const TfrmCodeTree& form) {
    const QAbstractItemModel& model = *ResultList(form).model();
    QStringList captions;
    for (int row = 0; row < model.rowCount(); ++row) {
        captions << model.index(row, 0).data().toString();
    }
    return captions;
}

// Asks for the selected row and not the current one, since in Qt's item views a row can be current
// without being selected.
QString SelectedResult(const TfrmCodeTree& form) {
    const QModelIndexList selected = ResultList(form).selectionModel()->selectedIndexes();
    return selected.isEmpty() ? kNothing : selected.front().data().toString();
}

// The object name identifies the page independently of its position and its translated title.
QString PageName(const TfrmCodeTree& form) {
    return Find<QTabWidget>(form, "ctrlMain")->currentWidget()->objectName();
}

// What an input method sends when the user confirms characters, or while composing them.
void CommitText(QWidget& widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent() returns after the widget has handled the event, so a test may read the text and
    // the results on its next line.
    QCoreApplication::sendEvent(&widget, &event);
}
void ComposeText(QWidget& widget, const QString& preedit) {
    // Text still being composed travels as preedit text. A QLineEdit displays it at the caret, but
    // text() does not contain it.
    QInputMethodEvent event(preedit, {});
    QCoreApplication::sendEvent(&widget, &event);
}

// A key that carries characters, as a keyboard layout without input method sends it.
void KeyWithText(QWidget& widget, const QString& text) {
    // No key code belongs to such a character. The line edit inserts what the event carries as
    // text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &release);
}

// How a test puts text into the search box.
enum class Entry { Keys, InputMethod, KeyText };

// keyClicks() makes its key presses from Latin-1 characters, so Chinese text has to take one of
// the other two routes.
void Enter(QWidget& box, Entry entry, const QString& text) {
    switch (entry) {
    case Entry::Keys:
        QTest::keyClicks(&box, text);
        break;
    case Entry::InputMethod:
        CommitText(box, text);
        break;
    case Entry::KeyText:
        KeyWithText(box, text);
        break;
    }
}

// The prompts asked so far as "caption: text".
QStringList Prompts() {
    QStringList prompts;
    for (const PromptRecord& record : Prompter::Asked()) {
        // A prompt of another kind adds an entry of its own. The list then has two entries for one
        // prompt and fails any comparison with the expected notices.
        if (record.kind != PromptRecord::Kind::Information) {
            prompts << QStringLiteral("not a notice");
        }
        prompts << record.caption + QStringLiteral(": ") + record.text;
    }
    return prompts;
}

// Press, release, double click, release, as a window system delivers a double click.
void DoubleClickRow(QAbstractItemView& view, const QModelIndex& index) {
    // Item views get their mouse events through the viewport, and visualRect() is given in its
    // coordinates. Events sent to the view itself would miss the row.
    QWidget& viewport = *view.viewport();
    const QPointF centre = view.visualRect(index).center();
    const QPointF global = viewport.mapToGlobal(centre);
    // The last argument but one is the set of buttons held after the event, hence NoButton for a
    // release although the left button caused it.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, centre, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&viewport, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// The fixed party table in force, with a picker form shown on it.
class ShownPicker {
public:
    // An empty code opens the picker with nothing located in the tree.
    explicit ShownPicker(std::string_view currentCode = {})
        : prepared_(PrepareOnPartyTable(currentCode)), exposed_(Show()) {}
    // QVERIFY ends only the function it stands in, so a check inside the constructor could not
    // stop the test. The outcomes are kept instead, and each test asks for them before it touches
    // the form.
    bool Ready() const { return prepared_ && exposed_; }
    TfrmCodeTree& Form() { return form_; }
    TOpenCodeStru& Tables() { return *tables_; }

private:
    // The table has to be registered first, because Prepare() looks it up by its name.
    bool PrepareOnPartyTable(std::string_view currentCode) {
        tables_->AddFixedTable(osmir::test::kPartyTable, osmir::test::PartyLines());
        return form_.Prepare(osmir::test::kPartyTable, currentCode);
    }
    // Uses show() and not a modal loop, so control comes back to the test, which then drives the
    // form step by step. Waiting for exposure makes sure the layout is done before positions are
    // used.
    bool Show() {
        form_.show();
        return QTest::qWaitForWindowExposed(&form_);
    }

    // The order of these members matters. They are initialised from top to bottom: the tables are
    // in force before the form exists, the form is prepared before it is shown. Destruction runs
    // the other way, so the form goes before the tables it displays.
    ProcessWide<TOpenCodeStru> tables_;
    TfrmCodeTree form_;
    bool prepared_;
    bool exposed_;
};

// How a test triggers OK.
enum class OkTrigger { Button, EnterInBox };

// Enter in the search box has to do the same as the button, so the tables of the OK tests run
// through both.
void TriggerOk(TfrmCodeTree& form, OkTrigger trigger) {
    if (trigger == OkTrigger::Button) {
        QTest::mouseClick(Find<QPushButton>(form, "btnOK"), Qt::LeftButton);
    } else {
        QTest::keyClick(&SearchBox(form), Qt::Key_Return);
    }
}

// Runs the editor on the field; `act` runs on the form once its modal loop runs. A form that
// the action leaves open is closed, so that a failing test ends; `opened` tells whether it ran.
struct Execution {
    bool result = false;
    bool opened = false;
    // Tests check this beside the result, because a form closed by the helper would otherwise look
    // like one the user cancelled.
    bool leftOpen = false;
};

// Execute() blocks until the form closes, so the action has to be scheduled beforehand. What `act`
// learns about the open form must be stored by it in variables of the test.
Execution ExecuteWith(TCodeTree& editor, osmir::TFieldInfo& field,
                      const std::function<void(TfrmCodeTree&)>& act) {
    Execution execution;
    QTimer whileOpen;
    whileOpen.setSingleShot(true);
    // The form is the context object of the connection. The lambda refers to locals of this
    // function, which is sound because the timer is one of them and cannot fire after the return.
    QObject::connect(&whileOpen, &QTimer::timeout, &editor.Form(), [&] {
        execution.opened = true;
        act(editor.Form());
        if (editor.Form().isVisible()) {
            execution.leftOpen = true;
            editor.Form().reject();
        }
    });
    // A zero timer fires as soon as an event loop runs, here the one inside Execute(). If no form
    // is opened, no loop runs, the timer is destroyed unfired on return and `opened` stays false.
    whileOpen.start(0);
    execution.result = editor.Execute(field);
    return execution;
}

} // namespace

// Needed to carry the enums through addColumn() and QFETCH. The macro specialises a template of Qt
// and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(OkTrigger)

class CodePickerTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init() and cleanup() around each test function and each data row. The exact
    // lists that tests compare with Prompts() rely on the record starting empty every time.
    void init() { Prompter::StartScript(); }
    void cleanup() { Prompter::StopScript(); }

    void theFormHasItsPagesAndButtons() {
        ShownPicker picker;
        QVERIFY(picker.Ready());
        const TfrmCodeTree& form = picker.Form();
        QCOMPARE(form.windowTitle(), QStringLiteral("代码表选择"));
        QCOMPARE(form.size(), QSize(302, 459));
        const auto* pages = Find<QTabWidget>(form, "ctrlMain");
        QVERIFY(pages != nullptr);
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->widget(0)->objectName(), QStringLiteral("shtTree"));
        QCOMPARE(pages->tabText(0), QStringLiteral("代码树"));
        QCOMPARE(pages->widget(1)->objectName(), QStringLiteral("shtMatch"));
        QCOMPARE(pages->tabText(1), QStringLiteral("快速查找"));
        QCOMPARE(PageName(form), QStringLiteral("shtTree"));
        QVERIFY(pages->widget(0)->isAncestorOf(&Frame(form)));
        QVERIFY(pages->widget(1)->isAncestorOf(&ResultList(form)));
        QVERIFY(!Frame(form).ShowSearchCode());
        // Compares pointers: the frame has to show the very table the registry holds, so that
        // changes to it reach the open form.
        QCOMPARE(Frame(form).Table(), picker.Tables().GetTable("DP", "", osmir::TableReload::Keep));
        // Without this attribute Qt sends the box no input method events, and Chinese characters
        // could not be composed in it.
        QVERIFY(SearchBox(form).testAttribute(Qt::WA_InputMethodEnabled));
        QCOMPARE(form.focusWidget(), &SearchBox(form)); // typing starts a search at once
        QStringList labels;
        // The label is found by its text alone, so this check depends on no object name for it.
        for (const QLabel* label : form.findChildren<QLabel*>()) {
            labels << label->text();
        }
        QVERIFY(labels.contains(QStringLiteral("快速查找")));
        // The ampersand marks the mnemonic: Alt+D clears, Alt+Y confirms, Alt+C cancels.
        const std::vector<std::pair<const char*, QString>> buttons = {
            {"RzBitBtn1", QStringLiteral("清空(&D)")},
            {"btnOK", QStringLiteral("确定(&Y)")},
            {"btnCancel", QStringLiteral("取消(&C)")},
        };
        for (const auto& [name, text] : buttons) {
            // Checked first, because the comparison after it dereferences the button.
            QVERIFY2(Find<QPushButton>(form, name) != nullptr, name);
            QCOMPARE(Find<QPushButton>(form, name)->text(), text);
        }
    }

    void openingLocatesTheCurrentCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("selected");
        // Node 01 lies below the grouping node 0, so locating it has to search deeper than the top
        // level.
        QTest::newRow("below a grouping node") << "01"
                                               << "01";
        QTest::newRow("top level") << "12"
                                   << "12";
        // A grouping node can be located although OK refuses to pick it.
        QTest::newRow("a grouping node") << "0"
                                         << "0";
        // A code that is in no node is no error: Prepare() still returns true, which Ready()
        // requires, and the tree opens without a selection. The empty code behaves the same.
        QTest::newRow("unknown") << "99" << kNothing;
        QTest::newRow("empty") << "" << kNothing;
    }

    void openingLocatesTheCurrentCode() {
        QFETCH(QString, code);
        QFETCH(QString, selected);
        ShownPicker picker(code.toStdString());
        QVERIFY(picker.Ready());
        QCOMPARE(TreeSelection(picker.Form()), selected);
        QCOMPARE(PageName(picker.Form()), QStringLiteral("shtTree"));
    }

    void openingAgainStartsOnTheTreeWithAnEmptySearchBox() {
        ShownPicker picker;
        QVERIFY(picker.Ready());
        QTest::keyClicks(&SearchBox(picker.Form()), QStringLiteral("zg"));
        QCOMPARE(PageName(picker.Form()), QStringLiteral("shtMatch"));
        // The form is still visible and shows results at this point, so Prepare() itself has to
        // empty the box, return to the tree and locate the new code.
        QVERIFY(picker.Form().Prepare("DP", "12"));
        QCOMPARE(SearchBox(picker.Form()).text(), QString());
        QCOMPARE(PageName(picker.Form()), QStringLiteral("shtTree"));
        QCOMPARE(TreeSelection(picker.Form()), QStringLiteral("12"));
    }

    void quickSearchFindsByInitialsAndByCharacters_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("captions");
        const QString cpc = QStringLiteral("中国共产党");
        const QString rck = QStringLiteral("中国国民党革命委员会");
        // Both captions begin with the same two characters, whose initials are z and g.
        QTest::newRow("initials in lower case") << Entry::Keys << "zg" << QStringList{cpc, rck};
        // The match may lie inside the caption: the initials gmd belong to its third to fifth
        // characters. Upper and lower case count the same.
        QTest::newRow("initials in upper case") << Entry::Keys << "GMD" << QStringList{rck};
        QTest::newRow("characters from an input method")
            << Entry::InputMethod << "共产" << QStringList{cpc};
        QTest::newRow("characters on keys") << Entry::KeyText << "群" << QStringList{"群众"};
        // Latin letters in a caption serve as their own initials, so "qt" finds the one caption
        // that begins with them.
        QTest::newRow("letters of a caption") << Entry::Keys << "qt" << QStringList{"Qt小组"};
        // Grouping nodes are left out of the results, since OK could not pick them anyway.
        QTest::newRow("the grouping node is no result")
            << Entry::InputMethod << "党派" << QStringList{};
        // A search without a hit still brings the results page to the front, with an empty list
        // and nothing selected.
        QTest::newRow("nothing found") << Entry::Keys << "k" << QStringList{};
    }

    void quickSearchFindsByInitialsAndByCharacters() {
        QFETCH(Entry, entry);
        QFETCH(QString, typed);
        QFETCH(QStringList, captions);
        ShownPicker picker;
        QVERIFY(picker.Ready());
        TfrmCodeTree& form = picker.Form();
        Enter(SearchBox(form), entry, typed);
        QCOMPARE(SearchBox(form).text(), typed);
        QCOMPARE(PageName(form), QStringLiteral("shtMatch"));
        QCOMPARE(ResultCaptions(form), captions);
        // The first result is selected without any further key, so Enter right after typing picks
        // it.
        QCOMPARE(SelectedResult(form), captions.isEmpty() ? kNothing : captions.front());
    }

    void composingSearchesNothingUntilTheInputMethodCommits() {
        ShownPicker picker;
        QVERIFY(picker.Ready());
        QLineEdit& box = SearchBox(picker.Form());
        // The letters gc would find a caption by its initials if they were searched, so the page
        // staying on the tree shows that composing text is ignored.
        ComposeText(box, QStringLiteral("gc"));
        QCOMPARE(box.text(), QString());
        QCOMPARE(PageName(picker.Form()), QStringLiteral("shtTree"));
        // The commit replaces the composed letters, so the box holds just the character and the
        // search runs on that.
        CommitText(box, QStringLiteral("共"));
        QCOMPARE(box.text(), QStringLiteral("共"));
        QCOMPARE(ResultCaptions(picker.Form()), QStringList{QStringLiteral("中国共产党")});
    }

    void deletingWhatWasTypedReturnsToTheTree_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a letter") << Entry::Keys << "z";
        QTest::newRow("a character from an input method") << Entry::InputMethod << "中";
    }

    void deletingWhatWasTypedReturnsToTheTree() {
        QFETCH(Entry, entry);
        QFETCH(QString, typed);
        // A code is located at the start, so that the last check can show the tree's selection
        // surviving the search.
        ShownPicker picker("12");
        QVERIFY(picker.Ready());
        QLineEdit& box = SearchBox(picker.Form());
        Enter(box, entry, typed);
        QCOMPARE(PageName(picker.Form()), QStringLiteral("shtMatch"));
        // One Backspace empties the box. An empty box means no search, and the tree page comes
        // back instead of a list of all codes.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QString());
        QCOMPARE(PageName(picker.Form()), QStringLiteral("shtTree"));
        QCOMPARE(TreeSelection(picker.Form()), QStringLiteral("12"));
    }

    void arrowsInTheSearchBoxWalkTheTree() {
        ShownPicker picker;
        QVERIFY(picker.Ready());
        TfrmCodeTree& form = picker.Form();
        QLineEdit& box = SearchBox(form);
        QTreeView& tree = *Frame(form).Tree();
        // Down selects the first node when none is selected. Right expands 0 without moving, after
        // which Down reaches 01 and 02. The first Left goes from 01 to its parent, the second
        // collapses 0, and because its children are now hidden the last Down goes straight to 12.
        const std::vector<std::pair<Qt::Key, QString>> steps = {
            {Qt::Key_Down, QStringLiteral("0")},  {Qt::Key_Right, QStringLiteral("0")},
            {Qt::Key_Down, QStringLiteral("01")}, {Qt::Key_Down, QStringLiteral("02")},
            {Qt::Key_Up, QStringLiteral("01")},   {Qt::Key_Left, QStringLiteral("0")},
            {Qt::Key_Left, QStringLiteral("0")},  {Qt::Key_Down, QStringLiteral("12")},
        };
        for (const auto& [key, selected] : steps) {
            QTest::keyClick(&box, key);
            QCOMPARE(TreeSelection(form), selected);
        }
        // Confirms that the second Left closed the node and did not merely leave the selection
        // where it was.
        QVERIFY(!tree.isExpanded(tree.model()->index(0, 0)));
        // The arrows were passed on to the tree, so the box stays empty and no search starts.
        QCOMPARE(box.text(), QString());
        QCOMPARE(PageName(form), QStringLiteral("shtTree"));
    }

    void upAndDownWalkTheResultsLeftAndRightTheCaret() {
        ShownPicker picker("12");
        QVERIFY(picker.Ready());
        TfrmCodeTree& form = picker.Form();
        QLineEdit& box = SearchBox(form);
        QTest::keyClicks(&box, QStringLiteral("zg"));
        // After two typed letters the caret stands behind them, at position 2, from where Left and
        // Right are followed below.
        QCOMPARE(box.cursorPosition(), 2);
        const QString cpc = QStringLiteral("中国共产党");
        const QString rck = QStringLiteral("中国国民党革命委员会");
        struct Step {
            Qt::Key key;
            QString selected;
            int caret;
        };
        // The second Down stays on the last result, so the list does not wrap round. Left and
        // Right move the caret from 2 to 1 and back and leave the result alone, unlike on the tree
        // page, where they collapse and expand.
        const std::vector<Step> steps = {
            {Qt::Key_Down, rck, 2}, {Qt::Key_Down, rck, 2},  {Qt::Key_Up, cpc, 2},
            {Qt::Key_Left, cpc, 1}, {Qt::Key_Right, cpc, 2},
        };
        for (const Step& step : steps) {
            QTest::keyClick(&box, step.key);
            QCOMPARE(SelectedResult(form), step.selected);
            QCOMPARE(box.cursorPosition(), step.caret);
        }
        // While results are shown, Up and Down must not also move the hidden tree, which still has
        // the code located on opening.
        QCOMPARE(TreeSelection(form), QStringLiteral("12"));
        QCOMPARE(box.text(), QStringLiteral("zg"));
    }

    void spaceCannotBeTyped() {
        ShownPicker picker;
        QVERIFY(picker.Ready());
        QLineEdit& box = SearchBox(picker.Form());
        // Of the five characters typed just the two letters arrive. The spaces are dropped before,
        // between and behind them, so the search sees "zg" and finds its two captions.
        QTest::keyClicks(&box, QStringLiteral(" z g "));
        QCOMPARE(box.text(), QStringLiteral("zg"));
        QCOMPARE(ResultCaptions(picker.Form()).size(), 2);
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(box.text(), QStringLiteral("zg"));
    }

    void okRefusesAndKeepsTheFormOpen_data() {
        QTest::addColumn<QString>("located");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<OkTrigger>("trigger");
        QTest::addColumn<QString>("message");
        // Three refusals: the tree page without a selection, the tree page on a grouping node, and
        // the results page without a result.
        const QString noNode = QStringLiteral("请选择一个节点！");
        const QString grouping = QStringLiteral("当前节点不能选择！");
        const QString noCode = QStringLiteral("请选择一个代码！");
        QTest::newRow("no node, button") << ""
                                         << "" << OkTrigger::Button << noNode;
        QTest::newRow("no node, Enter") << ""
                                        << "" << OkTrigger::EnterInBox << noNode;
        QTest::newRow("grouping node, button") << "0"
                                               << "" << OkTrigger::Button << grouping;
        QTest::newRow("grouping node, Enter") << "0"
                                              << "" << OkTrigger::EnterInBox << grouping;
        // On the results page the tree's selection does not count.
        QTest::newRow("no result, button") << "01"
                                           << "k" << OkTrigger::Button << noCode;
        QTest::newRow("no result, Enter") << "01"
                                          << "k" << OkTrigger::EnterInBox << noCode;
    }

    // With an empty `typed` no key is sent and the tree page stays in front. With "k" the results
    // page comes up empty, and OK then judges that page.
    void okRefusesAndKeepsTheFormOpen() {
        QFETCH(QString, located);
        QFETCH(QString, typed);
        QFETCH(OkTrigger, trigger);
        QFETCH(QString, message);
        ShownPicker picker(located.toStdString());
        QVERIFY(picker.Ready());
        TfrmCodeTree& form = picker.Form();
        QTest::keyClicks(&SearchBox(form), typed);
        TriggerOk(form, trigger);
        // The whole list is compared, so a refusal has to give exactly one notice and no second
        // one from another handler.
        QCOMPARE(Prompts(), QStringList{QStringLiteral("提示: ") + message});
        QVERIFY(form.isVisible());
        // The form stays usable after a refusal, so nothing may count as picked yet.
        QVERIFY(!form.Picked());
    }

    void okPicksTheSelectedNodeOfThePage_data() {
        QTest::addColumn<QString>("located");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<OkTrigger>("trigger");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::newRow("tree, button") << "12"
                                      << "" << OkTrigger::Button << "12" << QStringLiteral("群众");
        QTest::newRow("tree, Enter")
            << "01"
            << "" << OkTrigger::EnterInBox << "01" << QStringLiteral("中国共产党");
        // On the results page the first result is selected, whatever the tree shows.
        QTest::newRow("results, button")
            << "12"
            << "gmd" << OkTrigger::Button << "02" << QStringLiteral("中国国民党革命委员会");
        // The letters xz are the initials of the last two characters of the caption, so this row
        // picks by a match that does not start the caption.
        QTest::newRow("results, Enter")
            << ""
            << "xz" << OkTrigger::EnterInBox << "13" << QStringLiteral("Qt小组");
    }

    void okPicksTheSelectedNodeOfThePage() {
        QFETCH(QString, located);
        QFETCH(QString, typed);
        QFETCH(OkTrigger, trigger);
        QFETCH(QString, code);
        QFETCH(QString, caption);
        ShownPicker picker(located.toStdString());
        QVERIFY(picker.Ready());
        TfrmCodeTree& form = picker.Form();
        QTest::keyClicks(&SearchBox(form), typed);
        TriggerOk(form, trigger);
        // A successful pick passes without any notice.
        QCOMPARE(Prompts(), QStringList());
        QVERIFY(form.Picked());
        // The cast is needed because QCOMPARE wants both sides of one type, and result() returns
        // an int.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
        // Code and caption remain readable after the form has closed, which a caller needs once
        // the modal loop has ended.
        QCOMPARE(QString::fromStdString(form.SelectedCode()), code);
        QCOMPARE(QString::fromStdString(form.SelectedCaption()), caption);
    }

    void enterInTheTreeOrTheResultsIsOk() {
        ShownPicker picker("02");
        QVERIFY(picker.Ready());
        TfrmCodeTree& form = picker.Form();
        QTreeView& tree = *Frame(form).Tree();
        // The key is pressed in the tree itself here, not in the search box, so the tree's own
        // handling of Enter is what gets tested.
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_Return);
        QVERIFY(form.Picked());
        QCOMPARE(form.SelectedCode(), std::string("02"));

        // The same form is used again. The pick has closed it, so it must be prepared and shown
        // anew.
        QVERIFY(form.Prepare("DP", "0"));
        form.show();
        tree.setFocus();
        // The keypad's Enter is a different key code from Return and has to work as OK too. On the
        // grouping node it gives the same refusal as the button.
        QTest::keyClick(&tree, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Prompts(), QStringList{QStringLiteral("提示: 当前节点不能选择！")});
        QVERIFY(form.isVisible());

        QTest::keyClicks(&SearchBox(form), QStringLiteral("zg"));
        QListView& list = ResultList(form);
        list.setFocus();
        // The first result, 01, is selected after the search. Down moves to the second, and so 02
        // is picked.
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Return);
        QVERIFY(form.Picked());
        QCOMPARE(form.SelectedCode(), std::string("02"));
    }

    void doubleClicksPickWhatCanBeChosen() {
        ShownPicker picker;
        QVERIFY(picker.Ready());
        TfrmCodeTree& form = picker.Form();
        QTreeView& tree = *Frame(form).Tree();
        // On a grouping node nothing happens: no notice, the form stays open.
        DoubleClickRow(tree, tree.model()->index(0, 0));
        QVERIFY(tree.isExpanded(tree.model()->index(0, 0))); // the tree took it as a double click
        QVERIFY(form.isVisible());
        QCOMPARE(Prompts(), QStringList());
        // Row 1 of the top level is 12, a node that can be chosen, so the same gesture now closes
        // the form with a pick.
        DoubleClickRow(tree, tree.model()->index(1, 0));
        QVERIFY(form.Picked());
        QCOMPARE(form.SelectedCode(), std::string("12"));

        QVERIFY(form.Prepare("DP", ""));
        form.show();
        // The form was closed by the pick before. Rows have a usable position again once the
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClicks(&SearchBox(form), QStringLiteral("zg"));
        QListView& list = ResultList(form);
        // The second row is clicked while the search has selected the first. Getting 02 shows that
        // the clicked row counts and not the earlier selection.
        DoubleClickRow(list, list.model()->index(1, 0));
        QVERIFY(form.Picked());
        QCOMPARE(form.SelectedCode(), std::string("02"));
    }

    void cancelAndEscapeCloseUnpicked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("closer");
        QTest::newRow("Cancel") << ""
                                << "btnCancel";
        QTest::newRow("Escape in the search box") << "zg"
                                                  << "edtCz";
        QTest::newRow("Escape in the tree") << ""
                                            << "vTvTree";
        QTest::newRow("Escape in the results") << "zg"
                                               << "lstFind";
        // Escape has to cancel even with the focus on the OK button.
        QTest::newRow("Escape on a button") << ""
                                            << "btnOK";
    }

    void cancelAndEscapeCloseUnpicked() {
        QFETCH(QString, typed);
        QFETCH(QString, closer);
        // Code 01 can be chosen, so a closer that wrongly worked as OK would leave a pick behind
        // and fail the checks below.
        ShownPicker picker("01");
        QVERIFY(picker.Ready());
        TfrmCodeTree& form = picker.Form();
        QTest::keyClicks(&SearchBox(form), typed);
        // Looked up as a plain QWidget, since the closers are of different types: a button, a line
        // edit, a tree and a list.
        auto* widget = form.findChild<QWidget*>(closer);
        QVERIFY(widget != nullptr);
        if (closer == QStringLiteral("btnCancel")) {
            QTest::mouseClick(widget, Qt::LeftButton);
        } else {
            // The row's widget gets the focus and the key, because each may treat Escape in its
            // own way before the dialog sees it.
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Escape);
        }
        QVERIFY(!form.isVisible());
        // Rejected is 0, which a QDialog also reports before it was ever closed, so this check
        // needs the one on visibility beside it.
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!form.Picked());
        QCOMPARE(Prompts(), QStringList());
    }

    void clearPicksNothing() {
        ShownPicker picker("01");
        QVERIFY(picker.Ready());
        TfrmCodeTree& form = picker.Form();
        QTest::mouseClick(Find<QPushButton>(form, "RzBitBtn1"), Qt::LeftButton);
        // Clearing counts as a pick, of an empty code. That is what sets it apart from Cancel,
        // after which Picked() is false and the field keeps its value.
        QVERIFY(form.Picked());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.SelectedCode(), std::string());
        QCOMPARE(form.SelectedCaption(), std::string());
    }

    void aRebuildWhileOpenSearchesAgain() {
        ShownPicker picker;
        QVERIFY(picker.Ready());
        TfrmCodeTree& form = picker.Form();
        CommitText(SearchBox(form), QStringLiteral("中"));
        QCOMPARE(ResultCaptions(form).size(), 2);
        // The callback appends one node to the table while the form shows results of it. In a
        // table line the code comes first, then the parent after the equals sign, here empty for
        // the top level, then the caption after the backtick.
        picker.Tables().GetCustomTable("DP", [](std::string_view, pugi::xml_node root) {
            osmir::AppendCodeTableNode(root, osmir::ParseCodeTableLine("14=`中华职教社|1"));
        });
        // The new caption contains the character still in the box, so it joins the two earlier
        // results without another key being pressed.
        QCOMPARE(ResultCaptions(form).back(), QStringLiteral("中华职教社"));
        // The search that ran again must leave the first result selected, so that the Enter below
        // still picks 01.
        QCOMPARE(SelectedResult(form), QStringLiteral("中国共产党"));
        QTest::keyClick(&SearchBox(form), Qt::Key_Return);
        QCOMPARE(form.SelectedCode(), std::string("01"));
    }

    // The editor.

    void theEditorWritesThePickIntoTheField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        const QString rck = QStringLiteral("中国国民党革命委员会");
        // A code field stores 02 and displays the caption that belongs to it. The text field in
        // the next row has the caption as its value as well as on display.
        QTest::newRow("a code field takes the code") << "A0141"
                                                     << "02" << rck;
        QTest::newRow("a text field takes the caption") << "A0141A" << rck << rck;
    }

    void theEditorWritesThePickIntoTheField() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        ProcessWide<TOpenCodeStru> tables;
        tables->AddFixedTable(osmir::test::kPartyTable, osmir::test::PartyLines());
        const osmir::test::PickerFields fields;
        // Both rows set the code field. In the second row the text field under test stays empty,
        // and the picker then opens with nothing located.
        fields.Field("A0141").SetValue("01");
        TCodeTree editor;
        QString locatedOnOpening;
        const Execution execution =
            ExecuteWith(editor, fields.Field(field.toStdString()), [&](TfrmCodeTree& form) {
                // Read before the search starts and while the form is open, as this is the state
                // the editor itself has set up.
                locatedOnOpening = TreeSelection(form);
                QTest::keyClicks(&SearchBox(form), QStringLiteral("gmd"));
                QTest::keyClick(&SearchBox(form), Qt::Key_Return);
            });
        QVERIFY(execution.opened);
        QVERIFY(!execution.leftOpen);
        QVERIFY(execution.result);
        QCOMPARE(locatedOnOpening,
                 field == QStringLiteral("A0141") ? QStringLiteral("01") : kNothing);
        // GetValue() is what the field stores, Shown() what its control displays. The two differ
        // for the code field and agree for the text field.
        QCOMPARE(QString::fromStdString(fields.Field(field.toStdString()).GetValue()), value);
        QCOMPARE(QString::fromStdString(fields.Shown(field.toStdString())), shown);
        // The editor reports the picked code even when the field took just the caption.
        QCOMPARE(editor.SelectedCode(), std::string("02"));
        QCOMPARE(QString::fromStdString(editor.SelectedCaption()), shown);
    }

    void clearEmptiesACodeFieldAndItsCaption() {
        ProcessWide<TOpenCodeStru> tables;
        tables->AddFixedTable(osmir::test::kPartyTable, osmir::test::PartyLines());
        const osmir::test::PickerFields fields;
        osmir::TFieldInfo& party = fields.Field("A0141");
        party.SetValue("01");
        // Puts the caption into the control first. With a blank control the check at the end could
        // not tell whether clearing emptied it.
        party.ShowInControl();
        QCOMPARE(fields.Shown("A0141"), std::string("中国共产党"));
        TCodeTree editor;
        // Pressing the clear button gives a true result, so the editor writes the empty code
        // instead of leaving the field as it was.
        const Execution execution = ExecuteWith(editor, party, [](TfrmCodeTree& form) {
            QTest::mouseClick(Find<QPushButton>(form, "RzBitBtn1"), Qt::LeftButton);
        });
        QVERIFY(execution.result);
        QVERIFY(!execution.leftOpen);
        QCOMPARE(party.GetValue(), std::string());
        QCOMPARE(fields.Shown("A0141"), std::string());
    }

    void cancellingChangesNothing() {
        ProcessWide<TOpenCodeStru> tables;
        tables->AddFixedTable(osmir::test::kPartyTable, osmir::test::PartyLines());
        const osmir::test::PickerFields fields;
        osmir::TFieldInfo& party = fields.Field("A0141");
        party.SetValue("01");
        TCodeTree editor;
        const Execution execution = ExecuteWith(editor, party, [](TfrmCodeTree& form) {
            // The search selects 02 before Escape is pressed, so the old value below shows that a
            // mere selection is not written.
            QTest::keyClicks(&SearchBox(form), QStringLiteral("gmd"));
            QTest::keyClick(&SearchBox(form), Qt::Key_Escape);
        });
        QVERIFY(execution.opened);
        QVERIFY(!execution.leftOpen);
        QVERIFY(!execution.result);
        QCOMPARE(party.GetValue(), std::string("01"));
        // The control was never filled in this test. It has to be blank still, because a cancelled
        // editor does not refresh it either.
        QCOMPARE(fields.Shown("A0141"), std::string());
    }

    void aFieldWithoutItsTableOpensNothing() {
        ProcessWide<TOpenCodeStru> tables;
        tables->AddFixedTable(osmir::test::kPartyTable, osmir::test::PartyLines());
        const osmir::test::PickerFields fields;
        // This field has no table in force, so Execute() returns false before any form is shown.
        osmir::TFieldInfo& unknown = fields.Field("A0199");
        unknown.SetValue("01");
        TCodeTree editor;
        // The action is empty since it is not expected to run. Should a form open after all, the
        // helper closes it and `opened` reports it.
        const Execution execution = ExecuteWith(editor, unknown, [](TfrmCodeTree&) {});
        QVERIFY(!execution.opened);
        QVERIFY(!execution.result);
        QCOMPARE(unknown.GetValue(), std::string("01"));
        // The refusal is silent: the user gets no notice, and the field keeps its value.
        QCOMPARE(Prompts(), QStringList());
    }

    void organisationsAreOfferedInThePickerMode() {
        ProcessWide<TOpenCodeStru> tables;
        std::vector<std::string> modesBuilt;
        // The builder records the mode of each build and fills the table by code, so the test can
        // tell which variant the editor asked for.
        tables->SetOrgTableBuilder([&modesBuilt](std::string_view mode, pugi::xml_node root) {
            modesBuilt.emplace_back(mode);
            // The second line names 001 as its parent and so becomes a child of the first.
            for (const char* line : {"001=`省委|1", "001.001=001`组织部|1"}) {
                osmir::AppendCodeTableNode(root, osmir::ParseCodeTableLine(line));
            }
            // This extra entry exists in mode "3" alone, which makes the last top-level caption a
            // sign of the variant on display.
            if (mode == "3") {
                osmir::AppendCodeTableNode(root, osmir::ParseCodeTableLine("XXX=`其它单位|1"));
            }
        });
        const osmir::test::PickerFields fields;
        osmir::TFieldInfo& unit = fields.Field("A0195");
        unit.SetValue("001.001");
        TCodeTree editor;
        const osmir::TOpenCode* shownTable = nullptr;
        QString located;
        QString lastTopLevel;
        const Execution execution = ExecuteWith(editor, unit, [&](TfrmCodeTree& form) {
            shownTable = form.Table();
            located = TreeSelection(form);
            const QAbstractItemModel& model = *Frame(form).Tree()->model();
            lastTopLevel = model.index(model.rowCount() - 1, 0).data().toString();
            // Enter with an empty search box picks the node located on opening. The stored code
            // therefore stays 001.001, and the control gets its caption.
            QTest::keyClick(&SearchBox(form), Qt::Key_Return);
        });
        QVERIFY(execution.result);
        // Looks at the first build, because that is the one the editor caused; the lookup below
        // comes later and might add another.
        QCOMPARE(modesBuilt.front(), std::string("3"));
        QCOMPARE(shownTable, tables->GetTable("B01", "3", osmir::TableReload::Keep));
        QCOMPARE(located, QStringLiteral("001.001"));
        QCOMPARE(lastTopLevel, QStringLiteral("其它单位"));
        QCOMPARE(unit.GetValue(), std::string("001.001"));
        QCOMPARE(fields.Shown("A0195"), std::string("组织部"));
    }

    void theRegistryCreatesThePickerByItsName() {
        osmir::TFactory factory;
        // Starts from an empty factory of its own, so the single entry counted next can only come
        // from this registration.
        osmir::ui::RegisterCodeTreeEditor(factory);
        QCOMPARE(factory.Entries().size(), std::size_t{1});
        QCOMPARE(factory.Entries().front().Caption, std::string("查看代码表"));
        // The lookup ignores case: all three spellings have to lead to the same editor class.
        for (const char* name : {"TCodeTree", "tcodetree", "TCODETREE"}) {
            const osmir::TEditorClass* editorClass = factory.FindEditor(name);
            QVERIFY2(editorClass != nullptr, name);
            const auto editor = editorClass->create();
            // create() returns an owned pointer to a base type, so the cast is what proves that a
            // picker was made.
            QVERIFY(dynamic_cast<TCodeTree*>(editor.get()) != nullptr);
        }
        // After this the name must be unknown again, and FindEditor() answers an unknown name with
        // null.
        osmir::ui::UnregisterCodeTreeEditor(factory);
        QCOMPARE(factory.FindEditor("TCodeTree"), nullptr);
    }
};

// Unlike a guiless test this one shows widgets, so it needs the QApplication that QTEST_MAIN
// creates.
QTEST_MAIN(CodePickerTest)
#include "codepicker_test.moc"
