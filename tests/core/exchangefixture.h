// Databases and packages for the exchange tests: a scratch database with the program's code
// tables, organisations and persons written straight into it, packages made from rows, the whole
// content of the database for before-and-after comparisons, and scripted answers.
#pragma once

#include "base/processwide.h"
#include "exchange/exchangecallbacks.h"
#include "model/opencodestru.h"
#include "support/exchangepackages.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace osmir::test {

// Answers every question with `yes` and the comparison with `goOn`, and records what was put.
class ScriptedAnswers {
public:
    bool yes = true;
    bool goOn = true;
    std::vector<TQuestion> questions;
    std::vector<bool> comparisons;        // HasUnmergeable of each comparison shown
    std::vector<std::string> packageTree; // the package tree of the last comparison, node texts
    std::vector<std::pair<int, int>> progress;

    TExchangeCallbacks Callbacks();
};

class ExchangeTest : public ::testing::Test {
public:
    ExchangeTest();
    ~ExchangeTest() override;

protected:
    TdtmSQL& Module() { return db.Module(); }
    TSQLiteDatabase& Database() { return db.Database(); }

    void AddOrgs(const OrgRows& orgs);
    // The person with one post in the organisation and, when given, a photo.
    void AddPerson(const PersonRow& person);
    std::int64_t Count(std::string_view table) { return CountRows(Database(), table); }
    // Every row of every table, sorted: equal dumps are equal databases.
    std::string Dump();
    // A column of a table in row order (by rowid).
    std::vector<std::string> Column(std::string_view table, std::string_view column);

    // A compressed package of that type with the organisations and persons, each person with one
    // post and, when given, a photo.
    std::filesystem::path WritePackage(const std::string& name, const std::string& type,
                                       const OrgRows& orgs, const PersonRows& persons = {});
    // A copy of a compressed package, of the same type, with one value of one row changed.
    std::filesystem::path EditPackage(const std::filesystem::path& package, const std::string& name,
                                      const std::string& setCode, int row, const std::string& field,
                                      const std::string& value);

    TempDir dir;
    TempProgramFolder folder; // for the command line, which works on a program folder
    ScratchDatabase db{folder.Paths().DatabaseFile()};
    ProcessWide<TOpenCodeStru> codeTables{AppPaths(BuiltProgramDir()).CodeTableFile()};
    ScriptedAnswers answers;
};

// A fresh person key.
std::string NewKey();

} // namespace osmir::test
