// Organisations and persons for the exchange tests.
#include "support/exchangepackages.h"

#include "base/apppaths.h"
#include "base/stringhelper.h"
#include "datamodule/orgcodetable.h"
#include "model/commonstru.h"
#include "model/psnstru.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <string_view>

namespace osmir::test {

namespace {

void AddRow(TCommonStru& set, const TRowValues& values) {
    set.Append();
    for (const auto& [field, value] : values) {
        set.FieldByName(field).SetValue(value);
    }
    set.PostRow();
}

// InsertOrgs and WritePackageFile both take their values from here, so an organisation has the
// same fields in the database and in a package.
TRowValues OrgValues(const OrgRow& org) {
    return {{"B0111", org.code},     {"B0121", org.parent}, {"B0101", org.name},
            {"B0114", org.unitCode}, {"B0194", org.type},   {"SORTID", "1"}};
}

} // namespace

void InsertOrgs(TSQLiteDatabase& database, const OrgRows& orgs) {
    for (const OrgRow& org : orgs) {
        InsertRow(database, "B01", OrgValues(org));
    }
}

void InsertPerson(TSQLiteDatabase& database, const PersonRow& person) {
    InsertRow(database, "A01",
              {{"A0000", person.key}, {"A0101", person.name}, {"A0184", person.idCard}});
    // This row ties the person to an organisation by its code. Its key is new on each call, so the
    // same PersonRow gets different A0200 values in the database and in a package.
    InsertRow(
        database, "A02",
        {{"A0200", TStringHelper::NewId()}, {"A0000", person.key}, {"A0201", person.orgCode}});
    // A person without a photo gets no A57 row at all, not an empty one.
    if (!person.photo.empty()) {
        database.SetTextParam(":A0000", person.key);
        database.SetRawParam(":A5701", person.photo);
        database.Execute("insert into A57 (A0000, A5701) values (:A0000, :A5701)");
    }
}

void WritePackageFile(const std::filesystem::path& file, const std::string& type,
                      const OrgRows& orgs, const PersonRows& persons) {
    TPsnStru package;
    package.LoadFromFile(AppPaths(BuiltProgramDir()).FieldDefinitionsFile(), PackageForm::Plain);
    for (const OrgRow& org : orgs) {
        AddRow(*package.OrgSet(), OrgValues(org));
    }
    for (const PersonRow& person : persons) {
        // The lookups by code rely on the field definitions loaded above, which must declare A01,
        // A02 and A57.
        AddRow(*package.FindSet("A01"),
               {{"A0000", person.key}, {"A0101", person.name}, {"A0184", person.idCard}});
        AddRow(
            *package.FindSet("A02"),
            {{"A0200", TStringHelper::NewId()}, {"A0000", person.key}, {"A0201", person.orgCode}});
        if (!person.photo.empty()) {
            AddRow(*package.FindSet("A57"), {{"A0000", person.key}, {"A5701", person.photo}});
        }
    }
    // Rows are stored set by set before the file is saved. The loop doesn't reach the organisation
    // set, which is therefore stored separately after it.
    for (int i = 0; i < package.SetCount(); ++i) {
        package.GetSet(i).StoreRows("");
    }
    package.OrgSet()->StoreRows("");
    package.SaveToFile(file, type, PackageForm::Compressed);
}

ReceivingDatabase::ReceivingDatabase(const OrgRows& orgs)
    : codeTables_(AppPaths(BuiltProgramDir()).CodeTableFile()) {
    // The order counts: the builder is installed first, then the organisations are inserted, and
    // only then is the table rebuilt, so that it is built from those rows.
    InstallOrgCodeTable(*codeTables_, db_.Module());
    InsertOrgs(Database(), orgs);
    codeTables_->GetOrgTable(OrgTableMode::Organisations, TableReload::Rebuild);
}

// The organisation tables' builder reads the data module, which goes first.
ReceivingDatabase::~ReceivingDatabase() {
    // A destructor's body runs before the members are destroyed, so the builder is detached while
    // the data module still exists.
    codeTables_->SetOrgTableBuilder(nullptr);
}

std::filesystem::path ReceivingDatabase::WritePackage(const std::string& name,
                                                      const std::string& type, const OrgRows& orgs,
                                                      const PersonRows& persons) {
    // The name should be relative, since joining an absolute path would drop dir_.
    std::filesystem::path file = dir_ / name;
    WritePackageFile(file, type, orgs, persons);
    return file;
}

} // namespace osmir::test
