// The list of restore points to undo to: the newest chosen at first, each with when it was
// taken, before which operation and its size. Putting the chosen one back asks the undo's
// question first; the list closes after an undo, whatever its end, and stays open when the
// question is answered No.
#pragma once

#include "exchange/exchangeresult.h"
#include "exchange/restorepoints.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace osmir {
class TdtmSQL;
} // namespace osmir

namespace osmir::ui {

class TfrmRestorePoints : public QDialog {
    Q_OBJECT

public:
    TfrmRestorePoints(TdtmSQL& dataModule, std::vector<TRestorePoint> points,
                      QWidget* parent = nullptr);

    // Shows the list modally; true when a restore point was put back.
    bool Execute();
    // How the last undo ended (a cancellation, untouched, when none ran).
    const TExchangeResult& Result() const { return result_; }

private:
    void btnPutBackClick();

    TdtmSQL& dataModule_;
    std::vector<TRestorePoint> points_;
    QTreeWidget* lvRestorePoints_;
    QPushButton* btnPutBack_;
    QPushButton* btnCancel_;
    TExchangeResult result_ = TExchangeResult::Cancel();
};

// The undo as the system area starts it: without restore points the undo's own message, else
// the list, and afterwards how the undo ended. True when a restore point was put back.
TExchangeResult RunUndo(QWidget* parent, TdtmSQL& dataModule);

} // namespace osmir::ui
