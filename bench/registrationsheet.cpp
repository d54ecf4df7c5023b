// The registration form without its window on a program folder of 10,000 synthetic persons:
// opening a person whose every set fills all its row slots into the sheet, the whole save
// sequence of that person (checks, reading, storing, post titles), and the checks of
// `osmirctl check` person after person over the whole database.
#include "edit/registrationsheet.h"
#include "base/apppaths.h"
#include "base/processwide.h"
#include "base/stringhelper.h"
#include "datamodule/databaseschema.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "edit/registrationcallbacks.h"
#include "edit/registrationcheck.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "sqlite/sqlitetable.h"
#include "support/childprocess.h"
#include "syntheticdata.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using osmir::AppPaths;
using osmir::TCommonStru;
using osmir::edit::TFormAnswer;
using osmir::edit::TFormPrompt;
using osmir::edit::TRegistrationSheet;

constexpr int kPersons = 10000;
constexpr int kOrganisations = 200;

struct TSlots {
    std::string_view set;
    std::string_view key;
    int rows;
};

// The multi-row sets and the row slots the sheet gives them.
constexpr std::array<TSlots, 7> kRowSlots = {{
    {osmir::kQualificationsSet, osmir::kQualificationKey, 4},
    {osmir::kAssessmentsSet, osmir::kAssessmentKey, 15},
    {osmir::kFamilySet, osmir::kFamilyMemberKey, 7},
    {osmir::kEducationSet, osmir::kEducationKey, 6},
    {osmir::kPostsSet, osmir::kPostKey, 20},
    {osmir::kRewardsSet, osmir::kRewardKey, 4},
    {osmir::kTrainingSet, osmir::kTrainingKey, 4},
}};

// Answers nothing: the measured steps ask no question; a refusal is kept.
class SilentCallbacks final : public osmir::edit::TRegistrationCallbacks {
public:
    bool AskYesNo(const TFormPrompt& /*question*/) override { return false; }
    TFormAnswer AskYesNoCancel(const TFormPrompt& /*question*/) override {
        return TFormAnswer::Cancel;
    }
    void ShowMessage(const TFormPrompt& /*message*/) override {}
    void ShowError(const TFormPrompt& message, const std::string& /*details*/) override {
        lastError = message.text;
    }
    std::string lastError;
};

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
    const osmir::ProcessWide<osmir::TPackageDocuments> documents{paths.FieldDefinitionsFile()};
    osmir::CreateDatabaseFromSchema(paths.DatabaseFile(), osmir::WorkingPsnStru(), "bench");
    osmir::TdtmSQL module(paths.DatabaseFile(), osmir::WorkingPsnStru());
    osmir::synthetic::SyntheticOptions options;
    options.persons = kPersons;
    options.units = kOrganisations;
    const osmir::synthetic::SyntheticData data(options, paths.CodeTableFile());
    osmir::synthetic::WriteSyntheticDatabase(data, module, osmir::CurrentPsnStru());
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
        set.FieldByName(slots.key).SetValue(osmir::TStringHelper::NewId());
        if (slots.set == osmir::kAssessmentsSet) {
            set.FieldByName("A6101").SetValue(std::to_string(year++));
        }
        set.PostRow();
    }
}

// A synthetic person with a row in every multi-row set, stored again with all slots filled.
std::string StoreFullPerson(osmir::TdtmSQL& module) {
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
        FillSlots(*osmir::CurrentPsnStru().FindSet(slots.set), slots);
    }
    module.SavePerson();
    return personId;
}

struct FormOnSyntheticData {
    fs::path dir = osmir::bench::MakeWorkDir();
    AppPaths paths{dir};
    std::unique_ptr<osmir::TProgramModel> model;
    SilentCallbacks callbacks;
    std::unique_ptr<TRegistrationSheet> form;
    std::string fullPerson;
    std::vector<std::string> persons;

    FormOnSyntheticData() {
        MakeProgramFolder(dir);
        WriteSyntheticPersons(paths);
        model = osmir::StartProgramModel(paths);
        fullPerson = StoreFullPerson(osmir::dtmSQL());
        for (const auto table = osmir::dtmSQL().Database().Query("select A0000 from A01");
             !table->Eof(); table->MoveNext()) {
            persons.push_back(table->RawText(0));
        }
        form = std::make_unique<TRegistrationSheet>(paths, osmir::dtmSQL(), osmir::CodeTables(),
                                                    callbacks);
    }
    ~FormOnSyntheticData() {
        form.reset();
        model.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    FormOnSyntheticData(const FormOnSyntheticData&) = delete;
    FormOnSyntheticData& operator=(const FormOnSyntheticData&) = delete;
};

FormOnSyntheticData& Data() {
    static FormOnSyntheticData data;
    return data;
}

void CountRows(benchmark::State& state) {
    int rows = 0;
    osmir::TPsnStru& document = osmir::CurrentPsnStru();
    for (int i = 0; i < document.SetCount(); ++i) {
        rows += document.GetSet(i).RowCount();
    }
    state.counters["set rows"] = rows;
    state.counters["persons in the database"] = kPersons;
}

void BM_OpenFullPerson(benchmark::State& state) {
    FormOnSyntheticData& data = Data();
    for (auto _ : state) {
        data.form->OpenPerson(data.fullPerson);
    }
    CountRows(state);
}
BENCHMARK(BM_OpenFullPerson)->Unit(benchmark::kMillisecond);

// Checks, reading the sheet into the sets, and storing the person with the post titles composed
// from it in one transaction; the sheet keeps what was opened, so every save does the same work.
void BM_SaveFullPerson(benchmark::State& state) {
    FormOnSyntheticData& data = Data();
    data.form->OpenPerson(data.fullPerson);
    for (auto _ : state) {
        if (!data.form->Save()) {
            state.SkipWithError(("the save was refused: " + data.callbacks.lastError).c_str());
            return;
        }
    }
    CountRows(state);
}
BENCHMARK(BM_SaveFullPerson)->Unit(benchmark::kMillisecond);

// One person a iteration, in key order round the database: the time is a person's.
void BM_CheckEachPerson(benchmark::State& state) {
    FormOnSyntheticData& data = Data();
    osmir::edit::TRegistrationCheck check(data.paths, osmir::dtmSQL(), osmir::CodeTables());
    std::size_t next = 0;
    int refused = 0;
    for (auto _ : state) {
        refused += check.Check(data.persons[next]) ? 1 : 0;
        next = (next + 1) % data.persons.size();
    }
    state.counters["refused"] = refused;
    state.counters["persons in the database"] = kPersons;
}
BENCHMARK(BM_CheckEachPerson)->Unit(benchmark::kMillisecond)->Iterations(kPersons);

} // namespace
