// Organisations and persons for the exchange tests: written straight into a database, or into a
// compressed package made with the program's field definitions.
#pragma once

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

} // namespace osmir::test
