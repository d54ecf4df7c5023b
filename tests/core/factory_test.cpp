// The editor registry: names found regardless of case, the first registration wins.
#include "model/factory.h"
#include "model/psnstru.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

// Checks how editors are registered by name, found, created and run on a field. The stub editors
// are separate classes, so that a lookup can be judged by the address of the class reference it
// returns, which EditorClassOf must keep the same from call to call. RecordingEditor goes further:
// its static members let a test steer and count instances that it never holds itself.
struct CodeTreeEditor : TAbsFormHand {
    bool Execute(TFieldInfo&) override { return true; }
};
struct DutyEditor : TAbsFormHand {
    bool Execute(TFieldInfo&) override { return false; }
};

TEST(EditorFactory, FindsRegisteredNamesRegardlessOfCase) {
    TFactory factory;
    factory.RegisterEditor("TCodeTree", "查看代码表", EditorClassOf<CodeTreeEditor>());
    factory.RegisterEditor("TfmDuty", "职务信息", EditorClassOf<DutyEditor>());
    for (const char* name : {"TCodeTree", "tcodetree", "TCODETREE"}) {
        EXPECT_EQ(factory.FindEditor(name), &EditorClassOf<CodeTreeEditor>()) << name;
    }
    EXPECT_EQ(factory.FindEditor("TFMDUTY"), &EditorClassOf<DutyEditor>());
    EXPECT_EQ(factory.FindEditor(""), nullptr);
    EXPECT_EQ(factory.FindEditor("TfmUnknown"), nullptr);
    // The entry keeps its name in lower case, while the caption stays as it was given.
    EXPECT_EQ(factory.Entries().front().Name, "tcodetree");
    EXPECT_EQ(factory.Entries().front().Caption, "查看代码表");
}

TEST(EditorFactory, FirstRegistrationWinsAndUnregisterRemovesEveryEntryOfTheClass) {
    TFactory factory;
    factory.RegisterEditor("TfmDuty", "first", EditorClassOf<DutyEditor>());
    // This name differs from the first only in case, so it counts as a duplicate. It is still kept
    // as an entry behind the first and comes into effect once the first is removed.
    factory.RegisterEditor("tfmduty", "second", EditorClassOf<CodeTreeEditor>());
    factory.RegisterEditor("Other", "", EditorClassOf<DutyEditor>());
    EXPECT_EQ(factory.FindEditor("TfmDuty"), &EditorClassOf<DutyEditor>());

    factory.UnregisterEditor(EditorClassOf<DutyEditor>());
    // Two of the three entries belong to DutyEditor, under different names, and both go; the one
    // left is "second".
    EXPECT_EQ(factory.Entries().size(), 1u);
    EXPECT_EQ(factory.FindEditor("TfmDuty"), &EditorClassOf<CodeTreeEditor>());
    EXPECT_EQ(factory.FindEditor("Other"), nullptr);
}

TEST(EditorFactory, ClassReferenceCreatesTheEditor) {
    const auto editor = EditorClassOf<CodeTreeEditor>().create();
    EXPECT_NE(dynamic_cast<CodeTreeEditor*>(editor.get()), nullptr);
}

// Counts live instances, so that a test sees the editor freed also when it throws.
struct RecordingEditor : TAbsFormHand {
    // The factory makes the editor itself, so the test reads and sets these for the class.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline int alive = 0;
    // When set, Execute throws before it touches the field.
    static inline bool fail = false;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    RecordingEditor() { ++alive; }
    ~RecordingEditor() override { --alive; }
    // A copied editor would lower alive in its destructor without having raised it, so copying is
    // ruled out to keep the count true.
    RecordingEditor(const RecordingEditor&) = delete;
    RecordingEditor& operator=(const RecordingEditor&) = delete;
    bool Execute(TFieldInfo& field) override {
        if (fail) {
            throw std::runtime_error("editor failed");
        }
        field.SetValue("picked");
        return true;
    }
};

TEST(EditorFactory, FieldButtonRunsTheNamedEditorOnTheFieldAndFreesIt) {
    const test::TempProgramFolder folder;
    TPsnStru document;
    document.LoadFromFile(folder.Paths().FieldDefinitionsFile(), PackageForm::Plain);
    TCommonStru& set = *document.FindSet("A01");
    set.Append();
    TFieldInfo& field = set.FieldByName("A0141A");

    TFactory factory;
    factory.RegisterEditor("TCodeTree", "", EditorClassOf<RecordingEditor>());
    // A name without an editor gives false and no exception; the next line gives true after
    // Execute has returned true.
    EXPECT_FALSE(RunFieldEditor(factory, "TfmUnknown", field));
    EXPECT_TRUE(RunFieldEditor(factory, "tcodetree", field));
    EXPECT_EQ(field.GetValue(), "picked");
    EXPECT_EQ(RecordingEditor::alive, 0);

    RecordingEditor::fail = true;
    EXPECT_THROW(RunFieldEditor(factory, "TCodeTree", field), std::runtime_error);
    // The flag is static and would outlast this test. EXPECT_THROW does not leave the function
    // when it fails, so the reset is reached either way.
    RecordingEditor::fail = false;
    // Back at zero although Execute threw, so the editor was destroyed while the exception passed
    // through.
    EXPECT_EQ(RecordingEditor::alive, 0);
}

} // namespace
} // namespace osmir
