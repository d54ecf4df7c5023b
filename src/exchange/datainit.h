// The data initialisation: every organisation and every person leaves the database, after two
// questions. The login table stays, and with it the password.
#pragma once

#include "exchange/exchangecallbacks.h"
#include "exchange/exchangeresult.h"

namespace osmir {

class TdtmSQL;

class TDataInit {
public:
    TDataInit() = delete;

    static const TQuestion& AdviceQuestion();
    static const TQuestion& ConfirmQuestion();

    static TExchangeResult Initialise(TdtmSQL& dataModule, const TExchangeCallbacks& callbacks);
};

} // namespace osmir
