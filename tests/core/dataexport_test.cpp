// Report export, backup and initialisation on a real database: what the package holds, what
// the file header says, photos byte for byte, and what is kept by an initialisation.
#include "datamodule/dtmsql.h"
#include "exchange/dataexport.h"
#include "exchange/datainit.h"
#include "exchange/orgpackage.h"
#include "exchange/packagecontent.h"
#include "exchangefixture.h"
#include "model/currentpsnstru.h"
#include "model/importmodescope.h"
#include "model/opencodestru.h"
#include "model/packagefile.h"
#include "model/psnstru.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <vector>

namespace osmir {
namespace {

using test::OrgRows;

// Fills a scratch database through the fixture, runs an exchange operation on it, and reads the
// outcome back either as a freshly loaded document or as the decompressed package text. The
// fixture's own document does the reading, while exports share the global one from CurrentPsnStru,
// so leftovers there could reach the next package. Callback calls are recorded in the fixture's
// answers and pile up until a test clears them. Where an operation must change nothing, a dump
// taken before it is compared with one taken after.
const OrgRows kOrgs = {{"001.001", "", "省局", "R1", "1"},
                       {"001.001.001", "001.001", "办公室", "", "2"}};

// Gives 3256 bytes: the values 0 to 255 once each, then 3000 times 0xD8. The first byte is NUL, so
// code that treated a photo as a C string would see an empty one. The counter is an int because a
// char could not reach 256 to end the loop.
std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes + std::string(3000, '\xD8');
}

class DataExport : public test::ExchangeTest {
protected:
    // Orgs go in before the persons whose posts name them. Only the first person gets a photo, so
    // A57 holds one row against two in A01.
    void Fill() {
        AddOrgs(kOrgs);
        AddPerson({test::NewKey(), "张三", "110101198001010011", "001.001", photo});
        AddPerson({test::NewKey(), "李四", "110101198001010022", "001.001.001"});
        // These two values come back as GetLinkPsn and GetLinkTel in the header checks. An update
        // adds no row, so user_log must have its row already.
        Database().Execute("update user_log set LINKPERSON = '1', LINKTEL = '010-1234'");
    }

    // Opening the file is not enough for the tests: each set needs LoadRows before its rows can be
    // counted or walked, and the organisation set is loaded apart from the numbered sets. The
    // returned reference is the fixture's one document, so a second call replaces what the first
    // one gave.
    TPsnStru& Load(const std::filesystem::path& file) {
        package.LoadFromFile(file, PackageForm::Compressed);
        for (int i = 0; i < package.SetCount(); ++i) {
            package.GetSet(i).LoadRows("");
        }
        package.OrgSet()->LoadRows("");
        return package;
    }

    // The values of one field over the set's rows, sorted.
    static std::vector<std::string> ValuesOf(TCommonStru& set, std::string_view field) {
        std::vector<std::string> values;
        for (set.First(); !set.Eof(); set.Next()) {
            values.push_back(set.FieldByName(field).GetValue());
        }
        // Sorting makes the result independent of row order. The order is that of the UTF-8 bytes,
        // so expected lists must follow it: 办公室 (first byte E5) stands before 省局 (E7).
        std::sort(values.begin(), values.end());
        return values;
    }

    const std::string photo = AllByteValues();
    TPsnStru package;
};

TEST_F(DataExport, ReportAndBackupHoldTheHeaderEverySetAndThePhotos) {
    Fill();
    struct Case {
        const char* type;
        // Both operations have the same signature, so one loop body can check them; only the file
        // type and the success message differ.
        TExchangeResult (*run)(TdtmSQL&, const std::filesystem::path&, const TExchangeCallbacks&);
        const char* message;
    };
    for (const Case& c : {Case{"U", &TDataExport::ExportReport, "上报文件生成成功！"},
                          Case{"B", &TDataExport::Backup, "备份文件生成成功！"}}) {
        SCOPED_TRACE(c.type);
        const auto file = dir / (std::string("package.") + c.type);
        const TExchangeResult result = c.run(Module(), file, answers.Callbacks());
        EXPECT_TRUE(result.Succeeded());
        EXPECT_EQ(result.Message, c.message);
        EXPECT_FALSE(ImportMode());

        Load(file);
        EXPECT_EQ(package.GetFileType(), c.type);
        EXPECT_EQ(package.GetLinkPsn(), "1");
        EXPECT_EQ(package.GetLinkTel(), "010-1234");
        // The next four header values come from the root organisation, the row of kOrgs with an
        // empty parent: code 001.001, name 省局, unit code R1 and type 1.
        EXPECT_EQ(package.GetB0111(), "001.001");
        EXPECT_EQ(package.GetOrgName(), "省局");
        EXPECT_EQ(package.GetOrgId(), "R1");
        EXPECT_EQ(package.GetB0194(), "1");
        for (int i = 0; i < package.SetCount(); ++i) {
            TCommonStru& set = package.GetSet(i);
            // The set code doubles as the table name, so each set is compared with its own table:
            // 2 rows for A01, 1 for A57.
            EXPECT_EQ(set.RowCount(), Count(set.SetCode())) << set.SetCode();
        }
        EXPECT_EQ(package.OrgSet()->RowCount(), 2);
        TCommonStru& photos = *package.FindSet("A57");
        // An assertion that stops the test here keeps the field access below from running on a set
        // without a row.
        ASSERT_EQ(photos.RowCount(), 1);
        photos.First();
        EXPECT_EQ(photos.FieldByName("A5701").GetValue(), photo);
        ASSERT_FALSE(answers.progress.empty());
        EXPECT_EQ(answers.progress.back(), std::make_pair(2, 2));
        // Without this the second run would find the progress of the first and pass even if it
        // reported none itself.
        answers.progress.clear();
    }
}

// Values of a database that hold characters XML cannot carry (from an earlier version or a
// package received before) are written without them, so that any XML reader takes the package;
// the result counts them.
TEST_F(DataExport, PackagesLeaveOutAndCountTheCharactersXmlCannotCarry) {
    using namespace std::string_literals;
    Fill();
    // The s suffix keeps the trailing NUL inside the string's length. This name therefore holds
    // two characters to drop, 0x01 and 0x00, and the organisation name below holds one, 0x1F.
    // Bound parameters carry them into the database without putting them into the statement text.
    Database().SetTextParam(":A0101", "张\x01三\0"s);
    Database().Execute("update A01 set A0101 = :A0101 where A0101 = '张三'");
    Database().SetTextParam(":B0101", "办\x1F公室");
    Database().Execute("update B01 set B0101 = :B0101 where B0111 = '001.001.001'");
    struct Case {
        const char* file;
        TExchangeResult (*run)(TdtmSQL&, const std::filesystem::path&);
        std::size_t dropped;
    };
    // The lambdas bring three functions to one signature, since the organisation export takes no
    // callbacks. Reports and backups hold persons and organisations, so they drop 2 + 1 = 3
    // characters; the organisation package has only the name from B01 and drops 1.
    const std::vector<Case> cases = {
        {"r.vqup", [](TdtmSQL& m, const auto& f) { return TDataExport::ExportReport(m, f, {}); },
         3},
        {"b.vqdb", [](TdtmSQL& m, const auto& f) { return TDataExport::Backup(m, f, {}); }, 3},
        {"o.vqun", [](TdtmSQL& m, const auto& f) { return TOrgPackage::Export(m, f); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TExchangeResult result = c.run(Module(), dir / c.file);
        ASSERT_TRUE(result.Succeeded()) << result.Cause;
        EXPECT_EQ(result.DroppedChars, c.dropped);
        EXPECT_NE(result.DroppedCharsNote().find(std::to_string(c.dropped) + " character"),
                  std::string::npos);
        const std::string text = PackageFile::ReadText(dir / c.file, PackageForm::Compressed);
        // The characters are looked for both as numeric references and as raw bytes, since either
        // form would make the text invalid XML.
        for (const char* refused : {"&#01;", "&#1;", "&#31;", "&#00;", "\x01", "\x1F"}) {
            EXPECT_EQ(text.find(refused), std::string::npos) << refused;
        }
        pugi::xml_document parsed;
        EXPECT_TRUE(
            parsed.load_string(text.c_str(), pugi::parse_default | pugi::parse_declaration));
        Load(dir / c.file);
        EXPECT_EQ(ValuesOf(*package.OrgSet(), "B0101"),
                  (std::vector<std::string>{"办公室", "省局"}));
        // A count of 3 marks the packages with persons in them. The organisation package has no
        // names in A01 to compare.
        if (c.dropped == 3) {
            EXPECT_EQ(ValuesOf(*package.FindSet("A01"), "A0101"),
                      (std::vector<std::string>{"张三", "李四"}));
        }
    }
}

// The rows go from the database into the file in batches: more persons than a batch holds give
// the text that the whole document, every row loaded at once, gives.
TEST_F(DataExport, ABackupInBatchesHoldsTheTextOfTheWholeDocument) {
    AddOrgs(kOrgs);
    // One transaction around all the inserts spares a commit for each of the 1100 persons.
    Database().Execute("BEGIN");
    for (int i = 0; i < 1100; ++i) {
        // Persons 0, 500 and 1000 get a photo, spread over the run of rows. The appended number
        // makes each photo different, so one attached to the wrong person would show in the text.
        const std::string photoOf = i % 500 == 0 ? photo + std::to_string(i) : std::string();
        AddPerson({test::NewKey(), "人员" + std::to_string(i), "11010119800101" + std::to_string(i),
                   i % 2 == 0 ? "001.001" : "001.001.001", photoOf});
    }
    Database().Execute("COMMIT");
    ASSERT_TRUE(TDataExport::Backup(Module(), dir / "batches.vqdb", {}).Succeeded());

    TPsnStru& whole = CurrentPsnStru();
    // The document is global and may hold data of an earlier exchange, so it is emptied before the
    // header and the rows are read into it.
    TPackageContent::EmptyDataSection(whole);
    Module().ReadHeaderInfo();
    TCommonStru& base = *whole.FindSet("A01");
    Module().LoadSetRows("", base);
    base.StoreRows("");
    for (int i = 0; i < whole.SetCount(); ++i) {
        // A01 has been loaded and stored already. Comparing addresses skips it here, so its rows
        // are not stored a second time.
        if (TCommonStru& set = whole.GetSet(i); &set != &base) {
            Module().LoadSetRows("", set);
            set.StoreRows("");
        }
    }
    Module().LoadOrgSet("");
    whole.OrgSet()->StoreRows("");
    whole.SaveToFile(dir / "whole.vqdb", "B", PackageForm::Compressed);
    TPackageContent::ReleasePersons(whole);

    const std::string text = PackageFile::ReadText(dir / "batches.vqdb", PackageForm::Compressed);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two very long texts. The size
    // check after it, at least 220,000 bytes, rules out two texts that agree because both are
    // nearly empty.
    EXPECT_TRUE(text == PackageFile::ReadText(dir / "whole.vqdb", PackageForm::Compressed));
    EXPECT_GT(text.size(), 1100U * 200U);
}

TEST_F(DataExport, TwoBackupsInARowHoldTheSame) {
    Fill();
    ASSERT_TRUE(TDataExport::Backup(Module(), dir / "1.vqdb", {}).Succeeded());
    ASSERT_TRUE(TDataExport::Backup(Module(), dir / "2.vqdb", {}).Succeeded());
    // The decompressed texts are compared, so nothing in them may depend on the run: neither a
    // time nor something the first backup left in the shared document.
    EXPECT_EQ(PackageFile::ReadText(dir / "1.vqdb", PackageForm::Compressed),
              PackageFile::ReadText(dir / "2.vqdb", PackageForm::Compressed));
}

TEST_F(DataExport, AReportAfterAReceivedPackageHoldsNothingOfThatPackage) {
    Fill();
    {
        // The scope ends with the inner block, so the stray table is added in import mode and the
        // export below runs outside it.
        const ImportModeScope importMode;
        CurrentPsnStru().DataSectionForWriting().append_child("rs:Table").append_attribute("id") =
            "X99";
    }
    ASSERT_TRUE(TDataExport::ExportReport(Module(), dir / "r.vqup", {}).Succeeded());
    EXPECT_EQ(PackageFile::ReadText(dir / "r.vqup", PackageForm::Compressed).find("X99"),
              std::string::npos);
}

TEST_F(DataExport, OrganisationsWithoutPersonsGiveEmptyPersonTables) {
    AddOrgs(kOrgs);
    ASSERT_TRUE(TDataExport::ExportReport(Module(), dir / "r.vqup", {}).Succeeded());
    Load(dir / "r.vqup");
    EXPECT_EQ(package.OrgSet()->RowCount(), 2);
    for (int i = 0; i < package.SetCount(); ++i) {
        // The sets must still be there with no rows: the loop asks the loaded package for every
        // set, not for the absence of one.
        EXPECT_EQ(package.GetSet(i).RowCount(), 0);
    }
}

TEST_F(DataExport, AReportNeedsARootOrganisationAndFailuresSaySo) {
    EXPECT_EQ(TDataExport::ExportReport(Module(), dir / "r.vqup", {}).Message,
              "当前数据库中尚未建立机构,无法上报！");
    EXPECT_FALSE(std::filesystem::exists(dir / "r.vqup"));

    AddOrgs(kOrgs);
    // As the organisation editor does after a change:
    CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Rebuild);
    // The parent folder does not exist, so the file cannot be created. The cause has to name this
    // path, which tells the user what failed where the message does not.
    const auto unwritable = dir / "missing" / "r.vqup";
    const TExchangeResult report = TDataExport::ExportReport(Module(), unwritable, {});
    EXPECT_EQ(report.Message, "上报文件生成失败！");
    EXPECT_NE(report.Cause.find(unwritable.string()), std::string::npos) << report.Cause;
    EXPECT_FALSE(ImportMode());
    const TExchangeResult backup = TDataExport::Backup(Module(), unwritable, {});
    EXPECT_EQ(backup.Message, "备份文件生成失败！");
    EXPECT_NE(backup.Cause.find(unwritable.string()), std::string::npos) << backup.Cause;
}

TEST_F(DataExport, AFailedSaveLeavesNoFileBehind) {
    AddOrgs(kOrgs);
    // Renaming the written package over a folder fails once all of it is written.
    const auto occupied = dir / "taken.vqdb";
    std::filesystem::create_directory(occupied);
    const TExchangeResult backup = TDataExport::Backup(Module(), occupied, {});
    EXPECT_EQ(backup.Message, "备份文件生成失败！");
    EXPECT_FALSE(backup.Cause.empty());
    EXPECT_TRUE(std::filesystem::is_empty(occupied));
    // The occupied folder itself is the one entry expected; a temporary file left behind would
    // make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left beside it";
}

TEST(PackageContent, ADocumentNeverLoadedIsReleasedWithoutAnError) {
    // The release runs on the way out of every exchange, also one that failed before loading.
    TPsnStru neverLoaded;
    EXPECT_NO_THROW(TPackageContent::ReleasePersons(neverLoaded));
}

TEST_F(DataExport, AFailedInitialisationKeepsTheDataAndSaysWhy) {
    Fill();
    // The trigger makes the deletion of organisations fail in the database itself. The dumps then
    // show that whatever was deleted before that point is back, and the trigger's text must reach
    // the cause.
    Database().Execute("create trigger keep_orgs before delete on B01 "
                       "begin select raise(abort, 'organisations stay'); end");
    const std::string before = Dump();
    const TExchangeResult result = TDataInit::Initialise(Module(), answers.Callbacks());
    EXPECT_EQ(result.Status, TExchangeStatus::Failed);
    EXPECT_EQ(result.Message, "系统初始化失败！");
    EXPECT_NE(result.Cause.find("organisations stay"), std::string::npos) << result.Cause;
    EXPECT_EQ(Dump(), before);
}

TEST_F(DataExport, InitialisingTwiceEmptiesTheDataAndKeepsThePassword) {
    Fill();
    // The second round starts from a database that is already empty and must behave the same.
    // Questions are cleared per round so that exactly two are counted each time.
    for (int round = 0; round < 2; ++round) {
        answers.questions.clear();
        const TExchangeResult result = TDataInit::Initialise(Module(), answers.Callbacks());
        EXPECT_EQ(result.Message, "系统初始化成功！");
        ASSERT_EQ(answers.questions.size(), 2u);
        EXPECT_EQ(answers.questions[0].Caption, "提示");
        EXPECT_EQ(answers.questions[1].Caption, "警告");
        EXPECT_EQ(answers.questions[1].Text, "是否确认进行系统初始化操作？");
    }
    for (const char* table : {"A01", "A02", "A57", "B01"}) {
        EXPECT_EQ(Count(table), 0) << table;
    }
    EXPECT_EQ(Count("user_log"), 1);
    // The row of user_log stays, but the contact that Fill had set to 1 is back to 0.
    EXPECT_EQ(Column("user_log", "LINKPERSON"), std::vector<std::string>{"0"});
    EXPECT_TRUE(Module().CheckPassword(test::ScratchDatabase::kAdminPassword));
}

TEST_F(DataExport, AnyNoStopsTheInitialisation) {
    Fill();
    const std::string before = Dump();
    int asked = 0;
    for (int no : {0, 1}) {
        TExchangeCallbacks callbacks;
        asked = 0;
        // The answer is no exactly when the running count equals the chosen question. With no = 1
        // the first call compares 0 and says yes, the second compares 1 and says no, leaving asked
        // at 2. With no = 0 the first question ends it and asked is 1.
        callbacks.Ask = [&](const TQuestion&) { return asked++ != no; };
        EXPECT_EQ(TDataInit::Initialise(Module(), callbacks).Status, TExchangeStatus::Cancelled);
        EXPECT_EQ(asked, no + 1);
        EXPECT_EQ(Dump(), before);
    }
}

} // namespace
} // namespace osmir
