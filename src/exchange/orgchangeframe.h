// The frame of the exchanges that replace or merge the organisations of the database: restore,
// receive, organisation import and data initialisation. It runs the operation, in the import
// document when the operation reads a package, and gives whatever the operation throws the
// operation's fixed failure message, the failure kept as the cause; a restore point that cannot
// be written before the change has a message of its own. After a success the
// organisation code tables are rebuilt, so that every tree showing one is redrawn, and the
// header of the document in force is read again from the database. The operations differ in the
// order of the rebuilt tables, in whether the rebuild comes before the import document is left,
// and in whether the header is read again after a failure or a No as well.
#pragma once

#include "exchange/exchangeresult.h"
#include "model/orgtablemode.h"

#include <array>
#include <functional>
#include <string_view>

namespace osmir {

class TdtmSQL;

struct TOrgChangeFrame {
    using TOperation = std::function<TExchangeResult()>;

    // ImportMode is on while the operation runs.
    bool ImportDocument = false;
    // The modes of the organisation code tables rebuilt after a success, in this order.
    std::array<OrgTableMode, 3> RebuildModes{};
    // The rebuild runs before ImportMode goes off again.
    bool RebuildInImportDocument = false;
    // The header is read again however the operation ended, not only after a success.
    bool HeaderAfterEveryEnd = false;
    // For a failure the operation throws, and for a rebuild or header read that fails after a
    // success.
    std::string_view FailureMessage;

    TExchangeResult Run(TdtmSQL& dataModule, const TOperation& operation) const;

private:
    TExchangeResult Attempt(const TOperation& operation) const;
    void RebuildOrgTables() const;
    // Runs a step after the operation; its failure turns a success into a failure, or is added
    // to the cause of one.
    void FollowUp(TExchangeResult& result, const std::function<void()>& step) const;
};

} // namespace osmir
