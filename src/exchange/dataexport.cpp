// The report export and the backup.
#include "exchange/dataexport.h"

#include "datamodule/dtmsql.h"
#include "exchange/exchangeprogress.h"
#include "exchange/packagecontent.h"
#include "exchange/personsrelease.h"
#include "model/currentpsnstru.h"
#include "model/importmodescope.h"
#include "model/opencodestru.h"
#include "model/packagetypes.h"
#include "model/setcodes.h"
#include "sqlite/transactionscope.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

namespace osmir {

namespace {

// Shares of the work, as measured on large packages: compressing the text is most of it.
constexpr double kReadShare = 0.15;
constexpr double kSaveShare = 0.85;

} // namespace

std::optional<TExchangeResult> TDataExport::ReportRefusal() {
    const TOpenCodeTable* orgs =
        CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Keep);
    if (orgs == nullptr || orgs->RootNode() == nullptr) {
        return TExchangeResult::Failure("当前数据库中尚未建立机构,无法上报！",
                                        "the organisation table has no root organisation");
    }
    return std::nullopt;
}

TExchangeResult TDataExport::ExportReport(TdtmSQL& dataModule, const std::filesystem::path& file,
                                          const TExchangeCallbacks& callbacks) {
    if (auto refusal = ReportRefusal()) {
        return *std::move(refusal);
    }
    std::size_t dropped = 0;
    try {
        const ImportModeScope importMode;
        dropped = WritePackage(dataModule, file, kReportPackage.type, callbacks);
    } catch (const std::exception& error) {
        return TExchangeResult::Failure("上报文件生成失败！", error);
    }
    TExchangeResult result = TExchangeResult::Success("上报文件生成成功！");
    result.DroppedChars = dropped;
    return result;
}

TExchangeResult TDataExport::Backup(TdtmSQL& dataModule, const std::filesystem::path& file,
                                    const TExchangeCallbacks& callbacks) {
    std::size_t dropped = 0;
    try {
        dropped = WritePackage(dataModule, file, kBackupPackage.type, callbacks);
    } catch (const std::exception& error) {
        return TExchangeResult::Failure("备份文件生成失败！", error);
    }
    TExchangeResult result = TExchangeResult::Success("备份文件生成成功！");
    result.DroppedChars = dropped;
    return result;
}

// The person sets are streamed from the database into the file, the base record first, a batch
// of rows at a time, so that the memory held does not grow with the database. The compressed
// file is produced twice (its stream begins with the text's length), both times inside one read
// transaction, so that both see the same rows.
std::size_t TDataExport::WritePackage(TdtmSQL& dataModule, const std::filesystem::path& file,
                                      std::string_view fileType,
                                      const TExchangeCallbacks& callbacks) {
    TPsnStru& document = CurrentPsnStru();
    const TPersonsRelease release(document);
    TPackageContent::EmptyDataSection(document);
    TExchangeProgress progress(callbacks.Progress);
    progress.BeginStage(kReadShare);
    TTransactionScope snapshot(dataModule.Database());
    dataModule.ReadHeaderInfo();

    std::vector<TCommonStru*> sets;
    TCommonStru* base = document.FindSet(kBaseRecordSet);
    if (base != nullptr) {
        sets.push_back(base);
        progress.SetTotal(static_cast<int>(dataModule.Database().QueryInt64(
            "select count(*) from " + dataModule.Schema().RequireSet(kBaseRecordSet).Code())));
    } else {
        progress.SetTotal(0);
    }
    for (int i = 0; i < document.SetCount(); ++i) {
        if (TCommonStru& set = document.GetSet(i); set.SetCode() != kBaseRecordSet) {
            sets.push_back(&set);
        }
    }
    std::size_t dropped = 0;
    if (TCommonStru* orgs = document.OrgSet()) {
        dataModule.LoadOrgSet("");
        dropped += orgs->StoreRows("");
    }
    progress.BeginStage(kSaveShare);
    dropped += document.SaveToFileStreamed(
        file, fileType, PackageForm::Compressed, sets,
        [&dataModule](TCommonStru& set, const std::function<void()>& flush) {
            dataModule.LoadSetRowsInBatches(set, flush);
        },
        progress.FileProgress());
    snapshot.Commit();
    progress.Finish();
    return dropped;
}

} // namespace osmir
