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
#include "model/packagetypes.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "sqlite/transactionscope.h"

#include <string>
#include <system_error>
#include <utility>

namespace osmir {

namespace {

// Shares of the work: reading the file, checking the rows, then the rows into the database.
constexpr double kLoadShare = 0.3;
constexpr double kCheckShare = 0.1;
constexpr double kInsertShare = 0.6;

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
// organisations' and every set's (read one at a time): a value too long for its field refuses
// the package as a whole, as a restore refuses it, before a restore point is taken.
void CheckStoredLengths(TdtmSQL& dataModule, TPsnStru& package, const TCommonStru& packageOrgs,
                        TExchangeProgress& progress) {
    TPackageRowContext::Store(package, packageOrgs, [&] { dataModule.CheckNewOrgs(package); });
    for (int i = 0; i < package.SetCount(); ++i) {
        TCommonStru& set = package.GetSet(i);
        set.LoadRows("");
        TPackageRowContext::Store(package, set, [&] { dataModule.CheckImportedRows(set); });
        set.ClearData(DeletedRows::Discard);
        progress.Advance(static_cast<double>(i + 1) / package.SetCount());
    }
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
    TPsnStru& package = TReceivedPackage::Load(file, progress.FileProgress());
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
    const int persons = TReceivedPackage::PersonCount(package);
    if (!callbacks.Confirm(ReceiveQuestion(persons))) {
        return TExchangeResult::Cancel();
    }
    progress.SetTotal(persons);
    progress.BeginStage(kCheckShare);
    CheckStoredLengths(dataModule, package, *packageOrgs, progress);
    progress.BeginStage(kInsertShare);
    TRestorePoints::KeepBefore(dataModule, RestorePointOperation::Receive);
    TTransactionScope transaction(dataModule.Database());
    TPackageRowContext::Store(package, *packageOrgs, [&] { dataModule.ImportNewOrgs(package); });
    // One set at a time, the base record first: only one set's rows are held beside the
    // document.
    // The lookup of the duplicates and each set an equal part of the stage, advanced row by row:
    // a set of thousands of persons takes long enough for a gauge to have to move within it.
    const double parts = package.SetCount() + 1.0;
    const auto rowsOfPart = [&progress, parts](int part) {
        return [&progress, parts, part](int done, int rows) {
            progress.Advance((part + static_cast<double>(done) / rows) / parts);
        };
    };
    if (TCommonStru* base = package.FindSet(kBaseRecordSet)) {
        base->LoadRows("");
        dataModule.ImportDuplicates(
            *base, overwrite ? DuplicatePersons::Replace : DuplicatePersons::Skip, rowsOfPart(0));
    }
    for (int i = 0; i < package.SetCount(); ++i) {
        TCommonStru& set = package.GetSet(i);
        if (set.SetCode() != kBaseRecordSet) {
            set.LoadRows("");
        }
        TPackageRowContext::Store(package, set,
                                  [&] { dataModule.ImportSetRows(set, rowsOfPart(i + 1)); });
        set.ClearData(DeletedRows::Discard);
        progress.Advance((i + 2) / parts);
    }
    transaction.Commit();
    progress.Finish();
    return TExchangeResult::Success("信息接收成功！");
}

} // namespace osmir
