// The data check window.
#include "edit/ui/datacheckform.h"

#include "base/errorchain.h"
#include "base/ui/coretext.h"
#include "base/ui/prompter.h"
#include "datamodule/organisationpersons.h"
#include "exchange/exchangecallbacks.h"
#include "exchange/ui/exchangeprogresswindow.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace osmir::ui {

namespace {

// Runs the registration checks over an organisation's persons and lists those refused in a table.
// CheckOrganisation gathers the keys, checks them and hands the result to ShowRefusals, which
// stores it and has ShowList refresh the table and the summary. Double click and Enter both end in
// OpenRow, which emits the signal and then checks that one person again. The table model holds a
// pointer to the window's own vector, so a change to the vector has to be followed by ShowList.
struct TResultColumn {
    const char* caption;
    int width;
};

// The person key comes last: it tells persons of one name apart.
constexpr std::array<TResultColumn, 4> kResultColumns = {{
    {"姓名", 100},
    {"单元格", 90},
    {"提示", 360},
    {"人员编号", 290},
}};

const QString kCheckFailed = QStringLiteral("数据检查失败！");

const TExchangeProgressTexts kCheckProgressTexts = {QStringLiteral("正在读取人员..."),
                                                    QStringLiteral("正在检查人员 %1/%2")};

} // namespace

// The refused persons as a table: name, cell, message, person key.
class TRefusalListModel final : public QAbstractTableModel {
public:
    explicit TRefusalListModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Shows the refusals in one reset; they must stay as they are until the next call.
    void SetRefusals(const std::vector<edit::TPersonRefusal>* refusals) {
        // The model stores the pointer and copies nothing. The reset makes the view drop its
        // current row, which is why callers choose a row again afterwards.
        beginResetModel();
        refusals_ = refusals;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A valid parent means a child of a cell, and a table has none. The pointer is null until
        // the first SetRefusals.
        return parent.isValid() || refusals_ == nullptr ? 0 : static_cast<int>(refusals_->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(kResultColumns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || refusals_ == nullptr) {
            return {};
        }
        const edit::TPersonRefusal& refusal = refusals_->at(static_cast<std::size_t>(index.row()));
        switch (index.column()) {
        case 0:
            return ToQt(refusal.name);
        case 1:
            return ToQt(refusal.cell);
        case 2:
            return ToQt(refusal.message);
        case 3:
            return ToQt(refusal.personId);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The section is tested against the column count first, because at() would throw for a
        // number outside the array.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= columnCount()) {
            return {};
        }
        return QString::fromUtf8(kResultColumns.at(static_cast<std::size_t>(section)).caption);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    const std::vector<edit::TPersonRefusal>* refusals_ = nullptr;
};

TfrmDataCheck::TfrmDataCheck(const AppPaths& paths, TdtmSQL& dataModule, TOpenCodeStru& codeTables,
                             QWidget* parent)
    : QDialog(parent), paths_(paths), dataModule_(dataModule), codeTables_(codeTables),
      lblSummary_(new QLabel(this)), lvResult_(new QTableView(this)),
      model_(new TRefusalListModel(lvResult_)),
      btnClose_(new QPushButton(QStringLiteral("关闭"), this)) {
    setObjectName(QStringLiteral("frmDataCheck"));
    setWindowTitle(QStringLiteral("数据检查"));
    resize(900, 520);

    lblSummary_->setObjectName(QStringLiteral("lblSummary"));
    lvResult_->setObjectName(QStringLiteral("lvResult"));
    lvResult_->setModel(model_);
    lvResult_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvResult_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvResult_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvResult_->setWordWrap(false);
    lvResult_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvResult_->verticalHeader()->hide();
    lvResult_->horizontalHeader()->setSectionsClickable(false);
    lvResult_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvResult_->horizontalHeader()->setStretchLastSection(true);
    for (std::size_t column = 0; column < kResultColumns.size(); ++column) {
        lvResult_->setColumnWidth(static_cast<int>(column), kResultColumns.at(column).width);
    }
    // The filter sees the list's key presses before the table does, so Enter can open a row.
    lvResult_->installEventFilter(this);
    connect(lvResult_, &QAbstractItemView::doubleClicked, this, &TfrmDataCheck::lvResultDblClick);

    btnClose_->setObjectName(QStringLiteral("btnClose"));
    // Without this the button could become the dialog's default and be pressed by Enter.
    btnClose_->setAutoDefault(false);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary_);
    layout->addWidget(lvResult_, 1);
    layout->addLayout(buttons);

    // Gives the model its vector and the label its first text, so the window is complete before
    // any check has run.
    ShowRefusals({}, 0);
}

TfrmDataCheck::~TfrmDataCheck() = default;

// The person keys are read first, then checked in that order. Both steps may throw; the catch
// turns that into an empty list, a message and false.
bool TfrmDataCheck::CheckOrganisation(const std::string& orgCode, Subordinates subordinates,
                                      TProgressDisplay* progress) {
    // Filled only when a display was passed. Otherwise report stays an empty function and the
    // check runs without showing progress.
    std::optional<TExchangeProgressWindow> window;
    std::function<void(int, int)> report;
    if (progress != nullptr) {
        window.emplace(*progress, kCheckProgressTexts);
        report = window->Attach({}).Progress;
    }
    try {
        const std::vector<std::string> personIds =
            OrganisationPersonIds(dataModule_, orgCode, subordinates);
        edit::TRegistrationCheck check(paths_, dataModule_, codeTables_);
        // The count passed on is of all persons checked, not of those refused; the summary needs
        // both numbers.
        ShowRefusals(check.CheckPersons(personIds, report), personIds.size());
    } catch (const std::exception& error) {
        window.reset(); // the message box is the modal window now
        // Clears what an earlier check listed, so that old refusals are not taken for the result
        // of the failed one.
        ShowRefusals({}, 0);
        Prompter::Error(this, kCheckFailed, Prompter::kNoticeCaption,
                        QString::fromStdString(DescribeError(error)));
        return false;
    }
    return true;
}

void TfrmDataCheck::ShowRefusals(std::vector<edit::TPersonRefusal> refusals, std::size_t checked) {
    refusals_ = std::move(refusals);
    checked_ = checked;
    ShowList();
    // With no refusals there is no row 0 to make current.
    if (!refusals_.empty()) {
        lvResult_->setCurrentIndex(model_->index(0, 0));
    }
}

void TfrmDataCheck::ShowList() {
    model_->SetRefusals(&refusals_);
    lblSummary_->setText(SummaryText());
}

// With 120 persons checked and 3 refused it reads "共检查120人，3人的信息未通过检查，双击一行打开该人员。"; with none
// refused, the first part is followed by kNothingFound.
QString TfrmDataCheck::SummaryText() const {
    const QString checked = QStringLiteral("共检查%1人，").arg(static_cast<qulonglong>(checked_));
    if (refusals_.empty()) {
        return checked + kNothingFound;
    }
    return checked + QStringLiteral("%1人的信息未通过检查，双击一行打开该人员。")
                         .arg(static_cast<qulonglong>(refusals_.size()));
}

bool TfrmDataCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvResult_ && event->type() == QEvent::KeyPress) {
        const auto* key = dynamic_cast<QKeyEvent*>(event);
        if (key != nullptr && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (lvResult_->currentIndex().isValid()) {
                OpenRow(lvResult_->currentIndex().row());
            }
            // Enter is consumed even when no row is current, so it does not travel on to the
            // dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDataCheck::lvResultDblClick(const QModelIndex& index) {
    if (index.isValid()) {
        OpenRow(index.row());
    }
}

// The opener may have mended the person meanwhile: its row shows what the check says now.
void TfrmDataCheck::OpenRow(int row) {
    // A copy, because the entry may be replaced or erased while the key is still needed. Directly
    // connected receivers have returned when the emit ends; a queued one would run after the
    // recheck and its changes would be missed.
    const std::string personId = refusals_.at(static_cast<std::size_t>(row)).personId;
    emit OpenPersonAtCell(ToQt(personId), ToQt(refusals_.at(static_cast<std::size_t>(row)).cell));
    RecheckPerson(personId);
}

void TfrmDataCheck::RecheckPerson(const std::string& personId) {
    std::optional<edit::TPersonRefusal> refusal;
    try {
        edit::TRegistrationCheck check(paths_, dataModule_, codeTables_);
        refusal = check.Check(personId);
    } catch (const std::exception& error) {
        // Returns before the list is touched, so after a failed recheck the row stays as it was.
        Prompter::Error(this, kCheckFailed, Prompter::kNoticeCaption,
                        QString::fromStdString(DescribeError(error)));
        return;
    }
    // Searched by key and not by row number, since the receivers of the signal may have changed
    // the list. A person no longer listed is left out.
    const auto listed = std::find_if(
        refusals_.begin(), refusals_.end(),
        [&personId](const edit::TPersonRefusal& each) { return each.personId == personId; });
    if (listed == refusals_.end()) {
        return;
    }
    // Worked out before the erase, which makes the iterator invalid.
    const auto row = static_cast<int>(listed - refusals_.begin());
    if (refusal) {
        *listed = std::move(*refusal);
    } else {
        refusals_.erase(listed);
    }
    // The summary's number of refused persons follows the list, while the number checked stays
    // that of the whole run.
    ShowList();
    // With rows 0 to 2, erasing row 1 makes the former row 2 current as row 1. Erasing row 2
    // leaves no row at that place, and none is chosen.
    if (row < static_cast<int>(refusals_.size())) {
        lvResult_->setCurrentIndex(model_->index(row, 0));
    }
}

} // namespace osmir::ui
