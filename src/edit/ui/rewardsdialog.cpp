// The rewards and punishments dialog.
#include "edit/ui/rewardsdialog.h"

#include "base/ui/coretext.h"
#include "base/ui/formbutton.h"
#include "base/ui/prompter.h"
#include "edit/ui/guardedaction.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/setcodes.h"
#include "model/ui/buttonedit.h"
#include "model/ui/codetreedialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace osmir::ui {

namespace {

// Edits a person's rewards and punishments as a free description and as a list of entries. Each
// change of the description goes straight to the field, while the entries live in TRewardEntries,
// which holds the selection and the picked codes; the dialog carries texts between it and the
// eight boxes. Prepare must run before the entries are used, as it sets stru_ and creates
// entries_. After a save or a deletion the list is rebuilt and its selection taken from entries_
// again.
constexpr std::array<int, 8> kColumnWidths = {80, 100, 100, 100, 100, 80, 80, 80};
constexpr int kDateLength = 8;

// A missing set means wrong field definitions, not missing data, so it throws and callers can use
// the reference unchecked.
TCommonStru& DocumentSet(std::string_view code) {
    TCommonStru* set = CurrentPsnStru().FindSet(code);
    if (set == nullptr) {
        throw std::logic_error("the field definitions hold no set " + std::string(code));
    }
    return *set;
}

// The picker used by default. Nothing picked comes back as nullopt, which keeps it apart from a
// picked code.
std::optional<TCodePick> PickWithForm(QWidget* parent, std::string_view table,
                                      std::string_view code) {
    TfrmCodeTree form(parent);
    if (!form.ShowPicker(table, code)) {
        return std::nullopt;
    }
    return form.Selection();
}

bool IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

TfrmJCQK::TfrmJCQK(QWidget* parent)
    : QDialog(parent), lblName_(new QLabel(this)), RzMemo1_(new QPlainTextEdit(this)),
      RzListView1_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("frmJCQK"));
    setWindowTitle(QStringLiteral("奖惩信息"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // PickCode reaches the form only through this member, so another picker with the same
    // arguments can stand in for it.
    picker_ = [this](std::string_view table, std::string_view code) {
        return PickWithForm(this, table, code);
    };

    lblName_->setObjectName(QStringLiteral("lblName"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("姓名： "), this));
    nameRow->addWidget(lblName_, 1);

    auto* description = new QGroupBox(QStringLiteral("文字描述："), this);
    RzMemo1_->setObjectName(QStringLiteral("RzMemo1"));
    (new QVBoxLayout(description))->addWidget(RzMemo1_);

    auto* entries = new QGroupBox(QStringLiteral("奖惩情况："), this);
    RzListView1_->setObjectName(QStringLiteral("RzListView1"));
    RzListView1_->setRootIsDecorated(false);
    RzListView1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    RzListView1_->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headers;
    for (const std::string_view column : edit::kRewardColumns) {
        headers << ToQt(column);
    }
    RzListView1_->setHeaderLabels(headers);
    for (std::size_t column = 0; column < kColumnWidths.size(); ++column) {
        RzListView1_->setColumnWidth(static_cast<int>(column), kColumnWidths[column]);
    }
    auto* boxGrid = new QGridLayout;
    const auto addBox = [&](const char* name, const QString& label, int row, int column) {
        auto* box = new TButtonEdit(entries);
        box->setObjectName(QLatin1String(name));
        box->SetButtonVisible(false);
        boxGrid->addWidget(new QLabel(label, entries), row, column * 2);
        boxGrid->addWidget(box, row, column * 2 + 1);
        return box;
    };
    rzdm_ = addBox("rzdm", QStringLiteral("★奖惩代码"), 0, 0);
    rzmc_ = addBox("rzmc", QStringLiteral("★奖惩名称"), 0, 1);
    rzxz_ = addBox("rzxz", QStringLiteral("批准机关性质"), 1, 0);
    rzjg_ = addBox("rzjg", QStringLiteral("批准机关"), 1, 1);
    rzjb_ = addBox("rzjb", QStringLiteral("批准机关级别"), 2, 0);
    rzks_ = addBox("rzks", QStringLiteral("批准时间"), 2, 1);
    rzcc_ = addBox("rzcc", QStringLiteral("受奖惩时职务层次"), 3, 0);
    rzcx_ = addBox("rzcx", QStringLiteral("撤销时间"), 3, 1);
    for (TButtonEdit* picked : {rzdm_, rzxz_, rzjb_, rzcc_}) {
        // These boxes show captions while the codes are kept in entries_; typed text would part
        // the two.
        picked->setReadOnly(true);
        picked->SetButtonVisible(true);
        picked->installEventFilter(this);
        connect(picked, &TButtonEdit::ButtonClicked, this, [this, picked] {
            // Dereferencing relies on CodeOfBox knowing each box of this loop; a box added here
            // needs its case there.
            GuardedAction(this, [this, picked] { PickCode(*CodeOfBox(picked)); });
        });
    }
    for (TButtonEdit* digits : {rzmc_, rzks_, rzcx_}) {
        digits->installEventFilter(this);
        // textEdited reports typing but not setText, so filling the boxes from an entry does not
        // mark it as modified. entries_ is null until Prepare has run.
        connect(digits, &QLineEdit::textEdited, this, [this] {
            if (entries_ != nullptr) {
                entries_->SetModified();
            }
        });
    }
    rzks_->setMaxLength(kDateLength);
    rzcx_->setMaxLength(kDateLength);
    auto* entriesLayout = new QVBoxLayout(entries);
    entriesLayout->addWidget(RzListView1_, 1);
    entriesLayout->addLayout(boxGrid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto addButton = [&](const char* name, const QString& caption,
                               void (TfrmJCQK::*handler)()) {
        QPushButton* button = NewFormButton(this, QLatin1String(name), caption);
        buttons->addWidget(button);
        // The guard is put around the handler here, so each button made by addButton gets it.
        connect(button, &QPushButton::clicked, this,
                [this, handler] { GuardedAction(this, [this, handler] { (this->*handler)(); }); });
        return button;
    };
    addButton("rzadd", QStringLiteral("增加(&N)"), &TfrmJCQK::rzaddClick);
    rzsave_ = addButton("rzsave", QStringLiteral("保存(&S)"), &TfrmJCQK::rzsaveClick);
    addButton("rzdel", QStringLiteral("删除(&D)"), &TfrmJCQK::rzdelClick);
    addButton("RzButton4", QStringLiteral("追加当前条(&U)"), &TfrmJCQK::RzButton4Click);
    addButton("RzButton3", QStringLiteral("全部替换(&R)"), &TfrmJCQK::RzButton3Click);
    addButton("rzbtnCancel", QStringLiteral("关闭(&Q)"), &TfrmJCQK::rzbtnCancelClick);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(description);
    layout->addWidget(entries, 1);
    layout->addLayout(buttons);

    // textChanged also follows setPlainText, so the handlers that only fill the memo still get
    // their text into the field.
    connect(RzMemo1_, &QPlainTextEdit::textChanged, this,
            [this] { GuardedAction(this, [this] { MemoChanged(); }); });
    connect(RzListView1_, &QTreeWidget::itemSelectionChanged, this,
            [this] { GuardedAction(this, [this] { ListClick(); }); });
}

TfrmJCQK::~TfrmJCQK() = default;

bool TfrmJCQK::Execute(TFieldInfo& field) {
    Prepare(field);
    exec();
    // The result of exec says nothing, as closing through the button ends in reject; the field was
    // already written along the way.
    return true;
}

void TfrmJCQK::Prepare(TFieldInfo& field) {
    // With no field set, a throw from DocumentSet below cannot leave the memo writing to the field
    // of an earlier call.
    field_ = nullptr;
    const TCommonStru& persons = DocumentSet(kBaseRecordSet);
    lblName_->setText(ToQt(persons.FieldByName("A0101").GetValue()));
    stru_ = &DocumentSet(kRewardsSet);
    entries_ =
        std::make_unique<edit::TRewardEntries>(*stru_, persons.FieldByName(kPersonKey).GetValue());
    ShowLines();
    // Set before the memo is filled, so that the filling itself passes through MemoChanged.
    field_ = &field;
    RzMemo1_->setPlainText(ToQt(field.GetValue()));
}

void TfrmJCQK::MemoChanged() {
    if (field_ != nullptr) {
        field_->SetValue(ToCore(RzMemo1_->toPlainText()));
        field_->ShowInControl();
    }
}

void TfrmJCQK::ShowLines() {
    // clear would otherwise report a changed selection, and ListClick would pass that to entries_
    // in the middle of the rebuild.
    const QSignalBlocker quiet(RzListView1_);
    RzListView1_->clear();
    for (const edit::TRewardLine& line : entries_->Lines()) {
        QStringList columns;
        for (const std::string& column : line) {
            columns << ToQt(column);
        }
        RzListView1_->addTopLevelItem(new QTreeWidgetItem(columns));
    }
    SelectQuietly(entries_->Selected());
}

void TfrmJCQK::SelectQuietly(std::optional<int> line) {
    // Blockers nest: when called from ShowLines, this one restores the blocked state and the
    // signals stay off until ShowLines ends.
    const QSignalBlocker quiet(RzListView1_);
    RzListView1_->clearSelection();
    if (line) {
        // The line must be a row of the list as it stands, since topLevelItem gives null for any
        // other; ShowLines therefore rebuilds the rows before it selects.
        QTreeWidgetItem* item = RzListView1_->topLevelItem(*line);
        RzListView1_->setCurrentItem(item);
        item->setSelected(true);
    }
}

void TfrmJCQK::ListClick() {
    const QList<QTreeWidgetItem*> selected = RzListView1_->selectedItems();
    std::optional<int> line;
    if (!selected.isEmpty()) {
        // The row number serves as the line number because ShowLines adds the rows in the order of
        // Lines.
        line = RzListView1_->indexOfTopLevelItem(selected.front());
    }
    if (const auto boxes = entries_->Click(line)) {
        ShowBoxes(*boxes);
        rzsave_->setEnabled(true);
    }
    // entries_ has the last word: if it did not follow the click, the highlight goes back to the
    // line it still holds.
    SelectQuietly(entries_->Selected());
}

void TfrmJCQK::ShowBoxes(const edit::TRewardBoxes& boxes) {
    rzdm_->setText(ToQt(boxes.item));
    rzmc_->setText(ToQt(boxes.name));
    rzjb_->setText(ToQt(boxes.level));
    rzcc_->setText(ToQt(boxes.postLevel));
    rzxz_->setText(ToQt(boxes.nature));
    rzjg_->setText(ToQt(boxes.authority));
    rzks_->setText(ToQt(boxes.approved));
    rzcx_->setText(ToQt(boxes.revoked));
}

edit::TRewardBoxes TfrmJCQK::Boxes() const {
    // The values are matched by position, so their order must be that of the members of
    // TRewardBoxes. For the four code boxes these are captions, not codes.
    return {ToCore(rzdm_->text()), ToCore(rzmc_->text()), ToCore(rzjb_->text()),
            ToCore(rzcc_->text()), ToCore(rzxz_->text()), ToCore(rzjg_->text()),
            ToCore(rzks_->text()), ToCore(rzcx_->text())};
}

std::optional<edit::RewardCode> TfrmJCQK::CodeOfBox(const QObject* box) const {
    if (box == rzdm_) {
        return edit::RewardCode::Item;
    }
    if (box == rzjb_) {
        return edit::RewardCode::Level;
    }
    if (box == rzcc_) {
        return edit::RewardCode::PostLevel;
    }
    if (box == rzxz_) {
        return edit::RewardCode::Nature;
    }
    return std::nullopt;
}

void TfrmJCQK::PickCode(edit::RewardCode which) {
    // Indexed by the value of RewardCode, as kRewardCodeFields is, so the order must follow the
    // enumeration and agree with CodeOfBox. A value past the end makes at throw.
    const std::array<TButtonEdit*, 4> boxes = {rzdm_, rzjb_, rzcc_, rzxz_};
    TButtonEdit& box = *boxes.at(static_cast<std::size_t>(which));
    const std::string_view field = edit::kRewardCodeFields.at(static_cast<std::size_t>(which));
    const std::optional<TCodePick> pick =
        picker_(stru_->FieldByName(field).GetCodeTable(), entries_->Code(which));
    if (pick) {
        box.setText(ToQt(pick->Caption));
        entries_->Pick(which, pick->Code);
    } else {
        // A cancelled pick is reported to entries_ as well, while the box keeps its caption.
        entries_->Pick(which, std::nullopt);
    }
    // The name follows the picked reward.
    if (which == edit::RewardCode::Item) {
        rzmc_->setText(rzdm_->text());
    }
}

bool TfrmJCQK::eventFilter(QObject* watched, QEvent* event) {
    const bool digitsOnly = watched == rzmc_ || watched == rzks_ || watched == rzcx_;
    // The type test is needed because key releases are QKeyEvents too; without it, letting go of
    // Enter would open the picker a second time.
    if (const auto* key = dynamic_cast<const QKeyEvent*>(event);
        key != nullptr && event->type() == QEvent::KeyPress) {
        if (const auto which = CodeOfBox(watched); which && IsEnter(*key)) {
            GuardedAction(this, [this, which] { PickCode(*which); });
            // Consumed here, so Enter does not go on to press the dialog's default button.
            return true;
        }
        if (digitsOnly) {
            // True drops the key: Backspace passes, and any other key passes only if
            // IsDigitEntryKey accepts its text.
            return key->key() != Qt::Key_Backspace && !edit::IsDigitEntryKey(ToCore(key->text()));
        }
    }
    if (const auto* input = dynamic_cast<const QInputMethodEvent*>(event);
        input != nullptr && digitsOnly) {
        // Text composed in an input method arrives in this event without a matching key press, so
        // it needs the same test.
        return !edit::IsDigitEntryKey(ToCore(input->commitString()));
    }
    return QDialog::eventFilter(watched, event);
}

TButtonEdit& TfrmJCQK::BoxOf(edit::RewardBox box) const {
    switch (box) {
    case edit::RewardBox::Item:
        return *rzdm_;
    case edit::RewardBox::Name:
        return *rzmc_;
    case edit::RewardBox::Approved:
        return *rzks_;
    case edit::RewardBox::Revoked:
        return *rzcx_;
    }
    // Reached only by a value outside the four cases.
    throw std::logic_error("no such box");
}

void TfrmJCQK::rzaddClick() {
    entries_->Add();
    // The list is left as it is and merely loses its highlight; the quiet variant keeps ListClick
    // from running and refilling the boxes.
    SelectQuietly(std::nullopt);
    ShowBoxes({});
    rzdm_->setFocus();
}

void TfrmJCQK::rzsaveClick() {
    const edit::TRewardBoxes boxes = Boxes();
    // Checked before Save, so a refused entry changes nothing in entries_; the focus goes to the
    // box at fault.
    if (const auto refusal = edit::TRewardEntries::Check(boxes)) {
        Prompter::Information(this, ToQt(refusal->message));
        TButtonEdit& box = BoxOf(refusal->box);
        box.setFocus();
        if (refusal->selectsText) {
            box.selectAll();
        }
        return;
    }
    const std::optional<edit::TRewardBoxes> shown = entries_->Save(boxes);
    // Rebuilding does not touch the boxes, since its selection is quiet; they change only if Save
    // handed back an entry to show.
    ShowLines();
    if (shown) {
        ShowBoxes(*shown);
    }
}

void TfrmJCQK::rzdelClick() {
    std::optional<edit::TRewardBoxes> shown;
    // Delete answers false when it had nothing to delete, and otherwise may fill shown with the
    // entry to display next.
    if (!entries_->Delete(shown)) {
        Prompter::Information(this, QStringLiteral("请选择数据！"));
        return;
    }
    ShowLines();
    if (shown) {
        ShowBoxes(*shown);
    }
}

void TfrmJCQK::RzButton4Click() {
    const std::optional<int> line = entries_->Selected();
    if (!line) {
        Prompter::Information(this, QStringLiteral("请选择一条数据！"));
        return;
    }
    // Setting the memo is enough: its change signal writes the field.
    RzMemo1_->setPlainText(ToQt(entries_->AppendSentence(ToCore(RzMemo1_->toPlainText()), *line)));
}

void TfrmJCQK::RzButton3Click() {
    // Asked first because DescribeAll replaces the whole text, including what was typed by hand.
    if (!Prompter::Question(this,
                            QStringLiteral("此操作将完全覆盖原有的奖惩情况描述！是否继续？"))) {
        return;
    }
    RzMemo1_->setPlainText(ToQt(entries_->DescribeAll()));
}

void TfrmJCQK::rzbtnCancelClick() {
    // Without Prepare there are no entries to describe or save, so the dialog just closes.
    if (entries_ == nullptr) {
        QDialog::reject();
        return;
    }
    // An empty description is composed from the entries before closing, and MemoChanged writes it
    // to the field.
    if (RzMemo1_->toPlainText().isEmpty()) {
        RzMemo1_->setPlainText(ToQt(entries_->DescribeAll()));
    }
    if (entries_->AsksBeforeClosing()) {
        if (Prompter::Question(this, QStringLiteral("数据已经改变，是否保存？"))) {
            rzsaveClick();
            // After a yes the dialog stays open, whether the entry was saved or refused, so a
            // refused one can be corrected.
            return;
        }
        stru_->CancelChanges();
    }
    // The base class is named on purpose: a plain reject would call the override below, which
    // leads back here without end.
    QDialog::reject();
}

// Escape and the window's close button arrive here, so they go through the same steps as the close
// button of the form.
void TfrmJCQK::reject() {
    GuardedAction(this, [this] { rzbtnCancelClick(); });
}

} // namespace osmir::ui
