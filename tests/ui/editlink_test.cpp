// The dialog binder over real widgets: which widgets it binds to which fields, how a bound
// button edit looks and takes input (the GBK length limit, typing switched off), how Enter and
// the button open the field's editor, and that no binding outlives its widget or its field.
#include "base/apppaths.h"
#include "base/processwide.h"
#include "base/ui/prompter.h"
#include "model/boundcontrol.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/factory.h"
#include "model/fieldinfo.h"
#include "model/infoseterror.h"
#include "model/opencodestru.h"
#include "model/ui/buttonedit.h"
#include "model/ui/editlink.h"
#include "support/tempprogramfolder.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using osmir::TFieldInfo;
using osmir::ui::TButtonEdit;
using osmir::ui::TEditLink;

namespace {

// What the test editors did: the fields they were run on, and how many of them are alive.
struct EditorLog {
    // The names of the fields run, oldest first. A run that ends in an exception is listed too,
    // because the failing editor records before it throws.
    std::vector<std::string> executed;
    // Raised by an editor's constructor and lowered by its destructor, so 0 after a run means that
    // the editor made for it has been freed.
    int alive = 0;
};

// One log for the whole process, so entries would carry over from test to test if the Model
// constructor did not clear them.
EditorLog& Log() {
    static EditorLog log;
    return log;
}

class RecordingEditor : public osmir::TAbsFormHand {
public:
    RecordingEditor() { ++Log().alive; }
    ~RecordingEditor() override { --Log().alive; }
    // Copies and moves are ruled out to keep the count of living editors true: an implicit copy
    // would not raise it, yet its destructor would lower it.
    RecordingEditor(const RecordingEditor&) = delete;
    RecordingEditor& operator=(const RecordingEditor&) = delete;
    RecordingEditor(RecordingEditor&&) = delete;
    RecordingEditor& operator=(RecordingEditor&&) = delete;

    bool Execute(TFieldInfo& field) override {
        Log().executed.push_back(field.GetFieldName());
        return true;
    }
};

class FailingEditor : public RecordingEditor {
public:
    // Goes through the base class first so that a failed run still shows in the log. The alive
    // count is lowered when the editor is destroyed, not here.
    bool Execute(TFieldInfo& field) override {
        RecordingEditor::Execute(field);
        throw osmir::EInfoSetError("the editor failed");
    }
};

// The model a form works on: the built field definitions as the documents in force, the code
// table of post kinds, and the editor registry with a recording editor under "TCodeTree" (the
// editor of A0201A and A0219) and a failing one under "TfmDuty" (that of A0192).
struct Model {
    // The members are built before this body runs, so the code tables, the editor registry and the
    // documents are in place when it fills them. Tests declare a Model ahead of their widgets, so
    // the widgets are destroyed while the model still stands.
    Model() {
        codeTables->AddFixedTable("ZWLB", {"1=`领导职务|1", "2=`非领导职务|1"});
        editors->RegisterEditor("TCodeTree", "查看代码表", osmir::EditorClassOf<RecordingEditor>());
        editors->RegisterEditor("TfmDuty", "职务信息", osmir::EditorClassOf<FailingEditor>());
        // Gives A02 a record for the values that the tests set and read back.
        Posts().Append();
        // The log is static and outlives each Model. Without this reset, the exact lists the tests
        // compare would also hold the runs of earlier tests and data rows.
        Log() = {};
    }

    // The found set is dereferenced at once, so the documents in force must define A02.
    static osmir::TCommonStru& Posts() { return *osmir::CurrentPsnStru().FindSet("A02"); }
    // Looks the field up anew on each call. A reference kept from an earlier call does not survive
    // LoadSchema, which frees the fields.
    static TFieldInfo& Post(std::string_view fieldName) { return Posts().FieldByName(fieldName); }

    osmir::ProcessWide<osmir::TOpenCodeStru> codeTables;
    osmir::ProcessWide<osmir::TFactory> editors;
    osmir::ProcessWide<osmir::TPackageDocuments> documents{
        osmir::AppPaths(osmir::test::BuiltProgramDir()).FieldDefinitionsFile()};
};

// Records the keys that reach it, as a dialog would see them.
class KeyRecorder : public QWidget {
public:
    QList<int> keys;

protected:
    // The base class is not called, so the event stays accepted and goes no further. Qt passes a
    // key to the parent when the child ignores it, so a key listed here is one the focused edit
    // did not consume.
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

// The parent owns the edit, and the reference is good for as long as the parent lives. The object
// name is what the binder matches, so it has to be set before BindControls runs.
TButtonEdit& AddEdit(QWidget& parent, const QString& name) {
    auto* edit = new TButtonEdit(&parent);
    edit->setObjectName(name);
    return *edit;
}

// Text as the user enters it: keys carrying text (one per character), an input method's
// commit, or a paste from the clipboard.
void Input(TButtonEdit& edit, const QString& how, const QString& text) {
    // Any word other than "type" and "commit" is taken as a paste.
    if (how == QLatin1String("type")) {
        for (const QChar character : text) {
            // The key code is unknown on purpose, so the edit has just the text to go by. The
            // event is sent directly and handled before sendEvent returns, which needs neither
            // focus nor a visible window.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(&edit, &press);
        }
    } else if (how == QLatin1String("commit")) {
        // The whole string arrives in one event, so the length limit has to cut inside it, whereas
        // typing lets it refuse one character at a time.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(&edit, &commit);
    } else {
        QApplication::clipboard()->setText(text);
        edit.paste();
    }
}

// A package document of three sets, the organisations first, sharing control names.
constexpr std::string_view kSharedNamesDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<xml><s:Schema>
<s:Table id="B01"><s:Field a:n="B0101" a:obj="edtName|0"/><s:Field a:n="B0105" a:obj="edtShort|0"/>
<s:Field a:n="B0114" a:obj="edtOrgCode|0"/></s:Table>
<s:Table id="A01"><s:Field a:n="A0101" a:obj="edtName|0"/>
<s:Field a:n="A0104" a:type="atcod" a:cod="GB2261" a:obj="edtSex|0"/>
<s:Field a:n="A1701" a:len="2000" a:obj="edtResume|0"/></s:Table>
<s:Table id="A02"><s:Field a:n="A0215A" a:obj="edtName|0"/><s:Field a:n="A0223" a:obj="edtShort|0"/>
</s:Table>
</s:Schema></xml>)";

// The documents in force loaded from kSharedNamesDocument.
class SharedNamesDocuments {
public:
    // Passes dir_ to Written while the members are being initialised, which works because dir_ is
    // declared before documents_.
    SharedNamesDocuments() : documents_(Written(dir_)) {}

private:
    static std::filesystem::path Written(const osmir::test::TempDir& dir) {
        auto file = dir / "shared.xml";
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned for loading.
        std::ofstream(file) << kSharedNamesDocument;
        return file;
    }

    // Must stay above documents_: members are built in declaration order, and the folder has to
    // exist before the file is written into it.
    osmir::test::TempDir dir_;
    osmir::ProcessWide<osmir::TPackageDocuments> documents_;
};

} // namespace

// Each test builds its own documents and widgets, so no binding is carried from one to the next. A
// slot ending in _data supplies the rows for the slot of the same name, which then runs once per
// row.
class EditLinkTest : public QObject {
    Q_OBJECT

private slots:
    void labelsAreSkippedAndNestedWidgetsBound() {
        const Model model;
        QWidget form;
        auto* label = new QLabel(&form);
        // The name is one that binds when an edit carries it, so the label's kind is the sole
        // reason for it to be skipped.
        label->setObjectName(QStringLiteral("btn_A0215A"));
        TButtonEdit& insideLabel = AddEdit(*label, QStringLiteral("btn_A0229"));
        auto* group = new QGroupBox(&form);
        auto* frame = new QFrame(group);
        // Two levels below the form, so binding has to walk the whole widget tree and not just the
        // direct children.
        TButtonEdit& nested = AddEdit(*frame, QStringLiteral("btn_A0223"));
        TButtonEdit& unknown = AddEdit(form, QStringLiteral("btn_NOSUCH"));

        TEditLink::BindControls(form);
        QCOMPARE(TEditLink::BoundField(*label), nullptr);
        QCOMPARE(Model::Post("A0215A").Control(), nullptr);
        QCOMPARE(TEditLink::BoundField(insideLabel), nullptr);
        // Nothing inside a label is bound.
        QCOMPARE(Model::Post("A0229").Control(), nullptr);
        QCOMPARE(TEditLink::BoundField(nested), &Model::Post("A0223"));
        QVERIFY(Model::Post("A0223").Control() != nullptr);
        // A binding is held from both ends, widget to field and field to control, and the two have
        // to agree.
        QCOMPARE(Model::Post("A0223").Control()->BoundField(), &Model::Post("A0223"));
        QCOMPARE(TEditLink::BoundField(unknown), nullptr);

        // A second widget of the same name takes the field over.
        QWidget other;
        TButtonEdit& second = AddEdit(other, QStringLiteral("btn_A0223"));
        TEditLink::BindControls(other);
        QCOMPARE(TEditLink::BoundField(second), &Model::Post("A0223"));
        // The widget that lost the field must forget it as well, or two edits would claim the same
        // value.
        QCOMPARE(TEditLink::BoundField(nested), nullptr);
    }

    void theFirstSetWinsAndTheOrganisationsComeLast() {
        const SharedNamesDocuments documents;
        QWidget form;
        TButtonEdit& name = AddEdit(form, QStringLiteral("edtName"));
        TButtonEdit& shortName = AddEdit(form, QStringLiteral("EDTSHORT")); // any letter case
        TButtonEdit& orgCode = AddEdit(form, QStringLiteral("edtOrgCode"));
        TEditLink::BindControls(form);
        const osmir::TPsnStru& document = osmir::CurrentPsnStru();
        // The name edtName stands in B01, A01 and A02. B01 comes first in the document but is
        // tried last, so A01 wins over A02 and the edit gets A0101.
        QCOMPARE(TEditLink::BoundField(name), document.FindSet("A01")->FindField("A0101"));
        // Here the choice is between B01 and A02, so A0223 is taken although B0105 stands earlier
        // in the document.
        QCOMPARE(TEditLink::BoundField(shortName), document.FindSet("A02")->FindField("A0223"));
        // No other set uses this name, so the organisation field is still reached.
        QCOMPARE(TEditLink::BoundField(orgCode), document.OrgSet()->FindField("B0114"));
    }

    void anEditLooksAsItsFieldIsEdited_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("button");
        QTest::addColumn<int>("maxBytes");
        QTest::newRow("text") << "btn_A0223" << true << false << 5;
        // An editor does not switch typing off: this field offers both the button and the
        // keyboard.
        QTest::newRow("text with an editor") << "btn_A0201A" << true << true << 600;
        QTest::newRow("code, locked") << "btn_A0219" << false << true << 1;
        QTest::newRow("locked text with an editor") << "btn_A0192" << false << true << 1000;
        QTest::newRow("locked text") << "btn_A0192A" << false << false << 2000;
    }

    void anEditLooksAsItsFieldIsEdited() {
        QFETCH(QString, control);
        QFETCH(bool, typed);
        QFETCH(bool, button);
        QFETCH(int, maxBytes);
        const Model model;
        QWidget form;
        TButtonEdit& edit = AddEdit(form, control);
        // Read before binding, because binding may change the background and the ordinary colour
        // would then be lost for the comparison.
        const QColor ordinary = edit.palette().color(QPalette::Base);
        TEditLink::BindControls(form);

        QCOMPARE(edit.IsButtonVisible(), button);
        QCOMPARE(edit.MaxByteLength(), maxBytes);
        QCOMPARE(edit.palette().color(QPalette::Base), typed ? ordinary : QColor(255, 251, 240));
        // Keys and input method commits reach an edit by different events, so both are tried. An
        // editable field ends with "12", and a locked one must stay empty after each.
        QTest::keyClicks(&edit, QStringLiteral("1"));
        Input(edit, QStringLiteral("commit"), QStringLiteral("2"));
        QCOMPARE(edit.text(), typed ? QStringLiteral("12") : QString());
    }

    void aCodeFieldIsPickedOnlyWithoutTheLockFlag() {
        const SharedNamesDocuments documents;
        QWidget form;
        TButtonEdit& sex = AddEdit(form, QStringLiteral("edtSex"));
        TEditLink::BindControls(form);
        // Establishes that the lock flag is off, so the read-only state checked next can come only
        // from the field being a code field.
        QVERIFY(!osmir::CurrentPsnStru().FindSet("A01")->FieldByName("A0104").IsKeyLocked());
        QVERIFY(sex.isReadOnly());
        QCOMPARE(sex.palette().color(QPalette::Base), QColor(255, 251, 240));
        // No editor named.
        QVERIFY(!sex.IsButtonVisible());
    }

    // A0223 holds 5 GBK bytes: two Chinese characters and one ASCII letter.
    void theLengthLimitCountsGbkBytes_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursorAfter");
        // Two bytes for each Chinese character and one for the letter: 2 + 2 + 1 fills the 5 bytes
        // exactly.
        QTest::newRow("typed to the last byte") << "" << 0 << 0 << "type"
                                                << "张三a"
                                                << "张三a" << 3;
        // The text already takes 4 bytes, and a third Chinese character would bring it to 6.
        QTest::newRow("a third character refused") << "张三" << 2 << 0 << "type"
                                                   << "李"
                                                   << "张三" << 2;
        QTest::newRow("a letter in the last byte") << "张三" << 2 << 0 << "type"
                                                   << "b"
                                                   << "张三b" << 3;
        QTest::newRow("five letters") << "" << 0 << 0 << "type"
                                      << "abcdef"
                                      << "abcde" << 5;
        // The first two characters take 4 bytes and the third needs 2 more, so the commit is cut
        // there and its beginning is kept.
        QTest::newRow("a commit cut before the character that overflows")
            << "" << 0 << 0 << "commit"
            << "张三李"
            << "张三" << 2;
        // The two letters leave 3 bytes. The first character takes 2 of them, the second no longer
        // fits in the 1 left, and the letter after the cursor keeps its place.
        QTest::newRow("a commit in the middle keeps the text around it")
            << "ab" << 1 << 0 << "commit"
            << "张三李"
            << "a张b" << 2;
        // After four letters 1 byte is left, which is half of what the Chinese character needs, so
        // it is dropped whole.
        QTest::newRow("a paste never halves a character") << "" << 0 << 0 << "paste"
                                                          << "abcd张"
                                                          << "abcd" << 4;
        // The selection covers all 5 bytes. They have to be counted as free before the input is
        // measured, or nothing would fit; then two characters go in and the third would make 6.
        QTest::newRow("a replaced selection frees its bytes") << "张三a" << 0 << 3 << "commit"
                                                              << "李四王"
                                                              << "李四" << 2;
        // Characters no package can carry never reach the field.
        QTest::newRow("control characters pasted are left out")
            << "" << 0 << 0 << "paste" << QStringLiteral("a\u0001b\u001Fc") << "abc" << 3;
        QTest::newRow("a control character committed is left out")
            << "ab" << 1 << 0 << "commit" << QStringLiteral("\u000Bx\u000C") << "axb" << 2;
        // Seven Chinese characters are 14 bytes, far over the 5 allowed. The space left is then
        // negative, which must neither cut the old text nor let a new letter in.
        QTest::newRow("a text set longer stays, nothing more goes in")
            << "中华人民共和国" << 7 << 0 << "type"
            << "x"
            << "中华人民共和国" << 7;
    }

    void theLengthLimitCountsGbkBytes() {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(int, selected);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, after);
        QFETCH(int, cursorAfter);
        const Model model;
        QWidget form;
        TButtonEdit& edit = AddEdit(form, QStringLiteral("btn_A0223"));
        TEditLink::BindControls(form);
        edit.setText(before);
        // Text set by the program is not cut to the limit, which the row with the overlong text
        // relies on.
        QCOMPARE(edit.text(), before);
        edit.setSelection(cursor, selected);
        // Setting the cursor would clear a selection, so it is done just for the rows that select
        // nothing.
        if (selected == 0) {
            edit.setCursorPosition(cursor);
        }
        Input(edit, how, input);
        QCOMPARE(edit.text(), after);
        // The cursor has to stand after what was really inserted, not after the full length of the
        // input.
        QCOMPARE(edit.cursorPosition(), cursorAfter);
    }

    void enterOpensTheEditorOrIsPassedOn() {
        const Model model;
        KeyRecorder dialog;
        TButtonEdit& plain = AddEdit(dialog, QStringLiteral("btn_A0223"));
        TButtonEdit& withEditor = AddEdit(dialog, QStringLiteral("btn_A0201A"));
        TButtonEdit& unregistered = AddEdit(dialog, QStringLiteral("btn_A0196")); // TFmMajor
        TEditLink::BindControls(dialog);

        // This field has no editor, so the edit lets Return through and the dialog can act on it.
        QTest::keyClick(&plain, Qt::Key_Return);
        QCOMPARE(dialog.keys, QList<int>{Qt::Key_Return});
        QVERIFY(Log().executed.empty());

        QTest::keyClick(&withEditor, Qt::Key_Return);
        // The keypad's Enter is a different key code from Return and must open the editor just the
        // same.
        QTest::keyClick(&withEditor, Qt::Key_Enter, Qt::KeypadModifier);
        // Consumed.
        QCOMPARE(dialog.keys, QList<int>{Qt::Key_Return});
        withEditor.Button()->click();
        // One run each for Return, the keypad's Enter and the button.
        QCOMPARE(Log().executed, (std::vector<std::string>{"A0201A", "A0201A", "A0201A"}));
        QCOMPARE(Log().alive, 0);
        QTest::keyClicks(&withEditor, QStringLiteral("x"));
        // Other keys still type.
        QCOMPARE(withEditor.text(), QStringLiteral("x"));

        QTest::keyClick(&unregistered, Qt::Key_Return);
        // No editor under the name: nothing.
        QCOMPARE(Log().executed.size(), std::size_t{3});
    }

    void anEditorsErrorGoesOnAfterTheEditorIsFreed() {
        const Model model;
        QWidget form;
        auto* container = new QWidget(&form);
        TButtonEdit& duty = AddEdit(*container, QStringLiteral("btn_A0192"));
        TEditLink::BindControls(form);
        // A direct call hands the editor's exception to its caller, and no prompt is involved.
        QVERIFY_THROWS_EXCEPTION(osmir::EInfoSetError, TEditLink::RunEditor(duty));
        QCOMPARE(Log().executed, std::vector<std::string>{"A0192"});
        QCOMPARE(Log().alive, 0);

        // From the button, the error reaches the user.
        osmir::ui::Prompter::StartScript();
        // The click and the Return key start from Qt events, where no caller waits to catch the
        // error, so it has to end in a prompt.
        duty.Button()->click();
        QTest::keyClick(&duty, Qt::Key_Return);
        const auto asked = osmir::ui::Prompter::Asked();
        // Scripting ends before the checks, because a failing QCOMPARE returns from the test at
        // once and would leave it on for the tests that follow.
        osmir::ui::Prompter::StopScript();
        // One prompt for the click and one for the key. With the direct call before them, that
        // makes the three runs checked below.
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(asked.front().kind, osmir::ui::PromptRecord::Kind::Error);
        QCOMPARE(asked.front().text, QStringLiteral("the editor failed"));
        QCOMPARE(Log().executed.size(), std::size_t{3});
        QCOMPARE(Log().alive, 0);
    }

    void aSurroundRunsAroundTheEditorsOfItsContainer() {
        const Model model;
        QWidget form;
        auto* strip = new QWidget(&form);
        // The edit placed in here is not a direct child of the strip, so the surround has to be
        // found through the edit's ancestors.
        auto* nested = new QWidget(strip);
        TButtonEdit& withEditor = AddEdit(*nested, QStringLiteral("btn_A0201A"));
        TButtonEdit& failing = AddEdit(*strip, QStringLiteral("btn_A0192"));
        TButtonEdit& unregistered = AddEdit(*strip, QStringLiteral("btn_A0196")); // TFmMajor
        TButtonEdit& outside = AddEdit(form, QStringLiteral("btn_A0219"));
        TEditLink::BindControls(form);
        QStringList steps;
        // The surround is handed the run as a function and decides when to call it; an editor runs
        // only if the surround does so. The steps are captured by reference, so the list must live
        // as long as editors can be started.
        TEditLink::SetEditorSurround(*strip, [&steps](const std::function<void()>& runEditor) {
            steps << QStringLiteral("before");
            try {
                runEditor();
            } catch (...) {
                steps << QStringLiteral("after a failure");
                // Without rethrowing, the surround would swallow the error and RunEditor would
                // look successful to its caller.
                throw;
            }
            steps << QStringLiteral("after");
        });

        withEditor.Button()->click();
        QCOMPARE(steps, (QStringList{"before", "after"}));
        QCOMPARE(Log().executed, std::vector<std::string>{"A0201A"});
        QVERIFY_THROWS_EXCEPTION(osmir::EInfoSetError, TEditLink::RunEditor(failing));
        QCOMPARE(steps, (QStringList{"before", "after", "before", "after a failure"}));
        // No editor under the name: no surround either; outside the container, none.
        TEditLink::RunEditor(unregistered);
        outside.Button()->click();
        // Still the four steps of the two runs inside the strip: neither the unregistered editor
        // nor the edit outside added one.
        QCOMPARE(steps.size(), 4);
        // A0196 is missing because nothing ran for it, while A0219 ran without a surround.
        QCOMPARE(Log().executed, (std::vector<std::string>{"A0201A", "A0192", "A0219"}));
        QCOMPARE(Log().alive, 0);
    }

    void unboundWidgetsAreLeftAlone() {
        const Model model;
        QWidget form;
        auto* group = new QGroupBox(&form);
        // Placed inside a group box so that unbinding, like binding, has to reach nested widgets.
        TButtonEdit& name = AddEdit(*group, QStringLiteral("btn_A0215A"));
        TButtonEdit& kind = AddEdit(form, QStringLiteral("btn_A0201A"));
        TEditLink::BindControls(form);
        TEditLink::UnbindControls(form);

        QCOMPARE(Model::Post("A0215A").Control(), nullptr);
        QCOMPARE(TEditLink::BoundField(name), nullptr);
        // Differs from the value given to the field next, so any write that still reached the edit
        // would show.
        name.setText(QStringLiteral("kept"));
        Model::Post("A0215A").SetValue("科长");
        Model::Post("A0215A").ShowInControl();
        Model::Posts().WriteToControls();
        QCOMPARE(name.text(), QStringLiteral("kept"));
        // The editor of this field is registered, so a button or key that still knew its field
        // would leave an entry in the log.
        kind.Button()->click();
        QTest::keyClick(&kind, Qt::Key_Return);
        QVERIFY(Log().executed.empty());
    }

    void noBindingOutlivesItsWidgetOrItsField() {
        const Model model;
        QWidget form;
        // Owned here rather than by the form alone, so the test can destroy it early. A destroyed
        // widget leaves its parent's child list, so the form does not delete it again.
        auto edit = std::make_unique<TButtonEdit>(&form);
        edit->setObjectName(QStringLiteral("btn_A0215A"));
        TEditLink::BindControls(form);
        QVERIFY(Model::Post("A0215A").Control() != nullptr);
        edit.reset();
        // The field has to learn of the widget's end by itself, since nobody calls UnbindControls
        // here.
        QCOMPARE(Model::Post("A0215A").Control(), nullptr);
        Model::Post("A0215A").SetValue("科长");
        Model::Post("A0215A").ShowInControl();
        Model::Posts().WriteToControls();
        // With no control to read from, the value must stay as it was set and not become empty.
        Model::Posts().ReadFromControls();
        QCOMPARE(Model::Post("A0215A").GetValue(), std::string("科长"));

        // The fields go first: a reloaded schema frees them.
        TButtonEdit& kind = AddEdit(form, QStringLiteral("btn_A0201A"));
        TEditLink::BindControls(form);
        Model::Posts().LoadSchema();
        // The edit is still alive while its field is gone, so it has to answer null and not a
        // pointer to freed memory.
        QCOMPARE(TEditLink::BoundField(kind), nullptr);
        kind.Button()->click();
        QTest::keyClick(&kind, Qt::Key_Return);
        QVERIFY(Log().executed.empty());
    }

    void valuesRoundTripThroughTheBoundWidgets() {
        const Model model;
        QWidget form;
        TButtonEdit& name = AddEdit(form, QStringLiteral("btn_A0215A"));
        TButtonEdit& order = AddEdit(form, QStringLiteral("btn_A0223"));
        TButtonEdit& kind = AddEdit(form, QStringLiteral("btn_A0219"));
        TButtonEdit& title = AddEdit(form, QStringLiteral("btn_A0215B"));
        TEditLink::BindControls(form);
        Model::Post("A0215A").SetValue("副科长");
        Model::Post("A0223").SetValue("2");
        Model::Post("A0219").SetValue("1");
        // No table is loaded for this code, so there is no caption to show. The code itself must
        // still survive the round trip.
        Model::Post("A0215B").SetValue("1A");
        Model::Posts().WriteToControls();
        QCOMPARE(name.text(), QStringLiteral("副科长"));
        QCOMPARE(order.text(), QStringLiteral("2"));
        // A code shows its caption, whole.
        QCOMPARE(kind.text(), QStringLiteral("领导职务"));
        // A code of a table not loaded.
        QCOMPARE(title.text(), QString());

        // With everything selected, the commit replaces the old text and does not add to it.
        name.selectAll();
        Input(name, QStringLiteral("commit"), QStringLiteral("科长"));
        order.setText(QStringLiteral("3"));
        // This is a valid caption, that of code 2, yet reading back must leave the field at code
        // 1: text in a code edit is never turned back into a code.
        kind.setText(QStringLiteral("非领导职务"));
        Model::Posts().ReadFromControls();
        QCOMPARE(Model::Post("A0215A").GetValue(), std::string("科长"));
        QCOMPARE(Model::Post("A0223").GetValue(), std::string("3"));
        // Codes are only picked.
        QCOMPARE(Model::Post("A0219").GetValue(), std::string("1"));
        // The edit showed nothing for this code, and that empty text must not wipe the stored
        // value when the controls are read.
        QCOMPARE(Model::Post("A0215B").GetValue(), std::string("1A"));
    }

    void aRichTextEditAndOtherWidgetsAsTheModelSeesThem() {
        const SharedNamesDocuments documents;
        QWidget form;
        auto* resume = new QTextEdit(&form);
        resume->setObjectName(QStringLiteral("edtResume"));
        auto* other = new QFrame(&form);
        // A plain frame has no text of its own, which makes it the case of a widget that can be
        // bound but holds no value. By the order of the sets, its name leads to A0101.
        other->setObjectName(QStringLiteral("edtName"));
        TEditLink::BindControls(form);
        osmir::TCommonStru& persons = *osmir::CurrentPsnStru().FindSet("A01");
        persons.Append();
        persons.FieldByName("A1701").SetValue("1990.09--1994.07 大学\n1994.07-- 科员");
        persons.FieldByName("A0101").SetValue("张三");
        persons.WriteToControls();
        // The line break inside the value has to reach the widget unchanged.
        QCOMPARE(resume->toPlainText(), QStringLiteral("1990.09--1994.07 大学\n1994.07-- 科员"));
        resume->setPlainText(QStringLiteral("新简历"));
        persons.ReadFromControls();
        QCOMPARE(persons.FieldByName("A1701").GetValue(), std::string("新简历"));
        // The frame is bound like any other widget that is not a label, so the empty value checked
        // next comes from reading it and replaces the name set above.
        QCOMPARE(TEditLink::BoundField(*other), &persons.FieldByName("A0101"));
        // Another kind reads empty.
        QCOMPARE(persons.FieldByName("A0101").GetValue(), std::string());
    }
};

// Supplies a main function that creates the QApplication the widgets need and then runs the
// private slots in their order of declaration.
QTEST_MAIN(EditLinkTest)
#include "editlink_test.moc"
