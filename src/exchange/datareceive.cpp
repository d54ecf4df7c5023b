// The receive.
#include "exchange/datareceive.h"

#include "data/dtmsql.h"
#include "exchange/exchangeprogress.h"
#include "exchange/orgcodesexhaustederror.h"
#include "exchange/orgtablesrefresh.h"
#include "exchange/orgtreematch.h"
#include "exchange/personsrelease.h"
#include "exchange/receivedpackage.h"
#include "model/importmodescope.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "sqlite/transactionscope.h"

#include <exception>

namespace osmir {

namespace {

// Shares of the work: reading the file, then the rows into the database.
constexpr double kLoadShare = 0.3;
constexpr double kInsertShare = 0.7;

} // namespace

std::optional<std::string> TDataReceive::CheckChosenFile(const std::filesystem::path& file) {
    if (file.extension().string() != ".vqup") {
        return "所选文件类型不正确！";
    }
    return std::nullopt;
}

std::optional<std::string> TDataReceive::CheckPath(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return "文件路径不正确，请重新选择!";
    }
    return std::nullopt;
}

TQuestion TDataReceive::ReceiveQuestion(int persons) {
    return {"提示", "上报文件中有" + std::to_string(persons) + "位人员，您确定要接收数据吗？"};
}

TExchangeResult TDataReceive::ReceivePackage(TdtmSQL& dataModule, const std::filesystem::path& file,
                                             bool overwrite, const TExchangeCallbacks& callbacks) {
    TExchangeResult result = TExchangeResult::Failure({});
    {
        const ImportModeScope importMode;
        result = ReadAndMerge(dataModule, file, overwrite, callbacks);
        if (result.Succeeded()) {
            RebuildOrgTables({"1", "2", "3"});
        }
    }
    dataModule.ReadHeaderInfo();
    return result;
}

TExchangeResult TDataReceive::ReadAndMerge(TdtmSQL& dataModule, const std::filesystem::path& file,
                                           bool overwrite, const TExchangeCallbacks& callbacks) {
    TExchangeProgress progress(callbacks.Progress);
    try {
        progress.BeginStage(kLoadShare);
        TPsnStru& package = TReceivedPackage::Load(file, progress.FileProgress());
        const TPersonsRelease release(package);
        if (package.GetFileType() != "U") {
            return TExchangeResult::Failure("当前数据包格式不对，请选择正确的数据包（*.vqup）！");
        }
        TCommonStru* packageOrgs = package.OrgSet();
        if (packageOrgs == nullptr) {
            return TExchangeResult::Failure("文件类型有问题，无法接收！");
        }
        packageOrgs->LoadRows("");
        TOpenCodeTable& packageTree = TOrgTreeMatch::BuildPackageTree(CodeTables(), *packageOrgs);
        TOpenCodeTable* databaseTree =
            CodeTables().GetTable(TOpenCodeStru::kOrgTableName, "1", TableReload::Keep);
        if (databaseTree == nullptr || databaseTree->NodeCount() == 0) {
            return TExchangeResult::Failure("请先创建根机构再接收信息上报数据包！");
        }
        TOrgTreeMatch match(packageTree, *databaseTree);
        if (!match.MatchRoots()) {
            return TExchangeResult::Failure("当前数据包根单位与库内不一致，无法接收！");
        }
        const TOrgTreeMatch::TSummary summary = match.EnterMaps(dataModule.IdCreator());
        if (summary.HasNew || summary.HasUnmergeable) {
            const TTreeComparison comparison{*databaseTree, packageTree, summary.HasUnmergeable};
            // With an unmergeable organisation there is no going on, whatever the answer.
            const bool goOn = callbacks.GoOn(comparison);
            if (summary.HasUnmergeable) {
                return TExchangeResult::Failure({});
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
        progress.BeginStage(kInsertShare);
        TTransactionScope transaction(dataModule.Database());
        dataModule.ImportNewOrgs(package);
        // One set at a time, the base record first: only one set's rows are held beside the
        // document.
        if (TCommonStru* base = package.FindSet("A01")) {
            base->LoadRows("");
            dataModule.ImportDuplicates(*base, overwrite ? DuplicatePersons::Replace
                                                         : DuplicatePersons::Skip);
        }
        for (int i = 0; i < package.SetCount(); ++i) {
            TCommonStru& set = package.GetSet(i);
            if (set.SetCode() != "A01") {
                set.LoadRows("");
            }
            dataModule.ImportSetRows(set);
            set.ClearData(DeletedRows::Discard);
            progress.Advance(static_cast<double>(i + 1) / package.SetCount());
        }
        transaction.Commit();
        progress.Finish();
    } catch (const EOrgCodesExhausted& error) {
        return TExchangeResult::Failure(error.what());
    } catch (const std::exception&) {
        return TExchangeResult::Failure("文件类型有问题，无法接收！");
    }
    return TExchangeResult::Success("信息接收成功！");
}

} // namespace osmir
