// The editor registry: names found regardless of case, the first registration wins.
#include "model/factory.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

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
    EXPECT_EQ(factory.Entries().front().Name, "tcodetree");
    EXPECT_EQ(factory.Entries().front().Caption, "查看代码表");
}

TEST(EditorFactory, FirstRegistrationWinsAndUnregisterRemovesEveryEntryOfTheClass) {
    TFactory factory;
    factory.RegisterEditor("TfmDuty", "first", EditorClassOf<DutyEditor>());
    factory.RegisterEditor("tfmduty", "second", EditorClassOf<CodeTreeEditor>());
    factory.RegisterEditor("Other", "", EditorClassOf<DutyEditor>());
    EXPECT_EQ(factory.FindEditor("TfmDuty"), &EditorClassOf<DutyEditor>());

    factory.UnregisterEditor(EditorClassOf<DutyEditor>());
    EXPECT_EQ(factory.Entries().size(), 1u);
    EXPECT_EQ(factory.FindEditor("TfmDuty"), &EditorClassOf<CodeTreeEditor>());
    EXPECT_EQ(factory.FindEditor("Other"), nullptr);
}

TEST(EditorFactory, ClassReferenceCreatesTheEditor) {
    const auto editor = EditorClassOf<CodeTreeEditor>().create();
    EXPECT_NE(dynamic_cast<CodeTreeEditor*>(editor.get()), nullptr);
}

} // namespace
} // namespace osmir
