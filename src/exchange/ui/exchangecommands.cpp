/*
 * Runs the export, backup, restore and initialisation commands for a window. The three that work
 * on a file take a name from a save or open dialog and pass it to RunOnFile with a lambda that
 * calls the core operation. RunOnFile builds the callbacks, lets a progress window wrap them when
 * a display is given, and tells the end. Initialisation has neither file nor progress and calls
 * the core directly. A result that comes from the core has already been shown when it is returned,
 * so a caller that showed it too would repeat it.
 */
#include "exchange/ui/exchangecommands.h"

#include "base/ui/coretext.h"
#include "base/ui/prompter.h"
#include "exchange/dataexport.h"
#include "exchange/datainit.h"
#include "exchange/datarestore.h"
#include "exchange/exchangecallbacks.h"
#include "exchange/ui/exchangeprogresswindow.h"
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

using TFileOperation = std::function<TExchangeResult(const std::filesystem::path& file,
                                                     const TExchangeCallbacks& callbacks)>;

// The operation on the chosen file, its progress in the window while it runs, and its end told;
// choosing no file is a quiet cancellation.
TExchangeResult RunOnFile(QWidget* parent, const QString& file, TProgressDisplay* progress,
                          TExchangeOperation kind, const TFileOperation& operation) {
    // An empty name ends here, before a callback or window exists, so the operation is not called
    // and no message box opens.
    if (file.isEmpty()) {
        return TExchangeResult::Cancel();
    }
    TExchangeResult result;
    if (progress == nullptr) {
        result = operation(ToPath(file), AskingCallbacks(parent));
    } else {
        // The window lives only in this block: its destructor hides it and gives back the old
        // modality before ShowExchangeResult opens a box, and it does so even if the operation
        // throws. The attached callbacks point into the window, so they are made for this one
        // call.
        TExchangeProgressWindow window(*progress, kind);
        result = operation(ToPath(file), window.Attach(AskingCallbacks(parent)));
    }
    ShowExchangeResult(parent, result);
    return result;
}

} // namespace

TExchangeResult RunReportExport(QWidget* parent, TdtmSQL& dataModule, TProgressDisplay* progress) {
    if (std::optional<TExchangeResult> refusal = TDataExport::ReportRefusal()) {
        ShowExchangeResult(parent, *refusal);
        // The refusal has to be shown before this line, because its content is moved out here.
        return *std::move(refusal);
    }
    const QString file = Prompter::SaveFile(parent, QStringLiteral("保存信息上报包"), kReportFilter,
                                            ToQt(kReportPackage.extension));
    // Capturing the data module by reference is enough, as RunOnFile calls the lambda before it
    // returns.
    return RunOnFile(parent, file, progress, TExchangeOperation::ReportExport,
                     [&](const std::filesystem::path& path, const TExchangeCallbacks& callbacks) {
                         return TDataExport::ExportReport(dataModule, path, callbacks);
                     });
}

TExchangeResult RunBackup(QWidget* parent, TdtmSQL& dataModule, TProgressDisplay* progress) {
    const QString file = Prompter::SaveFile(parent, QStringLiteral("保存信息备份包"), kBackupFilter,
                                            ToQt(kBackupPackage.extension));
    return RunOnFile(parent, file, progress, TExchangeOperation::Backup,
                     [&](const std::filesystem::path& path, const TExchangeCallbacks& callbacks) {
                         return TDataExport::Backup(dataModule, path, callbacks);
                     });
}

TExchangeResult RunRestore(QWidget* parent, TdtmSQL& dataModule, TProgressDisplay* progress) {
    const QString file =
        Prompter::OpenFile(parent, QStringLiteral("打开信息备份包"), kBackupFilter);
    return RunOnFile(parent, file, progress, TExchangeOperation::Restore,
                     [&](const std::filesystem::path& path, const TExchangeCallbacks& callbacks) {
                         return TDataRestore::RestoreBackup(dataModule, path, callbacks);
                     });
}

TExchangeResult RunInitialisation(QWidget* parent, TdtmSQL& dataModule) {
    // Only Ask is filled in by AskingCallbacks, so nothing here receives progress.
    TExchangeResult result = TDataInit::Initialise(dataModule, AskingCallbacks(parent));
    ShowExchangeResult(parent, result);
    return result;
}

} // namespace osmir::ui
