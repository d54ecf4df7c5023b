// The undo of an operation that replaced or merged the data: a restore point put back in place
// of the current database, after one question. The current content is kept as a restore point
// "undo" first, so that an undo can itself be undone. Afterwards the organisation code tables are
// rebuilt and the header read again, as after a restore.
#pragma once

#include "exchange/exchangecallbacks.h"
#include "exchange/exchangeresult.h"
#include "exchange/restorepoints.h"

#include <string_view>

namespace osmir {

class TdtmSQL;

class TDataUndo {
public:
    TDataUndo() = delete;

    // The question before the restore point replaces the data.
    static TQuestion UndoQuestion(const TRestorePoint& point);

    // Puts back the restore point of that name, or the newest for an empty name.
    static TExchangeResult Undo(TdtmSQL& dataModule, std::string_view name,
                                const TExchangeCallbacks& callbacks);

private:
    static TExchangeResult PutBack(TdtmSQL& dataModule, std::string_view name,
                                   const TExchangeCallbacks& callbacks);
};

} // namespace osmir
