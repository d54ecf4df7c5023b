// The frame of the exchanges that replace or merge the organisations of the database.
#include "exchange/orgchangeframe.h"

#include "base/errorchain.h"
#include "base/osmirerror.h"
#include "datamodule/dtmsql.h"
#include "exchange/restorepointerror.h"
#include "model/importmodescope.h"
#include "model/opencodestru.h"
#include "sqlite/sqliteexception.h"

#include <exception>
#include <optional>

namespace osmir {

// Runs one operation and brings its end, whether a return or a standard exception, into a single
// result. Attempt covers the operation itself, FollowUp the table rebuild and the header read
// after it. The result is handed from step to step: a rebuild that fails turns a success into a
// failure, and the header is then read only if HeaderAfterEveryEnd is set.
TExchangeResult TOrgChangeFrame::Run(TdtmSQL& dataModule, const TOperation& operation) const {
    TExchangeResult result;
    {
        // Lives in this inner block so that the mode ends before the later rebuild and the header
        // read.
        std::optional<ImportModeScope> importMode;
        if (ImportDocument) {
            importMode.emplace();
        }
        result = Attempt(operation);
        if (result.Succeeded() && RebuildInImportDocument) {
            FollowUp(result, [this] { RebuildOrgTables(); });
        }
    }
    if (result.Succeeded() && !RebuildInImportDocument) {
        FollowUp(result, [this] { RebuildOrgTables(); });
    }
    if (result.Succeeded() || HeaderAfterEveryEnd) {
        FollowUp(result, [&dataModule] {
            try {
                dataModule.ReadHeaderInfo();
            } catch (const std::exception&) {
                // Nesting keeps the original exception, so that DescribeError in FollowUp can give
                // the whole chain.
                std::throw_with_nested(
                    EOsmirError("the package header cannot be read from the database"));
            }
        });
    }
    return result;
}

TExchangeResult TOrgChangeFrame::Attempt(const TOperation& operation) const {
    // The handler for restore points has to stand before the general one, which would otherwise
    // take those errors too.
    try {
        return operation();
    } catch (const ERestorePointError& error) {
        // A database that another process holds locked cannot be copied either; that is no
        // fault of the restore points, and the operation says with its own message that it
        // could not run.
        const std::string_view message =
            IsDatabaseBusy(error) ? FailureMessage : kRestorePointRefusal;
        return TExchangeResult::Failure(std::string(message), error);
    } catch (const std::exception& error) {
        return TExchangeResult::Failure(std::string(FailureMessage), error);
    }
}

void TOrgChangeFrame::RebuildOrgTables() const {
    try {
        // The first mode that fails ends the loop, and the modes after it are not rebuilt.
        for (const OrgTableMode mode : RebuildModes) {
            CodeTables().GetOrgTable(mode, TableReload::Rebuild);
        }
    } catch (const std::exception&) {
        std::throw_with_nested(EOsmirError("the organisation code tables cannot be rebuilt"));
    }
}

void TOrgChangeFrame::FollowUp(TExchangeResult& result, const std::function<void()>& step) const {
    try {
        step();
    } catch (const std::exception& error) {
        if (result.Succeeded()) {
            result = TExchangeResult::Failure(std::string(FailureMessage),
                                              "the change was made, but " + DescribeError(error));
        } else {
            // Status and message stay as they were. After a No, a failed header read therefore
            // still counts as cancelled and shows only in the cause.
            result.Cause += (result.Cause.empty() ? "" : "\n") + DescribeError(error);
        }
    }
}

} // namespace osmir
