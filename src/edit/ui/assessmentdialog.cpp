// The annual assessment dialog.
#include "edit/ui/assessmentdialog.h"

#include "base/clock.h"
#include "base/ui/coretext.h"
#include "base/ui/formbutton.h"
#include "base/ui/prompter.h"
#include "edit/assessmentchoices.h"
#include "edit/ui/guardedaction.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/setcodes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace osmir::ui {

namespace {

constexpr int kScrollBoxWidth = 905;
constexpr int kScrollBoxHeight = 454;
constexpr int kGroupWidth = 138;
constexpr int kGroupHeight = 216;

// Turns a missing set into an exception, so callers can use the reference without a null check.
TCommonStru& DocumentSet(std::string_view code) {
    TCommonStru* set = CurrentPsnStru().FindSet(code);
    if (set == nullptr) {
        throw std::logic_error("the field definitions hold no set " + std::string(code));
    }
    return *set;
}

// The group's item, kStoredResultKept while none is checked.
int CheckedItem(const QButtonGroup& group) {
    const int id = group.checkedId();
    return id < 0 ? edit::kStoredResultKept : id;
}

void CheckItem(QButtonGroup& group, int item) {
    if (item == edit::kStoredResultKept) {
        // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity
        // is lifted while all are cleared and then restored.
        group.setExclusive(false);
        for (QAbstractButton* button : group.buttons()) {
            button->setChecked(false);
        }
        group.setExclusive(true);
        return;
    }
    // item must be an id given out in BuildGroups, that is, an index into kAssessmentItems;
    // button() returns null for an unknown id.
    group.button(item)->setChecked(true);
}

} // namespace

TfrmKHJG::TfrmKHJG(QWidget* parent)
    : QDialog(parent), scrollBox_(new QScrollArea(this)), groupsPanel_(new QWidget),
      groupsGrid_(new QGridLayout(groupsPanel_)),
      rzbtn1_(NewFormButton(this, QStringLiteral("rzbtn1"), QStringLiteral("保存(&S)"))),
      rzbtn2_(NewFormButton(this, QStringLiteral("rzbtn2"), QStringLiteral("关闭(&Q)"))) {
    setObjectName(QStringLiteral("frmKHJG"));
    setWindowTitle(QStringLiteral("年度考核"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    scrollBox_->setObjectName(QStringLiteral("RzScrollBox1"));
    scrollBox_->setFixedSize(kScrollBoxWidth, kScrollBoxHeight);
    scrollBox_->setWidgetResizable(true);
    groupsPanel_->setObjectName(QStringLiteral("pnlYears"));
    // The panel was created without a parent; setWidget hands its ownership to the scroll area.
    scrollBox_->setWidget(groupsPanel_);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(rzbtn1_);
    bottom->addWidget(rzbtn2_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrollBox_);
    layout->addLayout(bottom);
    // Keeps the dialog at its layout's size hint, so it follows when BuildGroups widens the scroll
    // box.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(rzbtn1_, &QPushButton::clicked, this,
            [this] { GuardedAction(this, [this] { rzbtn1Click(); }); });
    connect(rzbtn2_, &QPushButton::clicked, this,
            [this] { GuardedAction(this, [this] { rzbtn2Click(); }); });
    CatchWheel(*this);
    CatchWheel(*scrollBox_->viewport());
}

TfrmKHJG::~TfrmKHJG() = default;

bool TfrmKHJG::Execute(TFieldInfo& /*field*/) {
    Prepare();
    exec();
    return saved_;
}

// Order matters: BuildGroups makes one group for each entry of years_, and the choices are loaded
// for the same years, so groups_, years_ and choices are matched by position.
void TfrmKHJG::Prepare() {
    saved_ = false;
    years_ = edit::AssessmentYears(Clock::Today().year);
    stru_ = &DocumentSet(kAssessmentsSet);
    BuildGroups();
    const std::vector<int> choices = edit::LoadAssessmentChoices(*stru_, years_);
    for (std::size_t position = 0; position < groups_.size(); ++position) {
        CheckItem(*groups_[position], choices[position]);
    }
}

void TfrmKHJG::BuildGroups() {
    for (QButtonGroup* group : groups_) {
        // Deleting the box also deletes its children: the radio buttons, their layout and the
        // QButtonGroup itself. The pointers in groups_ dangle from here until clear().
        delete group->buttons().front()->parentWidget();
    }
    groups_.clear();
    for (std::size_t position = 0; position < years_.size(); ++position) {
        const QString year = QString::number(years_[position]);
        auto* box = new QGroupBox(year + QStringLiteral("年"), groupsPanel_);
        box->setObjectName(QStringLiteral("rzrdgrp_") + year);
        auto* items = new QVBoxLayout(box);
        items->setSpacing(0);
        auto* group = new QButtonGroup(box);
        for (std::size_t item = 0; item < edit::kAssessmentItems.size(); ++item) {
            auto* button = new QRadioButton(ToQt(edit::kAssessmentItems[item]), box);
            items->addWidget(button);
            // The item index is given as an explicit id; ids that Qt assigns itself are negative,
            // and CheckedItem would read them as nothing checked.
            group->addButton(button, static_cast<int>(item));
            CatchWheel(*button);
        }
        CatchWheel(*box);
        // At least the form's size, larger where this system's faces need it: no item is cut.
        box->setFixedSize(box->sizeHint().expandedTo(QSize(kGroupWidth, kGroupHeight)));
        // Fills the grid row by row: with six years to a row, position 7 lands in row 1, column 1,
        // both counted from 0.
        const auto index = static_cast<int>(position);
        groupsGrid_->addWidget(box, index / edit::kAssessmentYearsPerRow,
                               index % edit::kAssessmentYearsPerRow);
        groups_.push_back(group);
    }
    // Six groups abreast always fit; only the rows scroll.
    const int rowWidth = groupsPanel_->sizeHint().width() +
                         scrollBox_->verticalScrollBar()->sizeHint().width() +
                         2 * scrollBox_->frameWidth();
    // The constant is a minimum: a row needing 940 pixels widens the box to 940, one needing 880
    // leaves it at 905.
    scrollBox_->setFixedWidth(std::max(kScrollBoxWidth, rowWidth));
}

void TfrmKHJG::CatchWheel(QWidget& widget) {
    widget.installEventFilter(this);
}

// Receives the events of each widget passed to CatchWheel before the widget does. A wheel turn
// over a box or radio button therefore moves the one vertical bar, and returning true stops the
// widget from handling it as well; other events pass through.
bool TfrmKHJG::eventFilter(QObject* watched, QEvent* event) {
    if (const auto* wheel = dynamic_cast<const QWheelEvent*>(event)) {
        QScrollBar& bar = *scrollBox_->verticalScrollBar();
        bar.setValue(edit::ScrollAfterWheel(bar.value(), wheel->angleDelta().y()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Stores the checked items first and composes the summary afterwards, because the summary is built
// from the set just written. If a step throws, saved_ stays false and the dialog is not accepted.
void TfrmKHJG::rzbtn1Click() {
    std::vector<int> choices;
    choices.reserve(groups_.size());
    for (const QButtonGroup* group : groups_) {
        choices.push_back(CheckedItem(*group));
    }
    TCommonStru& persons = DocumentSet(kBaseRecordSet);
    edit::StoreAssessmentChoices(*stru_, persons.FieldByName(kPersonKey).GetValue(), years_,
                                 choices);
    TFieldInfo& summary = persons.FieldByName("NDKHJG");
    summary.SetValue(edit::ComposeAssessmentSummary(*stru_));
    summary.ShowInControl();
    saved_ = true;
    QDialog::accept();
}

void TfrmKHJG::rzbtn2Click() {
    // stru_ is null until Prepare has run, and then there is nothing to ask about.
    if (stru_ == nullptr || stru_->AreBoundFieldsUnchanged()) {
        // The base class version is named on purpose: a plain reject() would call the override
        // below and come back here without end.
        QDialog::reject();
        return;
    }
    if (Prompter::Question(this, QStringLiteral("数据已经改变，是否保存？"))) {
        // Saving closes the dialog through accept, so the cancelling below must not run after it.
        rzbtn1Click();
        return;
    }
    stru_->CancelChanges();
    QDialog::reject();
}

// Qt calls this for Escape and for the window's close button, so both take the same path as the
// close button of the form, with its question about changes.
void TfrmKHJG::reject() {
    GuardedAction(this, [this] { rzbtn2Click(); });
}

} // namespace osmir::ui
