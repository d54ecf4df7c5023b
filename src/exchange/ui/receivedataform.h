// The receive dialog: the report package chosen and checked, whether local duplicates are
// replaced, and the receive run on Continue with its questions, its comparison and its progress
// shown here. The dialog closes after a receive, whatever its end; a wrong or missing file is
// refused with the dialog left open.
#pragma once

#include "exchange/exchangeresult.h"
#include "model/ui/codetreemodel.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace osmir {
class TdtmSQL;
} // namespace osmir

namespace osmir::ui {

class TButtonEdit;
class TProgressDisplay;

class TfrmReceiveData : public QDialog {
    Q_OBJECT

public:
    static inline const QString kFileFilter = QStringLiteral("信息上报包(*.vqup)");

    // `progress`: where the receive shows its progress, none for nowhere; it must outlive the
    // form. `images`: the organisation tree's icons for the comparison.
    TfrmReceiveData(TdtmSQL& dataModule, TProgressDisplay* progress, QWidget* parent = nullptr,
                    TCodeTreeModel::TImageProvider images = nullptr);

    // Shows the dialog modally; true when a package was received.
    bool Execute();
    bool Received() const { return result_.Succeeded(); }
    // How the last receive ended (a failure, untouched, when none ran).
    const TExchangeResult& Result() const { return result_; }

    QString FileName() const;
    bool Override() const;

private:
    void btnFileNameButtonClick();
    void btnContinueClick();
    void btnCancelClick();
    void Receive(const QString& file);

    TdtmSQL& dataModule_;
    TProgressDisplay* progress_;
    TCodeTreeModel::TImageProvider images_;
    TButtonEdit* btnFileName_;
    QCheckBox* chkbxOverride_;
    QPushButton* btnContinue_;
    QPushButton* btnCancel_;
    TExchangeResult result_;
};

// The receive as the main window starts it: the dialog and, after a package was received, its
// success message. True when a package was received (the organisation tables are rebuilt then).
bool ReceiveData(TdtmSQL& dataModule, TProgressDisplay* progress, QWidget* parent,
                 TCodeTreeModel::TImageProvider images = nullptr);

} // namespace osmir::ui
