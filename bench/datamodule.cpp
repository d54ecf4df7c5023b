// The data module on a database of 10,000 synthetic persons in 200 organisations: the listing of
// the root organisation with its subordinates, a name search, and loading and saving one person
// with rows in every set.
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/psnstru.h"
#include "store/apppaths.h"
#include "store/databaseschema.h"
#include "store/dtmsql.h"
#include "store/personlistquery.h"
#include "store/pinyin.h"
#include "store/stringhelper.h"
#include "store/transactionscope.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using osmir::TCommonStru;
using osmir::TdtmSQL;

constexpr int kPersons = 10000;
constexpr int kDepartments = 19; // below the root; each with kUnitsPerDepartment units
constexpr int kUnitsPerDepartment = 180 / kDepartments + 1;
constexpr int kOrganisations = 200;

constexpr std::array<std::string_view, 20> kSurnames = {"王", "李", "张", "刘", "陈", "杨", "黄",
                                                        "赵", "吴", "周", "徐", "孙", "马", "朱",
                                                        "胡", "郭", "何", "高", "林", "罗"};
constexpr std::array<std::string_view, 25> kGivenNames = {
    "伟", "芳", "娜", "秀英", "敏", "静",   "丽", "强", "磊", "军",   "洋", "勇", "艳",
    "杰", "娟", "涛", "明",   "超", "秀兰", "霞", "平", "刚", "桂英", "文", "华"};

std::string Code(int number) {
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code(3, '0');
    for (int i = 2; i >= 0; --i, number /= 36) {
        code[static_cast<std::size_t>(i)] = kDigits[number % 36];
    }
    return code;
}

std::string Padded(int number, int width) {
    std::string text = std::to_string(number);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))),
                       '0') +
           text;
}

// Appends a posted row; the other fields stay empty.
void AddRow(TCommonStru& set, const std::vector<std::pair<std::string_view, std::string>>& values) {
    set.Append();
    for (const auto& [field, value] : values) {
        set.FieldByName(field).SetValue(value);
    }
    set.PostRow();
}

TCommonStru& Set(std::string_view code) {
    TCommonStru* set = osmir::CurrentPsnStru().FindSet(code);
    if (set == nullptr) {
        throw std::runtime_error("the field definitions lack set " + std::string(code));
    }
    return *set;
}

// One person with rows in every set: two posts (one current and principal), two education rows,
// three family members and assessments, one row in each other set.
void FillPerson(int n, const std::string& id, const std::string& org) {
    for (int i = 0; i < osmir::CurrentPsnStru().SetCount(); ++i) {
        osmir::CurrentPsnStru().GetSet(i).ClearData(true);
    }
    const std::string name =
        std::string(kSurnames[static_cast<std::size_t>(n) % kSurnames.size()]) +
        std::string(kGivenNames[static_cast<std::size_t>(n / 20) % 25]);
    const std::string birth = std::to_string(1960 + n % 40) + Padded(1 + n % 12, 2) + "15";
    AddRow(Set("A01"), {{"A0000", id},
                        {"A0101", name},
                        {"A0101A", osmir::GetPinyinInitials(name)},
                        {"A0104", n % 3 == 0 ? "2" : "1"},
                        {"A0107", birth},
                        {"A0117", "01"},
                        {"A0141A", "01"},
                        {"A0134", "19850701"},
                        {"A0149", "一级主任科员"},
                        {"A0160", "1"},
                        {"A0163", "1"},
                        {"A0184", "110101" + birth + Padded(n % 10000, 4)},
                        {"A0192", "某某局办公室一级主任科员"},
                        {"A0192A", "某某市某某局办公室一级主任科员"},
                        {"JL", "1985.07--1990.09 某某局办事员\n1990.09--2000.01 某某局科员"}});
    const std::array<std::pair<std::string, std::string>, 2> posts = {
        {{"1", org}, {"0", "001.001"}}};
    for (std::size_t p = 0; p < posts.size(); ++p) {
        AddRow(Set("A02"), {{"A0200", osmir::TStringHelper::NewId()},
                            {"A0000", id},
                            {"A0201", posts[p].second},
                            {"A0201A", "某某局办公室"},
                            {"A0215A", "一级主任科员"},
                            {"A0221", std::to_string(1 + n % 7)},
                            {"A0243", "20100101"},
                            {"A0278", posts[p].first},
                            {"A0295", posts[p].first},
                            {"SORTID", std::to_string(1 + n % 50)}});
    }
    AddRow(Set("A08"), {{"A0800", osmir::TStringHelper::NewId()},
                        {"A0000", id},
                        {"A0801A", "大学本科"},
                        {"A0802A", "学士"},
                        {"A0834", "1"},
                        {"A0835", "1"}});
    AddRow(Set("A08"),
           {{"A0800", osmir::TStringHelper::NewId()}, {"A0000", id}, {"A0801A", "研究生"}});
    AddRow(Set("A06"),
           {{"A0600", osmir::TStringHelper::NewId()}, {"A0000", id}, {"A0602", "经济师"}});
    AddRow(Set("A11"),
           {{"A1100", osmir::TStringHelper::NewId()}, {"A0000", id}, {"A1131", "任职培训"}});
    AddRow(Set("A14Z3"),
           {{"A14Z300", osmir::TStringHelper::NewId()}, {"A0000", id}, {"A14Z304A", "嘉奖"}});
    for (int f = 0; f < 3; ++f) {
        AddRow(Set("A60"), {{"A6000", osmir::TStringHelper::NewId()},
                            {"A0000", id},
                            {"A6003", "家属" + std::to_string(f)},
                            {"SORTID", std::to_string(f + 1)}});
        AddRow(Set("A61"), {{"A6100", osmir::TStringHelper::NewId()},
                            {"A0000", id},
                            {"A6101", std::to_string(2020 + f)},
                            {"A6103", "1"}});
    }
    AddRow(Set("A29"), {{"A0000", id}, {"A2904", "20000101"}});
    AddRow(Set("A31"), {{"A0000", id}});
    AddRow(Set("A37"), {{"A0000", id}, {"A3707A", "010-12345678"}});
}

struct FilledDatabase {
    std::filesystem::path dir;
    std::unique_ptr<TdtmSQL> module;
    std::vector<std::string> orgCodes;
    std::string measuredPerson; // one in the middle of the list

    FilledDatabase() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "osmir-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        dir = pattern;
        const osmir::AppPaths program(OSMIR_BUILT_PROGRAM_DIR);
        osmir::InitPsnStrus(program.FieldDefinitionsFile());
        const auto file = dir / "osmir.db";
        osmir::CreateDatabaseFromSchema(file, osmir::WorkingPsnStru(), "bench");
        module = std::make_unique<TdtmSQL>(file, osmir::WorkingPsnStru());
        osmir::TTransactionScope transaction(module->Database());
        AddOrganisations();
        for (int n = 0; n < kPersons; ++n) {
            const std::string id = osmir::TStringHelper::NewId();
            if (n == kPersons / 2) {
                measuredPerson = id;
            }
            FillPerson(n, id, orgCodes[1 + static_cast<std::size_t>(n) % (orgCodes.size() - 1)]);
            for (int i = 0; i < osmir::CurrentPsnStru().SetCount(); ++i) {
                module->SaveSet(osmir::CurrentPsnStru().GetSet(i));
            }
        }
        transaction.Commit();
    }
    ~FilledDatabase() {
        module.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    FilledDatabase(const FilledDatabase&) = delete;
    FilledDatabase& operator=(const FilledDatabase&) = delete;

    void AddOrganisation(const std::string& code, const std::string& parent, int sortId) {
        TCommonStru& orgs = *osmir::CurrentPsnStru().OrgSet();
        orgs.ClearData(true);
        AddRow(orgs, {{"B0111", code},
                      {"B0121", parent},
                      {"B0101", "机构" + code},
                      {"B0114", "ID" + code},
                      {"B0194", "1"},
                      {"SORTID", std::to_string(sortId)}});
        module->SaveSet(orgs);
        orgCodes.push_back(code);
    }

    void AddOrganisations() {
        AddOrganisation("001.001", "", 1);
        std::vector<std::string> departments;
        for (int d = 1; d <= kDepartments; ++d) {
            AddOrganisation("001.001." + Code(d), "001.001", d);
            departments.push_back(orgCodes.back());
        }
        for (int u = 0; static_cast<int>(orgCodes.size()) < kOrganisations; ++u) {
            const std::string& parent =
                departments[static_cast<std::size_t>(u) % departments.size()];
            AddOrganisation(parent + "." + Code(1 + u / kDepartments), parent, u);
        }
    }
};

FilledDatabase& Database() {
    static FilledDatabase database;
    return database;
}

void RunListing(benchmark::State& state, std::string_view name, std::string_view code,
                bool includeSubordinates) {
    TdtmSQL& module = *Database().module;
    const auto query = osmir::BuildPersonListQuery(name, code, includeSubordinates);
    osmir::TPersonList persons;
    for (auto _ : state) {
        module.QueryPersonList(*query, persons);
        benchmark::DoNotOptimize(persons.data());
    }
    state.counters["persons"] = static_cast<double>(persons.size());
}

void BM_ListRootWithSubordinates(benchmark::State& state) {
    RunListing(state, "", "001.001", true);
}
BENCHMARK(BM_ListRootWithSubordinates)->Unit(benchmark::kMillisecond);

void BM_ListOneOrganisation(benchmark::State& state) {
    RunListing(state, "", Database().orgCodes[100], false);
}
BENCHMARK(BM_ListOneOrganisation)->Unit(benchmark::kMillisecond);

// A surname character: one person in twenty.
void BM_NameSearch(benchmark::State& state) {
    RunListing(state, "李", "", false);
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond);

// Initials of surname and given name, shared by several names: one person in sixty.
void BM_InitialsSearch(benchmark::State& state) {
    RunListing(state, "zw", "", false);
}
BENCHMARK(BM_InitialsSearch)->Unit(benchmark::kMillisecond);

void BM_LoadPerson(benchmark::State& state) {
    TdtmSQL& module = *Database().module;
    for (auto _ : state) {
        benchmark::DoNotOptimize(module.LoadPerson(Database().measuredPerson));
    }
}
BENCHMARK(BM_LoadPerson)->Unit(benchmark::kMillisecond);

// Every set deleted and written again in one transaction, committed to the disk.
void BM_SavePerson(benchmark::State& state) {
    TdtmSQL& module = *Database().module;
    if (!module.LoadPerson(Database().measuredPerson)) {
        state.SkipWithError("the measured person is missing");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(module.SavePerson());
    }
}
BENCHMARK(BM_SavePerson)->Unit(benchmark::kMillisecond);

} // namespace
