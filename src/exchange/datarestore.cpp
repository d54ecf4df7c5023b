// The restore.
#include "exchange/datarestore.h"

#include "datamodule/dtmsql.h"
#include "exchange/databasereplacement.h"
#include "exchange/exchangeprogress.h"
#include "exchange/orgchangeframe.h"
#include "exchange/packagekind.h"
#include "exchange/packageorgcodes.h"
#include "exchange/packagerowcontext.h"
#include "exchange/packagerowerror.h"
#include "exchange/personkeycheck.h"
#include "exchange/personsrelease.h"
#include "exchange/receivedpackage.h"
#include "model/packagereader.h"
#include "model/packagetypes.h"
#include "model/psnstru.h"

#include <string>
#include <utility>

namespace osmir {

namespace {

// Shares of the work: reading the file, the rows into the database, compaction.
constexpr double kLoadShare = 0.3;
constexpr double kInsertShare = 0.6;
constexpr double kCompactShare = 0.1;

// A person key names the person's photo file later: a package with one that is not in the
// identifier form is refused as a whole, as this program never writes such a key.
void RequireSafePersonKeys(const TPsnStru& package, const TCommonStru& set) {
    if (const auto key = TPersonKeyCheck::FindMalformed(set)) {
        throw EPackageRowError(TPackageRowContext::Person(package, *key) +
                               " refused: its key in set " + set.SetCode() +
                               " is not in the identifier form");
    }
}

} // namespace

TQuestion TDataRestore::RestoreQuestion(int persons) {
    return {"提示", "信息恢复将会清除系统中的机构和人员信息，为防止数据丢失，建议先进行信息备份。"
                    "当前数据包中有" +
                        std::to_string(persons) + "位人员，您确定要恢复数据吗？"};
}

TExchangeResult TDataRestore::RestoreBackup(TdtmSQL& dataModule, const std::filesystem::path& file,
                                            const TExchangeCallbacks& callbacks) {
    // The header is read again however the restore ended: the working document's header then
    // follows the database also after a failure or a No.
    static constexpr TOrgChangeFrame kFrame{
        .ImportDocument = true,
        .RebuildModes = {OrgTableMode::MainTree, OrgTableMode::Organisations, OrgTableMode::Picker},
        .RebuildInImportDocument = false,
        .HeaderAfterEveryEnd = true,
        .FailureMessage = "文件类型有问题，无法接收！"};
    return kFrame.Run(dataModule, [&] { return ReadAndApply(dataModule, file, callbacks); });
}

TExchangeResult TDataRestore::ReadAndApply(TdtmSQL& dataModule, const std::filesystem::path& file,
                                           const TExchangeCallbacks& callbacks) {
    TExchangeProgress progress(callbacks.Progress, callbacks.Pending);
    progress.BeginStage(kLoadShare);
    TPackageReader reader(file, PackageForm::Compressed);
    TPsnStru& package = TReceivedPackage::Load(reader, progress.FileProgress());
    const TPersonsRelease release(package);
    if (package.GetFileType() != kBackupPackage.type) {
        return TExchangeResult::Failure("当前数据包格式不对，请选择正确的数据包（*.vqdb）！",
                                        TPackageKind::Mismatch(package, kBackupPackage.type));
    }
    if (auto fault = TPackageOrgCodes::FaultOfPackage(package)) {
        return TExchangeResult::Failure("文件类型有问题，无法接收！", std::move(*fault));
    }
    const int persons = TReceivedPackage::PersonCount(reader);
    if (!callbacks.Confirm(RestoreQuestion(persons))) {
        return TExchangeResult::Cancel();
    }
    progress.SetTotal(persons);
    progress.BeginStage(kInsertShare);
    {
        TDatabaseReplacement replacement(dataModule, RestorePointOperation::Restore);
        // The person rows come from the file a batch at a time, into tables emptied before.
        reader.ReadRows(
            package, [](const TCommonStru&) { return true; },
            [&](TCommonStru& set) {
                RequireSafePersonKeys(package, set);
                TPackageRowContext::Store(package, set, [&] { dataModule.AppendSetRows(set); });
            },
            progress.FileProgress());
        if (TCommonStru* orgs = package.OrgSet()) {
            orgs->LoadRows("");
            TPackageRowContext::Store(package, *orgs, [&] { dataModule.SaveSet(*orgs); });
            orgs->ClearData(DeletedRows::Discard);
        }
        progress.BeginStage(kCompactShare);
        replacement.Commit();
    }
    progress.Finish();
    return TExchangeResult::Success("信息恢复成功！");
}

} // namespace osmir
