// Deleting an organisation with everything below it: the posts held there go to the pseudo
// organisation "XXX", the organisations leave the tree.
#pragma once

#include "exchange/exchangeresult.h"

#include <string_view>

namespace osmir {
class TSQLiteDatabase;
}

namespace osmir::org {

// In one transaction: every post (A02) in the organisation or below it moves to "XXX", and the
// organisation and every one below it are deleted. A failure rolls back, leaving the database as
// it was, and reports its cause (no message: the editor stays silent). An empty code is refused.
TExchangeResult DeleteOrganisation(TSQLiteDatabase& database, std::string_view code);

} // namespace osmir::org
