// The data check window "数据检查": the registration form's save checks run on the persons that
// the person list lists for an organisation, with the progress window while they run, and then
// the persons refused, each with the cell the form's cursor would go to and the message. A
// double click or Enter on a row asks the window's opener to open that person at that cell.
#pragma once

#include "datamodule/personlistquery.h"
#include "edit/registrationcheck.h"

#include <QDialog>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

namespace osmir {
class AppPaths;
class TOpenCodeStru;
class TdtmSQL;
} // namespace osmir

namespace osmir::ui {

class TProgressDisplay;
class TRefusalListModel;

class TfrmDataCheck : public QDialog {
    Q_OBJECT

public:
    static inline const QString kNothingFound = QStringLiteral("没有发现问题。");

    // The data module, the code tables and the paths must outlive the window.
    TfrmDataCheck(const AppPaths& paths, TdtmSQL& dataModule, TOpenCodeStru& codeTables,
                  QWidget* parent = nullptr);
    ~TfrmDataCheck() override;
    TfrmDataCheck(const TfrmDataCheck&) = delete;
    TfrmDataCheck& operator=(const TfrmDataCheck&) = delete;

    // Checks the persons of the organisation (with those of its subordinates when included) in
    // the person list's order and lists those refused, the progress window showing meanwhile
    // (none: nothing shown). A failure is reported to the user and leaves the list empty; false
    // then.
    bool CheckOrganisation(const std::string& orgCode, Subordinates subordinates,
                           TProgressDisplay* progress);

    // The persons refused by the last check, as listed.
    const std::vector<edit::TPersonRefusal>& Refusals() const { return refusals_; }
    // What the window says above the list.
    QString SummaryText() const;

signals:
    // The person of the row, and the cell that refused it (its name without "@"). When the
    // receivers are done, the person is checked again and its row updated.
    void OpenPersonAtCell(QString personId, QString cellName);

protected:
    // Enter on the list opens its current row instead of reaching the dialog's buttons.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lvResultDblClick(const QModelIndex& index);
    void OpenRow(int row);
    void ShowRefusals(std::vector<edit::TPersonRefusal> refusals, std::size_t checked);
    void ShowList();
    // Checks the person again and shows its row as the check has it now: gone when it passes.
    void RecheckPerson(const std::string& personId);

    const AppPaths& paths_;
    TdtmSQL& dataModule_;
    TOpenCodeStru& codeTables_;
    std::vector<edit::TPersonRefusal> refusals_;
    std::size_t checked_ = 0;

    QLabel* lblSummary_;
    QTableView* lvResult_;
    TRefusalListModel* model_;
    QPushButton* btnClose_;
};

} // namespace osmir::ui
