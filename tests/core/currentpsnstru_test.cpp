// The working and the import document, and the switch between them.
#include "base/processwide.h"
#include "model/currentpsnstru.h"
#include "model/importmodescope.h"
#include "packagefixture.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

// Checks that one owner object supplies a working and an import document, that the mode switch
// decides which of them CurrentPsnStru returns, and that the accessors throw once no owner lives.
TEST(CurrentPsnStru, ImportModeChoosesTheImportDocument) {
    const ProcessWide<TPackageDocuments> documents(test::SchemaFixture());
    EXPECT_FALSE(ImportMode());
    EXPECT_EQ(&CurrentPsnStru(), &WorkingPsnStru());
    EXPECT_NE(&WorkingPsnStru(), &ImportPsnStru());
    EXPECT_EQ(WorkingPsnStru().SetCount(), 4);
    EXPECT_EQ(ImportPsnStru().SetCount(), 4);
    try {
        const ImportModeScope scope;
        EXPECT_EQ(&CurrentPsnStru(), &ImportPsnStru());
        // Leaves the block by an exception, so that the check after it proves the scope's
        // destructor switches the mode off.
        throw std::runtime_error("an exchange fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(ImportMode()) << "off again on every way out";
    EXPECT_EQ(&CurrentPsnStru(), &WorkingPsnStru());
}

TEST(CurrentPsnStru, WithoutFieldDefinitionsBothDocumentsHaveNoSets) {
    const test::TempDir dir;
    // Names a file that nothing here has created. Construction must still succeed and give
    // documents without sets.
    const ProcessWide<TPackageDocuments> documents(dir / "xxvq.xml");
    EXPECT_EQ(WorkingPsnStru().SetCount(), 0);
    EXPECT_EQ(ImportPsnStru().OrgSet(), nullptr);
}

TEST(CurrentPsnStru, TheAccessorsSeeTheDocumentsOnlyWhileTheirOwnerLives) {
    EXPECT_THROW(CurrentPsnStru(), std::logic_error);
    {
        const ProcessWide<TPackageDocuments> outer(test::SchemaFixture());
        // Kept as an address, to tell the outer document from the inner one and to recognise it
        // when it returns.
        const TPsnStru* outerWorking = &WorkingPsnStru();
        {
            const ProcessWide<TPackageDocuments> inner(test::SchemaFixture());
            EXPECT_NE(&WorkingPsnStru(), outerWorking);
        }
        EXPECT_EQ(&WorkingPsnStru(), outerWorking) << "the outer owner's documents come back";
    }
    EXPECT_THROW(SetImportMode(true), std::logic_error);
}

} // namespace
} // namespace osmir
