// The undo.
#include "exchange/dataundo.h"

#include "base/errorchain.h"
#include "datamodule/dtmsql.h"
#include "exchange/orgchangeframe.h"

#include <optional>
#include <string>
#include <vector>

namespace osmir {

// Puts a restore point in the place of the current database. Undo hands PutBack to the shared
// frame, which turns whatever PutBack throws into the fixed failure message and rebuilds the
// organisation tables after a success. PutBack picks the point first and asks second, so that the
// question can name the time and operation of the very point that will replace the data.
TQuestion TDataUndo::UndoQuestion(const TRestorePoint& point) {
    return {"警告", "撤销将用" + point.TimeText() + "（" +
                        std::string(RestorePointOperationCaption(point.Operation)) +
                        "之前）的还原点替换系统中的机构和人员信息，当前数据将另存为还原点。"
                        "您确定要撤销吗？"};
}

TExchangeResult TDataUndo::Undo(TdtmSQL& dataModule, std::string_view name,
                                const TExchangeCallbacks& callbacks) {
    // No package is read; the tables are rebuilt as after a restore, and the header follows the
    // database however the undo ended.
    static constexpr TOrgChangeFrame kFrame{
        .ImportDocument = false,
        .RebuildModes = {OrgTableMode::MainTree, OrgTableMode::Organisations, OrgTableMode::Picker},
        .RebuildInImportDocument = false,
        .HeaderAfterEveryEnd = true,
        .FailureMessage = "撤销上次操作失败！"};
    // The lambda captures by reference, which holds because Run calls it before it returns.
    return kFrame.Run(dataModule, [&] { return PutBack(dataModule, name, callbacks); });
}

TExchangeResult TDataUndo::PutBack(TdtmSQL& dataModule, std::string_view name,
                                   const TExchangeCallbacks& callbacks) {
    const TRestorePoints points = TRestorePoints::Of(dataModule.Database());
    std::optional<TRestorePoint> point;
    if (name.empty()) {
        const std::vector<TRestorePoint> all = points.List();
        if (all.empty()) {
            return TExchangeResult::Failure("没有可以撤销的操作！",
                                            "there is no restore point in " +
                                                DiagnosticQuote(points.Folder().string()));
        }
        // Relies on List() giving the newest point first.
        point = all.front();
    } else {
        point = points.Find(name);
        if (!point) {
            return TExchangeResult::Failure("找不到所选的还原点！",
                                            "there is no restore point " + DiagnosticQuote(name) +
                                                " in " + DiagnosticQuote(points.Folder().string()));
        }
    }
    if (!callbacks.Confirm(UndoQuestion(*point))) {
        // Nothing has been changed yet. The frame still reads the header after this, since
        // HeaderAfterEveryEnd is set.
        return TExchangeResult::Cancel();
    }
    // What this throws is not caught here; the frame's Attempt makes a failure of it.
    points.PutBack(dataModule, *point);
    return TExchangeResult::Success("撤销上次操作成功！");
}

} // namespace osmir
