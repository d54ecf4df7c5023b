// The receive dialog.
#include "exchange/ui/receivedataform.h"

#include "base/ui/formbutton.h"
#include "base/ui/prompter.h"
#include "exchange/datareceive.h"
#include "exchange/ui/exchangeprogresswindow.h"
#include "exchange/ui/treecompareform.h"
#include "model/ui/buttonedit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace osmir::ui {

namespace {

constexpr QSize kFormSize(420, 150);

std::filesystem::path PathOf(const QString& file) {
    return {file.toStdString()};
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// A refusal or failure: its message, with the cause as the box's details.
void ShowFailure(QWidget* parent, const TExchangeResult& refusal) {
    Prompter::Error(parent, Text(refusal.Message), Prompter::kNoticeCaption, Text(refusal.Cause));
}

} // namespace

// The widgets get the dialog as parent, so Qt deletes them with it, while the data module and the
// progress display are only borrowed. The image provider is kept because the comparison window
// that needs it is built later, during a receive.
TfrmReceiveData::TfrmReceiveData(TdtmSQL& dataModule, TProgressDisplay* progress, QWidget* parent,
                                 TCodeTreeModel::TImageProvider images)
    : QDialog(parent), dataModule_(dataModule), progress_(progress), images_(std::move(images)),
      btnFileName_(new TButtonEdit(this)),
      chkbxOverride_(new QCheckBox(QStringLiteral("覆盖重复人员"), this)),
      btnContinue_(NewFormButton(this, QStringLiteral("btnContinue"), QStringLiteral("确定(&Y)"))),
      btnCancel_(NewFormButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消(&C)"))) {
    setObjectName(QStringLiteral("frmReceiveData"));
    setWindowTitle(QStringLiteral("信息接收"));
    setFixedSize(kFormSize);

    btnFileName_->setObjectName(QStringLiteral("btnFileName"));
    // With typing blocked, a path in the edit has come through btnFileNameButtonClick and passed
    // CheckChosenFile.
    btnFileName_->setReadOnly(true);
    // The file is only chosen through the edit's button.
    btnFileName_->SetButtonVisible(true);
    chkbxOverride_->setObjectName(QStringLiteral("chkbxOverride"));
    chkbxOverride_->setChecked(true);

    auto* pathLabel = new QLabel(QStringLiteral("数据包路径"), this);
    auto* path = new QHBoxLayout;
    path->addWidget(pathLabel);
    path->addWidget(btnFileName_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnContinue_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(path);
    layout->addWidget(chkbxOverride_);
    layout->addStretch();
    layout->addLayout(buttons);

    btnContinue_->setDefault(true);
    connect(btnFileName_, &TButtonEdit::ButtonClicked, this,
            &TfrmReceiveData::btnFileNameButtonClick);
    connect(btnContinue_, &QPushButton::clicked, this, &TfrmReceiveData::btnContinueClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmReceiveData::btnCancelClick);
}

bool TfrmReceiveData::Execute() {
    // Without this reset, a second run that is cancelled would still report the success of the
    // first.
    result_ = TExchangeResult{};
    // The dialog code returned here is ignored; Received() decides from result_, which stays as
    // reset above when the user cancels.
    exec();
    return Received();
}

QString TfrmReceiveData::FileName() const {
    return btnFileName_->text();
}

bool TfrmReceiveData::Override() const {
    return chkbxOverride_->isChecked();
}

void TfrmReceiveData::btnFileNameButtonClick() {
    const QString chosen = Prompter::OpenFile(this, QStringLiteral("打开"), kFileFilter);
    if (chosen.isEmpty()) {
        return;
    }
    // The edit is changed only after this check, so a refused file leaves the earlier choice in
    // place.
    if (const auto refusal = TDataReceive::CheckChosenFile(PathOf(chosen))) {
        ShowFailure(this, *refusal);
        return;
    }
    btnFileName_->setText(chosen);
}

void TfrmReceiveData::btnContinueClick() {
    const QString file = FileName();
    // With no file chosen the button does nothing and the dialog stays open.
    if (file.isEmpty()) {
        return;
    }
    // Time may have passed since the file was chosen, and it can have been moved or deleted, so
    // the path is checked again right before the receive.
    if (const auto refusal = TDataReceive::CheckPath(PathOf(file))) {
        ShowFailure(this, *refusal);
        return;
    }
    Receive(file);
    done(Received() ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmReceiveData::btnCancelClick() {
    reject();
}

// A success is told by the caller; a failure here, with its cause; giving up tells nothing.
void TfrmReceiveData::Receive(const QString& file) {
    TExchangeCallbacks callbacks;
    callbacks.Ask = [this](const TQuestion& question) {
        return Prompter::Question(this, Text(question.Text), false, Text(question.Caption));
    };
    // Set before Attach below, which wraps both callbacks so that the progress window is hidden
    // while a question or the comparison is open.
    callbacks.Compare = TreeComparisonCallback(this, images_);
    {
        // Optional, so that the receive runs through the same call with or without a display. The
        // end of this block destroys the window, and with it the application modality, before a
        // message box is opened below. The callbacks variable lives longer and then refers to a
        // destroyed window, so it must not be called after the block.
        std::optional<TExchangeProgressWindow> window;
        if (progress_ != nullptr) {
            window.emplace(*progress_, TExchangeOperation::Receive);
            callbacks = window->Attach(std::move(callbacks));
        }
        result_ = TDataReceive::ReceivePackage(dataModule_, PathOf(file), Override(), callbacks);
    }
    // A success is skipped here because ReceiveData shows its message; showing it here as well
    // would tell it twice.
    if (result_.Status != TExchangeStatus::Succeeded && !result_.Message.empty()) {
        if (result_.Status == TExchangeStatus::Failed) {
            ShowFailure(this, result_);
        } else {
            Prompter::Information(this, Text(result_.Message));
        }
    }
}

bool ReceiveData(TdtmSQL& dataModule, TProgressDisplay* progress, QWidget* parent,
                 TCodeTreeModel::TImageProvider images) {
    TfrmReceiveData form(dataModule, progress, parent, std::move(images));
    if (!form.Execute()) {
        return false;
    }
    // The dialog is closed by now, so the box belongs to the parent, but the form object still
    // lives and its result can be read.
    Prompter::Information(parent, Text(form.Result().Message));
    return true;
}

} // namespace osmir::ui
