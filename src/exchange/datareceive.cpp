// The receive.
#include "exchange/datareceive.h"

#include "base/errorchain.h"
#include "datamodule/dtmsql.h"
#include "exchange/exchangeprogress.h"
#include "exchange/orgchangeframe.h"
#include "exchange/orgcodesexhaustederror.h"
#include "exchange/orgtreematch.h"
#include "exchange/packagekind.h"
#include "exchange/packageorgcodes.h"
#include "exchange/packagerowcontext.h"
#include "exchange/personsrelease.h"
#include "exchange/receivedpackage.h"
#include "exchange/restorepoints.h"
#include "model/nodeinfos.h"
#include "model/opencodestru.h"
#include "model/packagereader.h"
#include "model/packagetypes.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "model/xmllookup.h"
#include "sqlite/transactionscope.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

namespace osmir {

namespace {

// Shares of the work: reading the file, checking the rows, looking up the duplicates, then the
// rows into the database; each a pass over the file, but for the duplicates when the insertion
// settles them as it goes.
constexpr double kLoadShare = 0.3;
constexpr double kCheckShare = 0.1;
constexpr double kDuplicatesShare = 0.1;
constexpr double kInsertShare = 0.5;

bool AllSets(const TCommonStru& /*set*/) {
    return true;
}

bool IsBaseRecord(const TCommonStru& set) {
    return set.SetCode() == kBaseRecordSet;
}

// Whether the pass that inserts the rows can settle the duplicates as it meets the base record:
// its rows come before every other row that a set of the package reads, and no other set reads
// them. Else a pass of its own settles them first.
bool PersonsComeFirst(const TPackageReader& reader, const TPsnStru& package) {
    int readers = 0;
    for (int i = 0; i < package.SetCount(); ++i) {
        const TCommonStru& set = package.GetSet(i);
        if (xml::SameName(set.SetCode(), kBaseRecordSet)) {
            ++readers;
            if (!IsBaseRecord(set)) {
                return false;
            }
        }
    }
    return readers == 1 && reader.RowsComeFirst(package, kBaseRecordSet);
}

// Advances the running stage row by row over rows that come in batches.
class TRowGauge {
public:
    TRowGauge(TExchangeProgress& progress, int rows) : progress_(progress), rows_(rows) {}

    // The progress callback of the next batch's rows.
    TdtmSQL::TRowProgress Batch(int batchRows) {
        const int before = done_;
        done_ += batchRows;
        return [this, before](int done, int /*rows*/) {
            progress_.Advance(static_cast<double>(before + done) / std::max(rows_, 1));
        };
    }

private:
    TExchangeProgress& progress_;
    int rows_;
    int done_ = 0;
};

std::string UnitText(const TNodeInfos* root) {
    if (root == nullptr) {
        return "none";
    }
    return DiagnosticQuote(root->GetCaption()) + " (unit code " +
           DiagnosticQuote(root->GetSearchCode()) + ", type " +
           DiagnosticQuote(root->GetAttr("B0194")) + ")";
}

std::string RootMismatch(const TOpenCode& packageTree, const TOpenCode& databaseTree) {
    return "the package's root organisation is " + UnitText(packageTree.RootNode()) +
           ", the database's " + UnitText(databaseTree.RootNode());
}

std::string Unmergeable(const TOrgTreeMatch::TSummary& summary) {
    std::string text = "organisations of the package have the name of one in the database but "
                       "another unit code or type:";
    for (const TNodeInfos* node : summary.Unmergeable) {
        text +=
            " " + DiagnosticQuote(node->GetCaption()) + " (" + std::string(node->GetCode()) + ")";
    }
    return text;
}

// Every value the receive would store, checked before anything is written, the new
// organisations' and every set's (read from the file batch by batch): a value too long for its
// field refuses the package as a whole, as a restore refuses it, before a restore point is taken.
void CheckStoredLengths(TdtmSQL& dataModule, const TPackageReader& reader, TPsnStru& package,
                        const TCommonStru& packageOrgs, TExchangeProgress& progress) {
    TPackageRowContext::Store(package, packageOrgs, [&] { dataModule.CheckNewOrgs(package); });
    reader.ReadRows(
        package, AllSets,
        [&](TCommonStru& set) {
            TPackageRowContext::Store(package, set, [&] { dataModule.CheckImportedRows(set); });
        },
        progress.FileProgress());
}

} // namespace

std::optional<TExchangeResult> TDataReceive::CheckChosenFile(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension != kReportPackage.extension) {
        return TExchangeResult::Failure("所选文件类型不正确！", "the file's extension is " +
                                                                    DiagnosticQuote(extension) +
                                                                    ", not exactly \".vqup\"");
    }
    return std::nullopt;
}

std::optional<TExchangeResult> TDataReceive::CheckPath(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return TExchangeResult::Failure("文件路径不正确，请重新选择!",
                                        "there is no file " + DiagnosticQuote(file.string()));
    }
    return std::nullopt;
}

TQuestion TDataReceive::ReceiveQuestion(int persons) {
    return {"提示", "上报文件中有" + std::to_string(persons) + "位人员，您确定要接收数据吗？"};
}

TExchangeResult TDataReceive::ReceivePackage(TdtmSQL& dataModule, const std::filesystem::path& file,
                                             bool overwrite, const TExchangeCallbacks& callbacks) {
    // The whole receive, the rebuild included, works in the import document; the header is read
    // again however it ended.
    static constexpr TOrgChangeFrame kFrame{
        .ImportDocument = true,
        .RebuildModes = {OrgTableMode::Organisations, OrgTableMode::MainTree, OrgTableMode::Picker},
        .RebuildInImportDocument = true,
        .HeaderAfterEveryEnd = true,
        .FailureMessage = "文件类型有问题，无法接收！"};
    return kFrame.Run(dataModule, [&] {
        try {
            return ReadAndMerge(dataModule, file, overwrite, callbacks);
        } catch (const EOrgCodesExhausted& error) {
            return TExchangeResult::Failure(error.what(),
                                            "more than 999 new organisations would go below " +
                                                DiagnosticQuote(error.ParentCaption()));
        }
    });
}

TExchangeResult TDataReceive::ReadAndMerge(TdtmSQL& dataModule, const std::filesystem::path& file,
                                           bool overwrite, const TExchangeCallbacks& callbacks) {
    TExchangeProgress progress(callbacks.Progress, callbacks.Pending);
    progress.BeginStage(kLoadShare);
    TPackageReader reader(file, PackageForm::Compressed);
    TPsnStru& package = TReceivedPackage::Load(reader, progress.FileProgress());
    const TPersonsRelease release(package);
    if (package.GetFileType() != kReportPackage.type) {
        return TExchangeResult::Failure("当前数据包格式不对，请选择正确的数据包（*.vqup）！",
                                        TPackageKind::Mismatch(package, kReportPackage.type));
    }
    TCommonStru* packageOrgs = package.OrgSet();
    if (packageOrgs == nullptr) {
        return TExchangeResult::Failure("文件类型有问题，无法接收！",
                                        "the field definitions have no organisation set B01");
    }
    packageOrgs->LoadRows("");
    if (auto fault = TPackageOrgCodes::Fault(package, *packageOrgs)) {
        return TExchangeResult::Failure("文件类型有问题，无法接收！", std::move(*fault));
    }
    TOpenCodeTable& packageTree = TOrgTreeMatch::BuildPackageTree(CodeTables(), *packageOrgs);
    // The database tree is built as the program starts, and a database that could not be read
    // then (another process holding it locked) gave an empty one. Counting the organisations
    // raises the failure when the database still cannot be read; a tree left empty over
    // organisations is built again.
    const bool hasOrgs =
        dataModule.Database().QueryInt64("select count(*) from B01 where B0111 <> 'XXX'") > 0;
    TOpenCodeTable* databaseTree =
        CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Keep);
    if (hasOrgs && (databaseTree == nullptr || databaseTree->NodeCount() == 0)) {
        databaseTree = CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Rebuild);
    }
    if (databaseTree == nullptr || databaseTree->NodeCount() == 0) {
        return TExchangeResult::Failure("请先创建根机构再接收信息上报数据包！",
                                        "the database has no organisation");
    }
    TOrgTreeMatch match(packageTree, *databaseTree);
    if (!match.MatchRoots()) {
        return TExchangeResult::Failure("当前数据包根单位与库内不一致，无法接收！",
                                        RootMismatch(packageTree, *databaseTree));
    }
    const TOrgTreeMatch::TSummary summary = match.EnterMaps(dataModule.IdCreator());
    if (summary.HasNew || summary.HasUnmergeable) {
        const TTreeComparison comparison{*databaseTree, packageTree, summary.HasUnmergeable};
        // With an unmergeable organisation there is no going on, whatever the answer.
        const bool goOn = callbacks.GoOn(comparison);
        if (summary.HasUnmergeable) {
            return TExchangeResult::Failure({}, Unmergeable(summary));
        }
        if (!goOn) {
            return TExchangeResult::Cancel();
        }
    }
    const int persons = TReceivedPackage::PersonCount(reader);
    if (!callbacks.Confirm(ReceiveQuestion(persons))) {
        return TExchangeResult::Cancel();
    }
    progress.SetTotal(persons);
    progress.BeginStage(kCheckShare);
    CheckStoredLengths(dataModule, reader, package, *packageOrgs, progress);
    progress.BeginStage(kDuplicatesShare);
    TRestorePoints::KeepBefore(dataModule, RestorePointOperation::Receive);
    TTransactionScope transaction(dataModule.Database());
    TPackageRowContext::Store(package, *packageOrgs, [&] { dataModule.ImportNewOrgs(package); });
    // Every person's duplicates are settled before any row of that person goes in. The gauge
    // moves row by row: a set of thousands of persons takes long enough for it to have to move
    // within the set.
    const DuplicatePersons duplicates =
        overwrite ? DuplicatePersons::Replace : DuplicatePersons::Skip;
    const std::int64_t lastLocalPerson = dataModule.LastPersonRow();
    const bool onePass = PersonsComeFirst(reader, package);
    if (!onePass) {
        // A pass over the base record alone, then one over every set.
        TRowGauge baseRows(progress, persons);
        reader.ReadRows(
            package, [](const TCommonStru& set) { return IsBaseRecord(set); },
            [&](TCommonStru& base) {
                dataModule.ImportDuplicates(base, duplicates, lastLocalPerson,
                                            baseRows.Batch(base.RowCount()));
            });
    }
    progress.BeginStage(kInsertShare);
    int rows = 0;
    for (int i = 0; i < package.SetCount(); ++i) {
        rows += reader.RowCount(package.GetSet(i).SetCode());
    }
    TRowGauge setRows(progress, rows);
    reader.ReadRows(package, AllSets, [&](TCommonStru& set) {
        if (onePass && IsBaseRecord(set)) {
            // Every row of the base record comes before the rows of the other sets.
            dataModule.ImportDuplicates(set, duplicates, lastLocalPerson);
        }
        TPackageRowContext::Store(
            package, set, [&] { dataModule.ImportSetRows(set, setRows.Batch(set.RowCount())); });
    });
    transaction.Commit();
    progress.Finish();
    return TExchangeResult::Success("信息接收成功！");
}

} // namespace osmir
