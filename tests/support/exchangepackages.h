// Organisations and persons for the exchange tests: written straight into a database, or into a
// compressed package made with the program's field definitions; and a scratch database with the
// program's code tables, whose organisation tables come from it, for the receiving windows.
#pragma once

#include "base/processwide.h"
#include "model/opencodestru.h"
#include "support/scratchdatabase.h"

#include <filesystem>
#include <string>
#include <vector>

namespace osmir {
class TSQLiteDatabase;
} // namespace osmir

namespace osmir::test {

struct OrgRow {
    std::string code, parent, name, unitCode, type;
};
using OrgRows = std::vector<OrgRow>;

struct PersonRow {
    std::string key, name, idCard, orgCode;
    std::string photo = {}; // none when empty
};
using PersonRows = std::vector<PersonRow>;

void InsertOrgs(TSQLiteDatabase& database, const OrgRows& orgs);
// The person with one post in the organisation and, when given, a photo.
void InsertPerson(TSQLiteDatabase& database, const PersonRow& person);

// A compressed package of that type with the organisations and persons, each person with one
// post and, when given, a photo.
void WritePackageFile(const std::filesystem::path& file, const std::string& type,
                      const OrgRows& orgs, const PersonRows& persons = {});

class ReceivingDatabase {
public:
    explicit ReceivingDatabase(const OrgRows& orgs);
    ~ReceivingDatabase();
    ReceivingDatabase(const ReceivingDatabase&) = delete;
    ReceivingDatabase& operator=(const ReceivingDatabase&) = delete;

    TdtmSQL& Module() { return db_.Module(); }
    TSQLiteDatabase& Database() { return db_.Database(); }
    std::int64_t Count(std::string_view table) { return CountRows(Database(), table); }
    std::string Dump() { return DumpDatabase(Database()); }
    // A package file in a folder of the database's own.
    std::filesystem::path WritePackage(const std::string& name, const std::string& type,
                                       const OrgRows& orgs, const PersonRows& persons = {});
    std::filesystem::path Dir() const { return dir_.Dir(); }

private:
    TempDir dir_;
    ScratchDatabase db_;
    ProcessWide<TOpenCodeStru> codeTables_;
};

} // namespace osmir::test
