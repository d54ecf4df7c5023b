// The professional title dialog.
#include "edit/ui/titledialog.h"

#include "base/ui/coretext.h"
#include "base/ui/formbutton.h"
#include "base/ui/prompter.h"
#include "edit/qualificationentry.h"
#include "edit/ui/guardedaction.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/setcodes.h"
#include "model/ui/buttonedit.h"
#include "model/ui/editlink.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace osmir::ui {

namespace {

// Runs a modal dialog that lists a person's qualification rows in a table and edits the current
// one in the boxes below. Execute brackets the modal loop with Prepare, which binds the dialog to
// the document's set and creates the entry object, and Finish, which writes the title back and
// drops both. In between, the entry object decides what a button press means, while the table and
// boxes only mirror its state. Code that moves the table's selection does so with signals blocked,
// and calls LineClick itself where the entry must follow.
constexpr int kWidth = 712;
constexpr int kHeight = 526;
// Indexed in step with edit::kQualificationColumns in the constructor, so it needs at least as
// many widths as there are columns there.
constexpr std::array<int, 5> kColumnWidths = {124, 151, 99, 86, 206};

// A missing set throws instead of giving null, so callers can use the reference without a check.
TCommonStru& DocumentSet(std::string_view code) {
    TCommonStru* set = CurrentPsnStru().FindSet(code);
    if (set == nullptr) {
        throw std::logic_error("the field definitions hold no set " + std::string(code));
    }
    return *set;
}

// A labelled box in the next row of the grid.
TButtonEdit* AddBox(QGridLayout& grid, QWidget& panel, const char* name, const QString& label) {
    // With two boxes placed the grid holds four items, so the third box goes to row 2. Adding
    // anything else to the grid would upset this count.
    const int row = grid.count() / 2; // a label and a box a row
    auto* box = new TButtonEdit(&panel);
    box->setObjectName(QLatin1String(name));
    grid.addWidget(new QLabel(label, &panel), row, 0);
    grid.addWidget(box, row, 1);
    return box;
}

} // namespace

TfrmMajor::TfrmMajor(QWidget* parent)
    : QDialog(parent), pnlCenter_(new QWidget(this)), rzstrngrd1_(new QTableWidget(this)),
      btnAdd_(NewFormButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加(&N)"))),
      btnSave_(NewFormButton(this, QStringLiteral("btnSave"), QStringLiteral("保存(&S)"))),
      btnDelete_(NewFormButton(this, QStringLiteral("btnDelete"), QStringLiteral("删除(&D)"))),
      btnClose_(NewFormButton(this, QStringLiteral("btnClose"), QStringLiteral("关闭(&Q)"))) {
    setObjectName(QStringLiteral("frmMajor"));
    setWindowTitle(QStringLiteral("专业技术职务"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(kWidth, kHeight);

    rzstrngrd1_->setObjectName(QStringLiteral("rzstrngrd1"));
    rzstrngrd1_->setColumnCount(static_cast<int>(edit::kQualificationColumns.size()));
    QStringList headers;
    for (std::size_t column = 0; column < edit::kQualificationColumns.size(); ++column) {
        headers << ToQt(edit::kQualificationColumns[column]);
        rzstrngrd1_->setColumnWidth(static_cast<int>(column), kColumnWidths[column]);
    }
    rzstrngrd1_->setHorizontalHeaderLabels(headers);
    rzstrngrd1_->verticalHeader()->hide();
    rzstrngrd1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rzstrngrd1_->setSelectionMode(QAbstractItemView::SingleSelection);
    rzstrngrd1_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    pnlCenter_->setObjectName(QStringLiteral("pnlCenter"));
    auto* boxes = new QGridLayout(pnlCenter_);
    qualification_ = AddBox(*boxes, *pnlCenter_, "btn_A0601", QStringLiteral("★专 业 技 术 资 格"));
    qualificationName_ =
        AddBox(*boxes, *pnlCenter_, "btn_A0602", QStringLiteral("专业技术资格（汉字）"));
    obtained_ = AddBox(*boxes, *pnlCenter_, "btn_A0604", QStringLiteral("获得资格日期"));
    AddBox(*boxes, *pnlCenter_, "btn_A0607", QStringLiteral("获得资格途径"));
    AddBox(*boxes, *pnlCenter_, "btn_A0611", QStringLiteral("评委会或考试名称"));
    boxes->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {btnAdd_, btnSave_, btnDelete_, btnClose_}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rzstrngrd1_, 1);
    layout->addWidget(pnlCenter_);
    layout->addLayout(buttons);

    // Runs once all five boxes stand in the panel; the destructor undoes it.
    TEditLink::BindControls(*pnlCenter_);

    // Typing a qualification fills in its name box too. textChanged also fires when code sets the
    // text, so ShowCurrentRow turns the copying off while it loads a row, or a stored name could
    // be overwritten.
    connect(qualification_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (copiesQualification_) {
            qualificationName_->setText(text);
        }
    });
    const auto clicked = [this](int row) { GuardedAction(this, [this, row] { LineClick(row); }); };
    // Both signals are needed: a click on the cell that is already current raises only
    // cellClicked, and a move by keyboard raises only currentCellChanged.
    connect(rzstrngrd1_, &QTableWidget::cellClicked, this,
            [clicked](int row, int) { clicked(row); });
    connect(rzstrngrd1_, &QTableWidget::currentCellChanged, this,
            [clicked](int row, int, int, int) {
                // The row is -1 when the table is left without a current cell.
                if (row >= 0) {
                    clicked(row);
                }
            });
    connect(btnAdd_, &QPushButton::clicked, this,
            [this] { GuardedAction(this, [this] { btnAddClick(); }); });
    connect(btnSave_, &QPushButton::clicked, this,
            [this] { GuardedAction(this, [this] { btnSaveClick(); }); });
    connect(btnDelete_, &QPushButton::clicked, this,
            [this] { GuardedAction(this, [this] { btnDeleteClick(); }); });
    connect(btnClose_, &QPushButton::clicked, this,
            [this] { GuardedAction(this, [this] { btnCloseClick(); }); });
}

// The body runs before Qt deletes the child widgets, so the panel and its boxes still exist when
// they are unbound.
TfrmMajor::~TfrmMajor() {
    TEditLink::UnbindControls(*pnlCenter_);
}

// The result is true however the dialog was closed, and the field passed in is not used: Finish
// looks up the one it writes by name.
bool TfrmMajor::Execute(TFieldInfo& /*field*/) {
    Prepare();
    exec();
    Finish();
    return true;
}

void TfrmMajor::Prepare() {
    stru_ = &DocumentSet(kQualificationsSet);
    entry_ = std::make_unique<edit::TQualificationEntry>(
        *stru_, DocumentSet(kBaseRecordSet).FieldByName(kPersonKey).GetValue());
    LoadList();
}

// Does nothing unless Prepare has set stru_. The title is taken from the set before its pending
// changes are cancelled, and the entry built on the set is released before the pointer is cleared.
void TfrmMajor::Finish() {
    if (stru_ == nullptr) {
        return;
    }
    TFieldInfo& title = DocumentSet(kBaseRecordSet).FieldByName("A0196");
    title.SetValue(edit::LatestQualification(*stru_));
    title.ShowInControl();
    stru_->CancelChanges();
    entry_.reset();
    stru_ = nullptr;
}

void TfrmMajor::LoadList() {
    // Read before loading, because the load itself may leave a new row pending; only that change
    // from not pending to pending empties the boxes below.
    const bool wasPending = entry_->NewRowPending();
    const std::vector<edit::TQualificationLine> lines = entry_->LoadList();
    {
        // Without the block, refilling the table could raise currentCellChanged and send LineClick
        // to the entry halfway through.
        const QSignalBlocker quiet(rzstrngrd1_);
        rzstrngrd1_->setRowCount(0);
        rzstrngrd1_->setRowCount(static_cast<int>(lines.size()));
        for (std::size_t line = 0; line < lines.size(); ++line) {
            for (std::size_t column = 0; column < lines[line].size(); ++column) {
                rzstrngrd1_->setItem(static_cast<int>(line), static_cast<int>(column),
                                     new QTableWidgetItem(ToQt(lines[line][column])));
            }
        }
    }
    if (!wasPending && entry_->NewRowPending()) {
        EmptyBoxes();
    }
    SelectLineQuietly(0);
    ShowCurrentRow();
}

// Moves only the highlight. The entry hears nothing, so a caller that needs it on this line must
// also call LineClick.
void TfrmMajor::SelectLineQuietly(int line) {
    const QSignalBlocker quiet(rzstrngrd1_);
    rzstrngrd1_->setCurrentCell(line, 0);
    rzstrngrd1_->selectRow(line);
}

void TfrmMajor::ShowCurrentRow() {
    copiesQualification_ = false;
    stru_->WriteToControls();
    copiesQualification_ = true;
}

// The entry exists only between Prepare and Finish; outside that span a click is ignored.
void TfrmMajor::LineClick(int line) {
    if (entry_ == nullptr) {
        return;
    }
    entry_->SelectLine(line);
    ShowCurrentRow();
}

void TfrmMajor::EmptyBoxes() {
    for (auto* box : pnlCenter_->findChildren<TButtonEdit*>()) {
        box->clear();
    }
}

void TfrmMajor::btnAddClick() {
    switch (entry_->Add()) {
    case edit::TQualificationEntry::AddResult::Refused:
        Prompter::Information(this, QStringLiteral("请先保存，再新增！"));
        return;
    case edit::TQualificationEntry::AddResult::AddedWithNewLine: {
        // The new line goes at the end: with three lines, the index is 3 and the table grows to
        // four.
        const int line = rzstrngrd1_->rowCount();
        {
            const QSignalBlocker quiet(rzstrngrd1_);
            rzstrngrd1_->setRowCount(line + 1);
        }
        SelectLineQuietly(line);
        break;
    }
    case edit::TQualificationEntry::AddResult::Added:
        break;
    }
    // Reached for both kinds of successful add; a refused one has returned above with the boxes
    // untouched.
    EmptyBoxes();
}

void TfrmMajor::btnSaveClick() {
    // The check reads the texts in the boxes, and a refusal names the box at fault by its object
    // name, which is how the focus finds it.
    if (const auto refusal = edit::TQualificationEntry::Check(ToCore(qualification_->text()),
                                                              ToCore(obtained_->text()))) {
        Prompter::Information(this, ToQt(refusal->message), Prompter::kInputErrorCaption);
        if (auto* box = pnlCenter_->findChild<TButtonEdit*>(ToQt(refusal->control))) {
            box->setFocus();
        }
        return;
    }
    const int saved = entry_->Save();
    LoadList();
    // LoadList has put the highlight back on the first line, so the saved one is selected again,
    // and LineClick then brings the entry and the boxes to it.
    SelectLineQuietly(saved);
    LineClick(saved);
}

void TfrmMajor::btnDeleteClick() {
    // When only the boxes were emptied the table stays as it is; otherwise the list is loaded
    // again and its first line highlighted.
    if (entry_->Delete() == edit::TQualificationEntry::DeleteResult::BoxesEmptied) {
        EmptyBoxes();
        return;
    }
    LoadList();
}

void TfrmMajor::btnCloseClick() {
    if (entry_ == nullptr || !entry_->ChangedSinceSaved()) {
        // The base class's reject is named explicitly, since the override below calls this method
        // and would recurse without end.
        QDialog::reject();
        return;
    }
    if (Prompter::Question(this, QStringLiteral("数据已经改变，是否保存？"))) {
        // Answering yes saves and leaves the dialog open, so a refusal's message and focus stay in
        // view.
        btnSaveClick();
        return;
    }
    stru_->CancelChanges();
    QDialog::reject();
}

// Qt calls this for Escape and the window's close button, so those ask about unsaved changes just
// as the close button of the form does.
void TfrmMajor::reject() {
    GuardedAction(this, [this] { btnCloseClick(); });
}

} // namespace osmir::ui
