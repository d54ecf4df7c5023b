// The data initialisation.
#include "exchange/datainit.h"

#include "datamodule/dtmsql.h"
#include "exchange/databasereplacement.h"
#include "exchange/orgchangeframe.h"

namespace osmir {

const TQuestion& TDataInit::AdviceQuestion() {
    static const TQuestion question{
        "提示", "系统初始化将会清除系统中的机构和人员信息，为防止数据丢失，建议先进行信息备份"};
    return question;
}

const TQuestion& TDataInit::ConfirmQuestion() {
    static const TQuestion question{"警告", "是否确认进行系统初始化操作？"};
    return question;
}

TExchangeResult TDataInit::Initialise(TdtmSQL& dataModule, const TExchangeCallbacks& callbacks) {
    // No package is read: the working document stays in force, and its header is read again only
    // once the data are gone.
    static constexpr TOrgChangeFrame kFrame{
        .ImportDocument = false,
        .RebuildModes = {OrgTableMode::MainTree, OrgTableMode::Organisations, OrgTableMode::Picker},
        .RebuildInImportDocument = false,
        .HeaderAfterEveryEnd = false,
        .FailureMessage = "系统初始化失败！"};
    return kFrame.Run(dataModule, [&] {
        if (!callbacks.Confirm(AdviceQuestion()) || !callbacks.Confirm(ConfirmQuestion())) {
            return TExchangeResult::Cancel();
        }
        TDatabaseReplacement(dataModule, RestorePointOperation::Init).Commit();
        return TExchangeResult::Success("系统初始化成功！");
    });
}

} // namespace osmir
