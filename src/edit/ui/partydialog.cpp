// The party membership dialog.
#include "edit/ui/partydialog.h"

#include "base/ui/coretext.h"
#include "base/ui/formbutton.h"
#include "base/ui/prompter.h"
#include "edit/partyrules.h"
#include "edit/ui/guardedaction.h"
#include "model/fieldinfo.h"
#include "model/ui/buttonedit.h"
#include "model/ui/editlink.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace osmir::ui {

namespace {

constexpr int kWidth = 272;
constexpr int kHeight = 156;

// The box is a child of the panel, so the BindControls and UnbindControls calls on that panel can
// reach it. The object name also ends up in the message of the exception that FieldOf throws.
TButtonEdit* AddBox(QFormLayout& rows, QWidget& panel, const char* name, const QString& label) {
    auto* box = new TButtonEdit(&panel);
    box->setObjectName(QLatin1String(name));
    rows.addRow(new QLabel(label, &panel), box);
    return box;
}

// The binding is looked up anew at each call. A box without a field throws std::logic_error;
// Prepare does not catch it, so there it reaches the caller.
TFieldInfo& FieldOf(const TButtonEdit& box) {
    TFieldInfo* field = TEditLink::BoundField(box);
    if (field == nullptr) {
        throw std::logic_error("the field definitions hold no field shown in " +
                               box.objectName().toStdString());
    }
    return *field;
}

} // namespace

TfrmRdsj::TfrmRdsj(QWidget* parent)
    : QDialog(parent), pnlMain_(new QWidget(this)),
      btnOK_(NewFormButton(this, QStringLiteral("btnOK"), QStringLiteral("保存(&S)"))),
      btnCancel_(NewFormButton(this, QStringLiteral("btnCancel"), QStringLiteral("关闭(&Q)"))) {
    setObjectName(QStringLiteral("frmRdsj"));
    setWindowTitle(QStringLiteral("入党时间"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(kWidth, kHeight);

    pnlMain_->setObjectName(QStringLiteral("pnlMain"));
    auto* rows = new QFormLayout(pnlMain_);
    firstParty_ = AddBox(*rows, *pnlMain_, "btn_A0141A", QStringLiteral("第一党派"));
    joined_ = AddBox(*rows, *pnlMain_, "btn_A0144", QStringLiteral("入党时间"));
    secondParty_ = AddBox(*rows, *pnlMain_, "btn_A0141B", QStringLiteral("第二党派"));
    thirdParty_ = AddBox(*rows, *pnlMain_, "btn_A0141C", QStringLiteral("第三党派"));
    // FirstPartyChanged decides from here on whether a date can be entered.
    joined_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlMain_);
    layout->addLayout(buttons);

    // Only the panel is handed over, so all four boxes must be in it by now. The change rules are
    // connected afterwards, so a text that binding puts into a box does not run them.
    TEditLink::BindControls(*pnlMain_);

    // QLineEdit emits textChanged for changes made by code as well as by typing, so filling or
    // clearing a box here runs its rule too.
    connect(firstParty_, &QLineEdit::textChanged, this,
            [this] { GuardedAction(this, [this] { FirstPartyChanged(); }); });
    for (TButtonEdit* box : {secondParty_, thirdParty_}) {
        connect(box, &QLineEdit::textChanged, this,
                [this, box] { GuardedAction(this, [this, box] { OtherPartyChanged(*box); }); });
    }
    connect(btnOK_, &QPushButton::clicked, this,
            [this] { GuardedAction(this, [this] { btnOKClick(); }); });
    connect(btnCancel_, &QPushButton::clicked, this,
            [this] { GuardedAction(this, [this] { btnCancelClick(); }); });
}

// Unbinding happens in the destructor body because the boxes still exist then; the QWidget base
// destroys them later.
TfrmRdsj::~TfrmRdsj() {
    TEditLink::UnbindControls(*pnlMain_);
}

bool TfrmRdsj::Execute(TFieldInfo& field) {
    Prepare(field);
    exec();
    return confirmed_;
}

// Resetting confirmed_ keeps an earlier save from counting when the dialog is opened again. Only
// the address of the field is kept, so the field must live until the dialog has closed.
void TfrmRdsj::Prepare(TFieldInfo& field) {
    confirmed_ = false;
    field_ = &field;
    // The date before the first party, whose rule may empty it; the rule runs also when the
    // first party's box shows the text it had.
    for (const TButtonEdit* box : {joined_, firstParty_, secondParty_, thirdParty_}) {
        FieldOf(*box).ShowInControl();
    }
    FirstPartyChanged();
}

// The rule reads the value of the bound field, not the text of the box. When no date is asked for,
// the date box is emptied as well as disabled, and a later save stores that empty text.
void TfrmRdsj::FirstPartyChanged() {
    const bool asks = edit::AsksForJoiningDate(FieldOf(*firstParty_).GetValue());
    joined_->setEnabled(asks);
    if (!asks) {
        joined_->clear();
    }
}

void TfrmRdsj::OtherPartyChanged(TButtonEdit& box) {
    if (!edit::OnlyFirstPartyMayName(ToCore(box.text()))) {
        return;
    }
    // Clearing emits textChanged, so this method runs again, nested, with an empty text before the
    // message appears.
    box.clear();
    Prompter::Information(this, ToQt(edit::kOnlyFirstPartyMessage));
    box.setFocus();
}

void TfrmRdsj::btnOKClick() {
    const edit::TPartyBoxes boxes{ToCore(firstParty_->text()), ToCore(joined_->text()),
                                  ToCore(secondParty_->text()), ToCore(thirdParty_->text())};
    // Whether the date box is enabled tells the check whether the first party asks for a date, as
    // FirstPartyChanged left it.
    if (const auto refusal = edit::CheckPartyBoxes(boxes, joined_->isEnabled())) {
        Prompter::Information(this, ToQt(refusal->message));
        // The order must match the numbering of refusal->box: 1 picks the date box, for example. A
        // value above 3 makes at() throw.
        const std::array<TButtonEdit*, 4> byBox = {firstParty_, joined_, secondParty_, thirdParty_};
        TButtonEdit& box = *byBox.at(static_cast<std::size_t>(refusal->box));
        if (refusal->revertsParty) {
            // Emptying the box runs its change rule at once, so the field is put back only after
            // that.
            box.clear();
            FieldOf(box).RevertValue();
        }
        box.setFocus();
        return;
    }
    // The date and the composed text are the only values set here. Both come from the texts read
    // before the check, so a refused save gets to neither.
    FieldOf(*joined_).SetValue(boxes.joined);
    field_->SetValue(edit::ComposePartyText(boxes, edit::EmptyParties::Parentheses));
    field_->ShowInControl();
    confirmed_ = true;
    QDialog::accept();
}

void TfrmRdsj::btnCancelClick() {
    for (const TButtonEdit* box : {firstParty_, joined_, secondParty_, thirdParty_}) {
        FieldOf(*box).RevertValue();
    }
    // The call must name QDialog: a plain reject() would enter the override below, which calls
    // this method again without end.
    QDialog::reject();
}

void TfrmRdsj::reject() {
    GuardedAction(this, [this] { btnCancelClick(); });
}

} // namespace osmir::ui
