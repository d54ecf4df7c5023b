// The data exchanges as the system area's buttons run them: the file chosen in its dialog, the
// questions asked in message boxes, the operation of the exchange core (the same one osmirctl
// runs), and its end told to the user.
#pragma once

#include "exchange/exchangeresult.h"

class QWidget;

namespace osmir {
class TdtmSQL;
}

namespace osmir::ui {

class TProgressDisplay;

// `progress`: the window that shows the persons done while the package is written or read,
// none for no progress.

// Every organisation and person into a report package (".vqup"); refused before the dialog
// while there is no organisation.
TExchangeResult RunReportExport(QWidget* parent, TdtmSQL& dataModule, TProgressDisplay* progress);
// Every organisation and person into a backup package (".vqdb").
TExchangeResult RunBackup(QWidget* parent, TdtmSQL& dataModule, TProgressDisplay* progress);
// The database replaced by a backup package, after the question with its person count.
TExchangeResult RunRestore(QWidget* parent, TdtmSQL& dataModule, TProgressDisplay* progress);
// Every organisation and person deleted, after the advice and the confirmation (both No by
// default).
TExchangeResult RunInitialisation(QWidget* parent, TdtmSQL& dataModule);

} // namespace osmir::ui
