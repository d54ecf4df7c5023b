// Databases and packages for the exchange tests.
#include "exchangefixture.h"

#include "base/stringhelper.h"
#include "datamodule/orgcodetable.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "model/treenodetext.h"
#include "sqlite/sqlitetable.h"

#include <algorithm>

namespace osmir::test {

namespace {

void AddRow(TCommonStru& set, const TRowValues& values) {
    set.Append();
    for (const auto& [field, value] : values) {
        set.FieldByName(field).SetValue(value);
    }
    set.PostRow();
}

TRowValues OrgValues(const OrgRow& org) {
    return {{"B0111", org.code},     {"B0121", org.parent}, {"B0101", org.name},
            {"B0114", org.unitCode}, {"B0194", org.type},   {"SORTID", "1"}};
}

void CollectTree(const TNodeInfos& node, int depth, std::vector<std::string>& lines) {
    lines.push_back(std::string(2 * static_cast<std::size_t>(depth), ' ') +
                    TreeNodeText(node, SearchCodeDisplay::Hidden));
    for (const TNodeInfos* child = node.FirstChild(); child; child = child->NextSibling()) {
        CollectTree(*child, depth + 1, lines);
    }
}

} // namespace

std::string NewKey() {
    return TStringHelper::NewId();
}

TExchangeCallbacks ScriptedAnswers::Callbacks() {
    TExchangeCallbacks callbacks;
    callbacks.Ask = [this](const TQuestion& question) {
        questions.push_back(question);
        return yes;
    };
    callbacks.Compare = [this](const TTreeComparison& comparison) {
        comparisons.push_back(comparison.HasUnmergeable);
        packageTree.clear();
        for (const TNodeInfos* root : comparison.PackageTree.Roots()) {
            CollectTree(*root, 0, packageTree);
        }
        return goOn;
    };
    callbacks.Progress = [this](int done, int total) { progress.emplace_back(done, total); };
    return callbacks;
}

ExchangeTest::ExchangeTest() {
    InstallOrgCodeTable(*codeTables, db.Module());
}

ExchangeTest::~ExchangeTest() {
    // The organisation table's builder reads the data module, which goes first.
    codeTables->SetOrgTableBuilder(nullptr);
}

void ExchangeTest::AddOrgs(const OrgRows& orgs) {
    for (const OrgRow& org : orgs) {
        InsertRow(Database(), "B01", OrgValues(org));
    }
}

void ExchangeTest::AddPerson(const PersonRow& person) {
    InsertRow(Database(), "A01",
              {{"A0000", person.key}, {"A0101", person.name}, {"A0184", person.idCard}});
    InsertRow(Database(), "A02",
              {{"A0200", NewKey()}, {"A0000", person.key}, {"A0201", person.orgCode}});
    if (!person.photo.empty()) {
        Database().SetTextParam(":A0000", person.key);
        Database().SetRawParam(":A5701", person.photo);
        Database().Execute("insert into A57 (A0000, A5701) values (:A0000, :A5701)");
    }
}

std::string ExchangeTest::Dump() {
    return DumpDatabase(Database());
}

std::vector<std::string> ExchangeTest::Column(std::string_view table, std::string_view column) {
    std::vector<std::string> values;
    Database().QueryColumn("select " + std::string(column) + " from " + std::string(table) +
                               " order by rowid",
                           values);
    return values;
}

std::filesystem::path ExchangeTest::WritePackage(const std::string& name, const std::string& type,
                                                 const OrgRows& orgs, const PersonRows& persons) {
    TPsnStru package;
    package.LoadFromFile(AppPaths(BuiltProgramDir()).FieldDefinitionsFile(), PackageForm::Plain);
    for (const OrgRow& org : orgs) {
        AddRow(*package.OrgSet(), OrgValues(org));
    }
    for (const PersonRow& person : persons) {
        AddRow(*package.FindSet("A01"),
               {{"A0000", person.key}, {"A0101", person.name}, {"A0184", person.idCard}});
        AddRow(*package.FindSet("A02"),
               {{"A0200", NewKey()}, {"A0000", person.key}, {"A0201", person.orgCode}});
        if (!person.photo.empty()) {
            AddRow(*package.FindSet("A57"), {{"A0000", person.key}, {"A5701", person.photo}});
        }
    }
    for (int i = 0; i < package.SetCount(); ++i) {
        package.GetSet(i).StoreRows("");
    }
    package.OrgSet()->StoreRows("");
    std::filesystem::path file = dir / name;
    package.SaveToFile(file, type, PackageForm::Compressed);
    return file;
}

std::filesystem::path ExchangeTest::EditPackage(const std::filesystem::path& package,
                                                const std::string& name, const std::string& setCode,
                                                int row, const std::string& field,
                                                const std::string& value) {
    TPsnStru document;
    document.LoadFromFile(package, PackageForm::Compressed);
    TCommonStru& set = setCode == "B01" ? *document.OrgSet() : *document.FindSet(setCode);
    set.LoadRows("");
    set.SetRowIndex(row);
    set.FieldByName(field).SetValue(value);
    set.PostRow();
    set.StoreRows("");
    std::filesystem::path file = dir / name;
    document.SaveToFile(file, document.GetFileType(), PackageForm::Compressed);
    return file;
}

} // namespace osmir::test
