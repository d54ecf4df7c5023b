// Deleting an organisation and its descendants.
#include "org/orgdeletion.h"

#include "model/setcodes.h"
#include "org/orgsubtree.h"
#include "sqlite/sqlitedatabase.h"
#include "sqlite/transactionscope.h"

#include <exception>
#include <string>

namespace osmir::org {

// Moves the posts of a subtree to another organisation code, then deletes the organisations of
// that subtree. Both statements run inside one transaction scope and Commit comes last, so an
// exception from either skips it and reaches the caller as a failure result.
TExchangeResult DeleteOrganisation(TSQLiteDatabase& database, std::string_view code) {
    if (code.empty()) {
        return TExchangeResult::Failure({}, "the record to delete has no organisation code");
    }
    try {
        TTransactionScope transaction(database);
        database.SetTextParam(":C", std::string(code));
        database.SetTextParam(":XXX", std::string(kOtherOrgsCode));
        database.Execute("update A02 set A0201 = :XXX where " + InSubtree("A0201", ":C"));
        // Bound again, so the delete does not depend on the binding made for the update.
        database.SetTextParam(":C", std::string(code));
        database.Execute("delete from B01 where " + InSubtree("B0111", ":C"));
        transaction.Commit();
    } catch (const std::exception& error) {
        return TExchangeResult::Failure({}, error);
    }
    return TExchangeResult::Success({});
}

} // namespace osmir::org
