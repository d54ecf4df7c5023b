// The posts dialog.
#include "edit/ui/frmduty.h"

#include "base/ui/coretext.h"
#include "base/ui/formbutton.h"
#include "base/ui/prompter.h"
#include "edit/ui/digitkeys.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "model/ui/buttonedit.h"
#include "model/ui/editlink.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace osmir::ui {

namespace {

// Shows the posts of the current document as a list with boxes for the selected post, and adds,
// saves and deletes posts through editing_. Prepare has to run first: it creates editing_, and
// LoadList then fills the list and shows the first row. A line of the list has the same number as
// its row in the posts set, and SelectLine moves both together. Saving and deleting reload the
// list and compose the duty text again; Finish hands that text to editing_ at the end.
const QString kCaption = QStringLiteral("工作单位及职务");
const QString kCurrentBox = QStringLiteral("btn_A0215B");

struct TListColumn {
    const char16_t* header;
    int width;
};

// The order matches the cells FillLine writes: unit, post, state.
constexpr std::array<TListColumn, 3> kListColumns = {{
    {u"内设机构", 150},
    {u"职务名称", 387},
    {u"任职状态", 102},
}};

// Turns a missing set into an exception, so the caller gets a reference it need not test.
TCommonStru& PostsSet() {
    TCommonStru* posts = CurrentPsnStru().FindSet(kPostsSet);
    if (posts == nullptr) {
        throw std::logic_error("the package document has no posts set");
    }
    return *posts;
}

} // namespace

// Builds the controls, then connects them, and binds the boxes last, when the panel already holds
// them under their object names. The radio buttons and check boxes start without a parent and get
// pnlMain_ when their row joins its layout. Sharing that parent is what makes rb1_ and rb2_
// exclude each other.
TfrmDuty::TfrmDuty(QWidget* parent)
    : QDialog(parent), pnlMain_(new QWidget(this)), btnDutyName_(new TButtonEdit(pnlMain_)),
      rzstrngrd1_(new QTableWidget(pnlMain_)), rb1_(new QRadioButton(QStringLiteral("在任"))),
      rb2_(new QRadioButton(QStringLiteral("已免"))),
      chkA0251D_(new QCheckBox(QStringLiteral("破格提拔"))),
      chkA0201D_(new QCheckBox(QStringLiteral("班子成员"))),
      removalControls_(new QWidget(pnlMain_)) {
    setObjectName(QStringLiteral("frmDuty"));
    setWindowTitle(kCaption);
    setFixedSize(kClientWidth, kClientHeight);
    pnlMain_->setObjectName(QStringLiteral("pnlMain"));

    btnDutyName_->setObjectName(QStringLiteral("btn_DutyName"));
    // This box shows a composed text, so it has no button and takes neither typing nor focus.
    btnDutyName_->SetButtonVisible(false);
    btnDutyName_->setReadOnly(true);
    btnDutyName_->setFocusPolicy(Qt::NoFocus);
    auto* dutyRow = new QHBoxLayout;
    dutyRow->addWidget(new QLabel(kCaption, pnlMain_));
    dutyRow->addWidget(btnDutyName_, 1);

    rzstrngrd1_->setObjectName(QStringLiteral("rzstrngrd1"));
    rzstrngrd1_->setColumnCount(static_cast<int>(kListColumns.size()));
    for (int column = 0; column < static_cast<int>(kListColumns.size()); ++column) {
        const TListColumn& entry = kListColumns.at(static_cast<std::size_t>(column));
        rzstrngrd1_->setHorizontalHeaderItem(
            column, new QTableWidgetItem(QString::fromUtf16(entry.header)));
        rzstrngrd1_->setColumnWidth(column, entry.width);
    }
    rzstrngrd1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rzstrngrd1_->setSelectionMode(QAbstractItemView::SingleSelection);
    rzstrngrd1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rzstrngrd1_->verticalHeader()->hide();
    rzstrngrd1_->setFixedHeight(150);

    rb1_->setObjectName(QStringLiteral("rb1"));
    rb2_->setObjectName(QStringLiteral("rb2"));
    chkA0251D_->setObjectName(QStringLiteral("chk_A0251D"));
    chkA0201D_->setObjectName(QStringLiteral("chk_A0201D"));
    auto* marks = new QHBoxLayout;
    marks->addWidget(rb1_);
    marks->addWidget(rb2_);
    marks->addSpacing(24);
    marks->addWidget(chkA0251D_);
    marks->addWidget(chkA0201D_);
    marks->addStretch(1);

    auto* grid = new QGridLayout;
    AddBox(*grid, 0, 0, QStringLiteral("btn_A0222"), QStringLiteral("★工作岗位类别"));
    AddBox(*grid, 0, 1, QStringLiteral("btn_A0201A"), QStringLiteral("内设机构"));
    AddBox(*grid, 1, 0, QStringLiteral("btn_A0215B"), QStringLiteral("职务名称"));
    AddBox(*grid, 1, 1, QStringLiteral("btn_A0215A"), QStringLiteral("★ 职务名称（汉字）"));
    AddBox(*grid, 2, 0, QStringLiteral("btn_A0251"), QStringLiteral("职动类型"));
    AddBox(*grid, 2, 1, QStringLiteral("btn_A0248"), QStringLiteral("选拔任用方式"));
    AddBox(*grid, 3, 0, QStringLiteral("btn_A0243"), QStringLiteral("任职时间"));
    AddBox(*grid, 3, 1, QStringLiteral("btn_A0245"), QStringLiteral("任职文号"));
    AddBox(*grid, 4, 0, QStringLiteral("btn_A0221"), QStringLiteral("职务层次"));
    AddBox(*grid, 4, 1, QStringLiteral("btn_A0288"), ToQt(edit::TPostsEditing::kLevelDateLabel));
    // AddBox puts the caption of pair 1 in grid column 2, so this is the caption of btn_A0288. It
    // is kept because its text changes with the box btn_A0221.
    lbl10_ = qobject_cast<QLabel*>(grid->itemAtPosition(4, 2)->widget());
    lbl10_->setObjectName(QStringLiteral("lbl10"));
    AddBox(*grid, 5, 0, QStringLiteral("btn_A0219"), QStringLiteral("职务类别"));
    AddBox(*grid, 5, 1, QStringLiteral("btn_A0229"), QStringLiteral("主管工作"));
    AddBox(*grid, 6, 0, QStringLiteral("btn_A0201DA"), QStringLiteral("成员类别"));
    AddBox(*grid, 6, 1, QStringLiteral("btn_A0223"), QStringLiteral("职务排序号"));

    removalControls_->setObjectName(QStringLiteral("pnlRemoval"));
    // This layout has its parent from the start, so AddBox creates these boxes inside
    // removalControls_ and they are shown and hidden with it.
    auto* removal = new QGridLayout(removalControls_);
    removal->setContentsMargins(0, 0, 0, 0);
    AddBox(*removal, 0, 0, QStringLiteral("btn_A0271"), QStringLiteral("免职类型"));
    AddBox(*removal, 0, 1, QStringLiteral("btn_A0265"), QStringLiteral("免职时间"));
    AddBox(*removal, 1, 0, QStringLiteral("btn_A0267"), QStringLiteral("免职文号"));
    AddBox(*removal, 1, 1, QStringLiteral("btn_A0291"), QStringLiteral("交流原因"));
    AddBox(*removal, 2, 0, QStringLiteral("btn_A0292"), QStringLiteral("交流方式"));
    AddBox(*removal, 2, 1, QStringLiteral("btn_A0293"), QStringLiteral("交流去向"));
    for (QGridLayout* layout : {grid, removal}) {
        layout->setColumnStretch(1, 1);
        layout->setColumnStretch(3, 1);
        layout->setColumnMinimumWidth(0, 110);
        layout->setColumnMinimumWidth(2, 110);
    }

    auto* content = new QVBoxLayout(pnlMain_);
    content->addLayout(dutyRow);
    content->addWidget(rzstrngrd1_);
    content->addLayout(marks);
    content->addLayout(grid);
    content->addWidget(removalControls_);
    content->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* add = NewFormButton(this, QStringLiteral("rzbtnAdd"), QStringLiteral("增加(&N)"));
    QPushButton* ok = NewFormButton(this, QStringLiteral("rzbtnOK"), QStringLiteral("保存(&S)"));
    QPushButton* del = NewFormButton(this, QStringLiteral("rzbtnDel"), QStringLiteral("删除(&D)"));
    QPushButton* cancel =
        NewFormButton(this, QStringLiteral("rzbtnCancel"), QStringLiteral("关闭(&Q)"));
    // Keeps Enter in a box from pressing one of these buttons.
    for (QPushButton* button : {add, ok, del, cancel}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlMain_, 1);
    layout->addLayout(buttons);

    TDigitKeys::Install(*Box("btn_A0223"), TDigitKeys::TEnter::Passed);
    for (const std::string_view date : {"btn_A0243", "btn_A0288", "btn_A0265"}) {
        TDigitKeys::Install(*Box(date), TDigitKeys::TEnter::Swallowed);
    }

    connect(add, &QPushButton::clicked, this, &TfrmDuty::rzbtnAddClick);
    connect(ok, &QPushButton::clicked, this, &TfrmDuty::rzbtnOKClick);
    connect(del, &QPushButton::clicked, this, &TfrmDuty::rzbtnDelClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmDuty::rzbtnCancelClick);
    connect(rzstrngrd1_, &QTableWidget::cellClicked, this,
            [this](int line, int /*column*/) { SelectLine(line); });
    // The arrow keys move through the list as clicks do.
    connect(rzstrngrd1_, &QTableWidget::currentCellChanged, this,
            [this](int line, int /*column*/, int previousLine, int /*previousColumn*/) {
                // Moving sideways within a row must not load it again, as that would write the
                // stored values over what was typed.
                if (line != previousLine) {
                    SelectLine(line);
                }
            });
    connect(Box("btn_A0215B"), &QLineEdit::textChanged, this, [this](const QString& text) {
        // While the user types, the post name is copied into the box for its text. ShowCurrentRow
        // switches this off while it loads a stored row.
        if (copyPostName_) {
            Box("btn_A0215A")->setText(text);
        }
    });
    connect(Box("btn_A0221"), &QLineEdit::textChanged, this, [this](const QString& text) {
        lbl10_->setText(ToQt(edit::TPostsEditing::LevelDateLabel(ToCore(text))));
    });
    // One connection is enough for the pair: choosing rb2_ unchecks rb1_, and this signal then
    // shows the removal boxes.
    connect(rb1_, &QRadioButton::toggled, this,
            [this](bool current) { ShowRemovalControls(!current); });
    rb1_->setChecked(true);
    ShowRemovalControls(false);

    TEditLink::BindControls(*pnlMain_);
}

TfrmDuty::~TfrmDuty() {
    TEditLink::UnbindControls(*pnlMain_);
}

// Each pair takes two grid columns: column 0 uses 0 and 1, column 1 uses 2 and 3. A grid without a
// parent widget yet gets its boxes on pnlMain_. The object name matters, since Box and Refuse look
// controls up by it.
TButtonEdit* TfrmDuty::AddBox(QGridLayout& grid, int row, int column, const QString& name,
                              const QString& label) {
    auto* parent = grid.parentWidget() != nullptr ? grid.parentWidget() : pnlMain_;
    auto* caption = new QLabel(label, parent);
    auto* box = new TButtonEdit(parent);
    box->setObjectName(name);
    caption->setBuddy(box);
    grid.addWidget(caption, row, column * 2);
    grid.addWidget(box, row, column * 2 + 1);
    return box;
}

// Gives null for a name no box has. BoxText turns that into an empty string, but code that uses
// the pointer directly must pass a name set in the constructor.
TButtonEdit* TfrmDuty::Box(std::string_view name) const {
    return findChild<TButtonEdit*>(ToQt(name));
}

std::string TfrmDuty::BoxText(std::string_view name) const {
    const TButtonEdit* box = Box(name);
    return box == nullptr ? std::string() : ToCore(box->text());
}

bool TfrmDuty::Execute() {
    Prepare();
    exec();
    // The answer depends on whether a post was saved or deleted since Prepare, not on how the
    // dialog was closed.
    return changedRows_;
}

// Starts a new round: fresh editing state, no changes noted, and Finish allowed to write again.
// LoadList comes last because it needs editing_.
void TfrmDuty::Prepare() {
    editing_.emplace(PostsSet());
    changedRows_ = false;
    finished_ = false;
    TCommonStru* base = CurrentPsnStru().FindSet(kBaseRecordSet);
    if (base != nullptr && base->RowCount() > 0) {
        base->First();
        btnDutyName_->setText(ToQt(base->FieldByName("A0192").GetValue()));
    }
    LoadList();
}

// Does nothing before the first Prepare and works at most once for each. The flag is set before
// the write, so a write that throws is not tried again by a later call.
void TfrmDuty::Finish() {
    if (finished_ || !editing_) {
        return;
    }
    finished_ = true;
    TEditLink::UnbindControls(*pnlMain_);
    editing_->Finish(ToCore(btnDutyName_->text()));
}

void TfrmDuty::LoadList() {
    TCommonStru& posts = editing_->Posts();
    const std::vector<edit::TPostsEditing::TListLine> lines = editing_->ListLines();
    // An empty set still gets one blank line, which stands for the post rzbtnAddClick starts
    // below.
    rzstrngrd1_->setRowCount(lines.empty() ? 1 : static_cast<int>(lines.size()));
    for (int line = 0; line < rzstrngrd1_->rowCount(); ++line) {
        FillLine(line, lines.empty() ? edit::TPostsEditing::TListLine{}
                                     : lines.at(static_cast<std::size_t>(line)));
    }
    // The set goes to its first row so that it agrees with the selected line before ShowCurrentRow
    // reads from it.
    posts.First();
    rzstrngrd1_->selectRow(0);
    if (lines.empty()) {
        rzbtnAddClick();
        return;
    }
    ShowCurrentRow();
}

void TfrmDuty::FillLine(int line, const edit::TPostsEditing::TListLine& text) {
    const std::array<std::string, 3> cells = {text.unit, text.post, text.state};
    for (int column = 0; column < 3; ++column) {
        rzstrngrd1_->setItem(
            line, column, new QTableWidgetItem(ToQt(cells.at(static_cast<std::size_t>(column)))));
    }
}

void TfrmDuty::ShowCurrentRow() {
    {
        // Loading a row fills both name boxes. If copying stayed on, the change of btn_A0215B
        // could overwrite the stored text in btn_A0215A. The old value returns at the end of the
        // block, even after an exception.
        const QScopedValueRollback quiet(copyPostName_, false);
        editing_->Posts().WriteToControls();
    }
    // The radio buttons and check boxes are set from the marks separately, after the boxes.
    // Checking rb1_ or rb2_ also hides or shows the removal boxes.
    const edit::TPostsEditing::TPostMarks marks = editing_->MarksOfCurrentRow();
    (marks.current ? rb1_ : rb2_)->setChecked(true);
    chkA0251D_->setChecked(marks.exceptional);
    chkA0201D_->setChecked(marks.leadership);
}

void TfrmDuty::SelectLine(int line) {
    if (!editing_ || line < 0 || line >= editing_->Posts().RowCount()) {
        return;
    }
    // The set moves first, because ShowCurrentRow shows whatever row the set is on.
    editing_->Posts().SetRowIndex(line);
    rzstrngrd1_->selectRow(line);
    ShowCurrentRow();
}

// The search goes through nested widgets, so the removal boxes are emptied too. The duty text is
// spared, as it belongs to the person and not to one post.
void TfrmDuty::EmptyBoxes() {
    for (TButtonEdit* box : pnlMain_->findChildren<TButtonEdit*>()) {
        if (box != btnDutyName_) {
            box->setText(QString());
        }
    }
    rb1_->setChecked(true);
    chkA0251D_->setChecked(false);
    chkA0201D_->setChecked(false);
}

void TfrmDuty::ShowRemovalControls(bool shown) {
    removalControls_->setVisible(shown);
}

edit::TPostsEditing::TPostMarks TfrmDuty::Marks() const {
    return {rb1_->isChecked(), chkA0251D_->isChecked(), chkA0201D_->isChecked()};
}

// The message comes first, then the focus goes to the control the refusal names. If no control has
// that name, the message is all that happens.
void TfrmDuty::Refuse(const edit::TDialogRefusal& refusal) {
    Prompter::Information(this, ToQt(refusal.message), ToQt(edit::kInputErrorCaption));
    if (auto* control = findChild<QWidget*>(ToQt(refusal.control))) {
        control->setFocus();
    }
}

void TfrmDuty::rzbtnAddClick() {
    if (!editing_->AddRow()) {
        Prompter::Information(this, ToQt(edit::TPostsEditing::kSaveFirst));
        return;
    }
    const int rows = editing_->Posts().RowCount();
    if (rows > 1) {
        rzstrngrd1_->setRowCount(rows);
        FillLine(rows - 1, {});
        rzstrngrd1_->selectRow(rows - 1);
    }
    // Emptied after the selection, since selecting a line may load that row into the boxes. The
    // order number follows because EmptyBoxes would clear it.
    EmptyBoxes();
    Box("btn_A0223")->setText(ToQt(editing_->NewPostOrder()));
}

// Checks the boxes before anything is written, so a refused post leaves the set and the list as
// they were. The caption of the level date goes along because its wording depends on the level.
void TfrmDuty::rzbtnOKClick() {
    const edit::TBoxText box = [this](std::string_view name) { return BoxText(name); };
    if (const auto refusal = edit::TPostsEditing::Check(box, ToCore(lbl10_->text()))) {
        Refuse(*refusal);
        return;
    }
    TCommonStru& posts = editing_->Posts();
    // Remembered because LoadList returns to the first row. With row 2 saved, the list is rebuilt
    // at row 0 and SelectLine then brings row 2 back.
    const int saved = posts.RowIndex();
    // Has to come before LoadList, which overwrites the boxes this call reads.
    editing_->SaveRow(Marks(), box);
    changedRows_ = true;
    LoadList();
    SelectLine(saved);
    btnDutyName_->setText(ToQt(editing_->ComposeDutyText()));
    // Puts the set on the saved row again, wherever composing the text left it.
    posts.SetRowIndex(saved);
}

void TfrmDuty::rzbtnDelClick() {
    // When no row was deleted, the boxes are just cleared; the list, the duty text and the change
    // flag stay.
    if (!editing_->DeleteRow()) {
        EmptyBoxes();
        return;
    }
    changedRows_ = true;
    // Shows the first remaining post, or starts a new one if the last was deleted.
    LoadList();
    btnDutyName_->setText(ToQt(editing_->ComposeDutyText()));
}

// With changed fields the user is asked. Yes saves and keeps the dialog open, whether or not the
// post was accepted; no drops the changes and closes.
void TfrmDuty::rzbtnCancelClick() {
    TCommonStru& posts = editing_->Posts();
    if (!posts.AreBoundFieldsUnchanged()) {
        if (Prompter::Question(this, ToQt(edit::kChangedQuestion))) {
            rzbtnOKClick();
            return;
        }
        posts.CancelChanges();
    }
    // Calls the base class by name, because this class's reject would lead back here without end.
    QDialog::reject();
}

// Escape and the window's close button arrive here and get the same question as the button. Before
// Prepare there is no editing state to ask about, so the dialog simply closes.
void TfrmDuty::reject() {
    if (editing_) {
        rzbtnCancelClick();
    } else {
        QDialog::reject();
    }
}

} // namespace osmir::ui
