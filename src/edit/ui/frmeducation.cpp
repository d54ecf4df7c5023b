// The education and degree dialogs.
#include "edit/ui/frmeducation.h"

#include "base/ui/coretext.h"
#include "base/ui/formbutton.h"
#include "base/ui/prompter.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "model/ui/buttonedit.h"
#include "model/ui/editlink.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

namespace osmir::ui {

namespace {

// The name becomes the box's object name, the key by which Box() and the editing rules' box names
// later find it.
struct TEducationBox {
    const char* name;
    const char16_t* label;
};

// The order of entries is the order of rows in the grid: btn_A0801B lands in row 0 of the
// education dialog, btn_A0802B in row 0 of the degree dialog. Three names occur in both tables
// without clashing, since one dialog builds its boxes from a single table.
const std::vector<TEducationBox>& BoxesOf(edit::TEducationKind kind) {
    static const std::vector<TEducationBox> education = {
        {"btn_A0801B", u"学      历"},      {"btn_A0801A", u"学历（汉字）"},
        {"btn_A0804", u"入学时间"},         {"btn_A0807", u"毕业时间"},
        {"btn_A0814", u"学校(单位)及院系"}, {"btn_A0827", u"专      业"},
        {"btn_A0824", u"专业（汉字）"},     {"btn_A0881", u"学制年限"},
    };
    static const std::vector<TEducationBox> degree = {
        {"btn_A0802B", u"学      位"},  {"btn_A0802A", u"学位（汉字）"},
        {"btn_A0808", u"学位授予时间"}, {"btn_A0814", u"学校（单位）及院系"},
        {"btn_A0827", u"专      业"},   {"btn_A0824", u"专业（汉字）"},
    };
    return kind == edit::TEducationKind::Education ? education : degree;
}

// Looked up afresh at each call, so it follows whichever document is current then. A document
// without the set is a programming error and throws instead of returning null.
TCommonStru& EducationSet() {
    TCommonStru* education = CurrentPsnStru().FindSet(kEducationSet);
    if (education == nullptr) {
        throw std::logic_error("the package document has no education set");
    }
    return *education;
}

} // namespace

TfrmEducation::TfrmEducation(edit::TEducationKind kind, QWidget* parent)
    : QDialog(parent), kind_(kind), pnlCenter_(new QWidget(this)) {
    const bool education = kind == edit::TEducationKind::Education;
    setObjectName(education ? QStringLiteral("frmDip") : QStringLiteral("frmDeg"));
    setWindowTitle(education ? QStringLiteral("学历信息") : QStringLiteral("学位信息"));
    pnlCenter_->setObjectName(QStringLiteral("pnlCenter"));
    auto* grid = new QGridLayout(pnlCenter_);
    int row = 0;
    for (const TEducationBox& entry : BoxesOf(kind)) {
        auto* label = new QLabel(QString::fromUtf16(entry.label), pnlCenter_);
        auto* box = new TButtonEdit(pnlCenter_);
        box->setObjectName(QString::fromLatin1(entry.name));
        box->setMinimumWidth(300);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = NewFormButton(this, QStringLiteral("btnOK"), QStringLiteral("保存(&S)"));
    QPushButton* cancel =
        NewFormButton(this, QStringLiteral("btnCancel"), QStringLiteral("关闭(&Q)"));
    for (QPushButton* button : {ok, cancel}) {
        // In a QDialog an auto-default button answers Enter, so without this Enter in a box could
        // save or close.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCenter_);
    layout->addLayout(buttons);
    // Needs the finished layouts, because the size hint is computed from the rows and buttons
    // added above.
    setFixedSize(sizeHint());

    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &TfrmEducation::btnCancelClick);
    // The copying is one way: text typed into the second box stays only until the first box
    // changes again. Connected ahead of BindControls, so a text change made by binding is copied
    // as well.
    CopyOnChange(education ? "btn_A0801B" : "btn_A0802B", education ? "btn_A0801A" : "btn_A0802A");
    CopyOnChange("btn_A0827", "btn_A0824");

    TEditLink::BindControls(*pnlCenter_);
}

TfrmEducation::~TfrmEducation() {
    // Done in the destructor's body, while the panel and its boxes still exist; QDialog deletes
    // them afterwards.
    TEditLink::UnbindControls(*pnlCenter_);
}

void TfrmEducation::CopyOnChange(std::string_view from, std::string_view to) {
    TButtonEdit* target = Box(to);
    connect(Box(from), &QLineEdit::textChanged, target,
            [target](const QString& text) { target->setText(text); });
}

TButtonEdit* TfrmEducation::Box(std::string_view name) const {
    return findChild<TButtonEdit*>(ToQt(name));
}

std::string TfrmEducation::BoxText(std::string_view name) const {
    const TButtonEdit* box = Box(name);
    return box == nullptr ? std::string() : ToCore(box->text());
}

bool TfrmEducation::Execute(TFieldInfo& field) {
    Prepare(field);
    exec();
    return confirmed_;
}

// Keeps a pointer to the field, through which btnOKClick writes later, so the field must outlive
// the dialog's use. Resetting confirmed_ keeps a reused dialog from reporting an earlier save.
void TfrmEducation::Prepare(TFieldInfo& field) {
    confirmed_ = false;
    field_ = &field;
    editing_.emplace(kind_, EducationSet());
    const std::string caption = editing_->Prepare(field);
    if (!caption.empty()) {
        setWindowTitle(ToQt(caption));
    }
}

// The code box decides the action: with text in it the row is checked and saved, empty it is
// deleted once the user agrees. A refused check or a declined question returns false with the
// dialog still open.
bool TfrmEducation::btnOKClick() {
    // Reads the boxes when called, not now, so after a deletion WriteBaseRecord sees the emptied
    // boxes.
    const edit::TBoxText box = [this](std::string_view name) { return BoxText(name); };
    if (!BoxText(editing_->CodeBox()).empty()) {
        if (const auto refusal = editing_->Check(box)) {
            Prompter::Information(this, ToQt(refusal->message), ToQt(edit::kInputErrorCaption));
            if (auto* control = findChild<QWidget*>(ToQt(refusal->control))) {
                control->setFocus();
            }
            return false;
        }
        editing_->SaveRow();
    } else {
        if (!Prompter::Question(this, ToQt(editing_->DeleteQuestion()))) {
            return false;
        }
        editing_->DeleteRow();
        for (const std::string_view name : editing_->Boxes()) {
            Box(name)->setText(QString());
        }
    }
    editing_->WriteBaseRecord(*field_, box);
    confirmed_ = true;
    accept();
    return true;
}

// With no changes it closes at once. Otherwise Yes goes through btnOKClick, which closes the
// dialog itself on success, and No drops the changes first.
void TfrmEducation::btnCancelClick() {
    TCommonStru& education = editing_->Education();
    if (!education.AreBoundFieldsUnchanged()) {
        if (Prompter::Question(this, ToQt(edit::kChangedQuestion))) {
            // The education dialog stays open on a refused save; the degree dialog closes.
            if (!btnOKClick() && kind_ == edit::TEducationKind::Degree) {
                QDialog::reject();
            }
            return;
        }
        education.CancelChanges();
    }
    // The base class's version, since this class's reject() would lead back here.
    QDialog::reject();
}

// Before Prepare there is no editing_ for btnCancelClick to ask, so the dialog just closes.
void TfrmEducation::reject() {
    if (editing_) {
        btnCancelClick();
    } else {
        QDialog::reject();
    }
}

} // namespace osmir::ui
