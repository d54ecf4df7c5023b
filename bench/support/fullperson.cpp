// The full person's program folder: the shipped files copied from the built folder, synthetic
// persons written, and one person's multi-row sets padded with copies of their first row.
#include "support/fullperson.h"

#include "base/processwide.h"
#include "base/stringhelper.h"
#include "datamodule/databaseschema.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "sqlite/sqlitetable.h"
#include "support/childprocess.h"
#include "syntheticdata.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace osmir::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kOrganisations = 200;

struct TSlots {
    std::string_view set;
    std::string_view key;
    int rows;
};

// The multi-row sets and the row slots the sheet gives them.
constexpr std::array<TSlots, 7> kRowSlots = {{
    {kQualificationsSet, kQualificationKey, 4},
    {kAssessmentsSet, kAssessmentKey, 15},
    {kFamilySet, kFamilyMemberKey, 7},
    {kEducationSet, kEducationKey, 6},
    {kPostsSet, kPostKey, 20},
    {kRewardsSet, kRewardKey, 4},
    {kTrainingSet, kTrainingKey, 4},
}};

// The program files the form reads, copied from the built folder: the database is the work's.
void MakeProgramFolder(const fs::path& dir) {
    const AppPaths built(OSMIR_BUILT_PROGRAM_DIR);
    const AppPaths work(dir);
    fs::create_directories(work.DbDir());
    fs::create_directories(work.TableDir());
    fs::create_directories(work.ImgDir());
    fs::copy_file(built.FieldDefinitionsFile(), work.FieldDefinitionsFile());
    fs::copy_file(built.CodeTableFile(), work.CodeTableFile());
    fs::copy_file(built.GridTemplateFile(), work.GridTemplateFile());
    fs::copy_file(built.ImgDir() / "Default.bmp", work.ImgDir() / "Default.bmp");
}

void WriteSyntheticPersons(const AppPaths& paths) {
    const ProcessWide<TPackageDocuments> documents{paths.FieldDefinitionsFile()};
    CreateDatabaseFromSchema(paths.DatabaseFile(), WorkingPsnStru(), "bench");
    TdtmSQL module(paths.DatabaseFile(), WorkingPsnStru());
    synthetic::SyntheticOptions options;
    options.persons = kFullPersonFolderPersons;
    options.units = kOrganisations;
    const synthetic::SyntheticData data(options, paths.CodeTableFile());
    synthetic::WriteSyntheticDatabase(data, module, CurrentPsnStru());
}

// Copies of the set's first row, each under a new key, until the set fills its slots; the
// assessments each get a year of their own.
void FillSlots(TCommonStru& set, const TSlots& slots) {
    set.First();
    std::vector<std::pair<std::string, std::string>> first;
    first.reserve(static_cast<std::size_t>(set.FieldCount()));
    for (int i = 0; i < set.FieldCount(); ++i) {
        first.emplace_back(set.GetField(i).GetFieldName(), set.GetField(i).GetValue());
    }
    int year = 1990;
    while (set.RowCount() < slots.rows) {
        set.Append();
        for (const auto& [field, value] : first) {
            set.FieldByName(field).SetValue(value);
        }
        set.FieldByName(slots.key).SetValue(TStringHelper::NewId());
        if (slots.set == kAssessmentsSet) {
            set.FieldByName("A6101").SetValue(std::to_string(year++));
        }
        set.PostRow();
    }
}

// A synthetic person with a row in every multi-row set, stored again with all slots filled.
std::string StoreFullPerson(TdtmSQL& module) {
    std::string sql = "select A0000 from A01 where A0163 = '1'";
    for (const TSlots& slots : kRowSlots) {
        sql += " and exists (select 1 from " + std::string(slots.set) + " where " +
               std::string(slots.set) + ".A0000 = A01.A0000)";
    }
    std::string personId = module.Database().QueryText(sql + " order by A0000 limit 1");
    if (personId.empty() || !module.LoadPerson(personId)) {
        throw std::runtime_error("no synthetic person has a row in every set");
    }
    for (const TSlots& slots : kRowSlots) {
        FillSlots(*CurrentPsnStru().FindSet(slots.set), slots);
    }
    module.SavePerson();
    return personId;
}

} // namespace

FullPersonFolder::FullPersonFolder() : dir_(MakeWorkDir()), paths_(dir_) {
    MakeProgramFolder(dir_);
    WriteSyntheticPersons(paths_);
    model_ = StartProgramModel(paths_);
    fullPerson_ = StoreFullPerson(dtmSQL());
    for (const auto table = dtmSQL().Database().Query("select A0000 from A01 order by A0000");
         !table->Eof(); table->MoveNext()) {
        persons_.push_back(table->RawText(0));
    }
}

FullPersonFolder::~FullPersonFolder() {
    model_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

int RowsInCurrentDocument() {
    int rows = 0;
    TPsnStru& document = CurrentPsnStru();
    for (int i = 0; i < document.SetCount(); ++i) {
        rows += document.GetSet(i).RowCount();
    }
    return rows;
}

} // namespace osmir::bench
