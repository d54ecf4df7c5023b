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

// Sets up what an exchange test starts from and records what the exchange asks for on its way.
// Rows go straight into the scratch database or into package files in the test's temporary folder,
// and Dump and Column read the database back afterwards. ScriptedAnswers hands its own members out
// as callbacks, and its comparison callback uses CollectTree to write the package tree depth
// first, two blanks of indent per level.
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

// The lambdas hold this, so the object must stay alive and in place while the callbacks are in
// use. They read yes and goOn when called, so a test may still change both after handing the
// callbacks over.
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
    InsertOrgs(Database(), orgs);
}

void ExchangeTest::AddPerson(const PersonRow& person) {
    InsertPerson(Database(), person);
}

std::string ExchangeTest::Dump() {
    return DumpDatabase(Database());
}

std::vector<std::string> ExchangeTest::Column(std::string_view table, std::string_view column) {
    std::vector<std::string> values;
    // Names cannot be bound as SQL parameters, so table and column go into the statement as they
    // are; pass plain identifiers only.
    Database().QueryColumn("select " + std::string(column) + " from " + std::string(table) +
                               " order by rowid",
                           values);
    return values;
}

std::filesystem::path ExchangeTest::WritePackage(const std::string& name, const std::string& type,
                                                 const OrgRows& orgs, const PersonRows& persons) {
    std::filesystem::path file = dir / name;
    WritePackageFile(file, type, orgs, persons);
    return file;
}

std::filesystem::path ExchangeTest::EditPackage(const std::filesystem::path& package,
                                                const std::string& name, const std::string& setCode,
                                                int row, const std::string& field,
                                                const std::string& value) {
    TPsnStru document;
    document.LoadFromFile(package, PackageForm::Compressed);
    // Neither pointer is checked, so setCode must be the code of a set that the package has.
    TCommonStru& set = setCode == "B01" ? *document.OrgSet() : *document.FindSet(setCode);
    // The order counts: the row is selected after loading and before its field is set, and the
    // change is posted and stored before the document is saved.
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
