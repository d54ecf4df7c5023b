// The working and the import document, and the switch between them.
#include "model/currentpsnstru.h"
#include "model/importmodescope.h"
#include "packagefixture.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

TEST(CurrentPsnStru, ImportModeChoosesTheImportDocument) {
    InitPsnStrus(test::SchemaFixture());
    EXPECT_FALSE(ImportMode());
    EXPECT_EQ(&CurrentPsnStru(), &WorkingPsnStru());
    EXPECT_NE(&WorkingPsnStru(), &ImportPsnStru());
    EXPECT_EQ(WorkingPsnStru().SetCount(), 4);
    EXPECT_EQ(ImportPsnStru().SetCount(), 4);
    try {
        const ImportModeScope scope;
        EXPECT_EQ(&CurrentPsnStru(), &ImportPsnStru());
        throw std::runtime_error("an exchange fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(ImportMode()) << "off again on every way out";
    EXPECT_EQ(&CurrentPsnStru(), &WorkingPsnStru());
}

TEST(CurrentPsnStru, WithoutFieldDefinitionsBothDocumentsHaveNoSets) {
    const test::TempDir dir;
    InitPsnStrus(dir / "xxvq.xml");
    EXPECT_EQ(WorkingPsnStru().SetCount(), 0);
    EXPECT_EQ(ImportPsnStru().OrgSet(), nullptr);
}

} // namespace
} // namespace osmir
