// The data initialisation.
#include "exchange/datainit.h"

#include "data/dtmsql.h"
#include "exchange/orgtablesrefresh.h"

#include <exception>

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
    if (!callbacks.Confirm(AdviceQuestion()) || !callbacks.Confirm(ConfirmQuestion())) {
        return TExchangeResult::Cancel();
    }
    TExchangeResult failed = TExchangeResult::Failure("系统初始化失败！");
    try {
        if (!dataModule.ClearAllData()) {
            return failed;
        }
        RebuildOrgTables({"2", "1", "3"});
        dataModule.ReadHeaderInfo();
    } catch (const std::exception&) {
        return failed;
    }
    return TExchangeResult::Success("系统初始化成功！");
}

} // namespace osmir
