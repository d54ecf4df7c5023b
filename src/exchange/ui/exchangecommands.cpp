#include "exchange/ui/exchangecommands.h"

#include "base/ui/coretext.h"
#include "base/ui/prompter.h"
#include "exchange/dataexport.h"
#include "exchange/datainit.h"
#include "exchange/datarestore.h"
#include "exchange/ui/exchangeprompts.h"
#include "model/packagetypes.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

namespace osmir::ui {
namespace {

const QString kReportFilter = QStringLiteral("信息上报包(*.vqup)");
const QString kBackupFilter = QStringLiteral("信息备份包(*.vqdb)");

std::filesystem::path ToPath(const QString& file) {
    return {file.toStdString()};
}

// The operation on the chosen file and its end told; choosing no file is a quiet cancellation.
TExchangeResult
RunOnFile(QWidget* parent, const QString& file,
          const std::function<TExchangeResult(const std::filesystem::path&)>& operation) {
    if (file.isEmpty()) {
        return TExchangeResult::Cancel();
    }
    TExchangeResult result = operation(ToPath(file));
    ShowExchangeResult(parent, result);
    return result;
}

} // namespace

TExchangeResult RunReportExport(QWidget* parent, TdtmSQL& dataModule) {
    if (std::optional<TExchangeResult> refusal = TDataExport::ReportRefusal()) {
        ShowExchangeResult(parent, *refusal);
        return *std::move(refusal);
    }
    const QString file = Prompter::SaveFile(parent, QStringLiteral("保存信息上报包"), kReportFilter,
                                            ToQt(kReportPackage.extension));
    return RunOnFile(parent, file, [&](const std::filesystem::path& path) {
        return TDataExport::ExportReport(dataModule, path, AskingCallbacks(parent));
    });
}

TExchangeResult RunBackup(QWidget* parent, TdtmSQL& dataModule) {
    const QString file = Prompter::SaveFile(parent, QStringLiteral("保存信息备份包"), kBackupFilter,
                                            ToQt(kBackupPackage.extension));
    return RunOnFile(parent, file, [&](const std::filesystem::path& path) {
        return TDataExport::Backup(dataModule, path, AskingCallbacks(parent));
    });
}

TExchangeResult RunRestore(QWidget* parent, TdtmSQL& dataModule) {
    const QString file =
        Prompter::OpenFile(parent, QStringLiteral("打开信息备份包"), kBackupFilter);
    return RunOnFile(parent, file, [&](const std::filesystem::path& path) {
        return TDataRestore::RestoreBackup(dataModule, path, AskingCallbacks(parent));
    });
}

TExchangeResult RunInitialisation(QWidget* parent, TdtmSQL& dataModule) {
    TExchangeResult result = TDataInit::Initialise(dataModule, AskingCallbacks(parent));
    ShowExchangeResult(parent, result);
    return result;
}

} // namespace osmir::ui
