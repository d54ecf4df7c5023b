// The progress form of a page call that prepares page sets: the value being read, a gauge over
// the page sets, and Cancel.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace osmir::pagelib {

class TfrmPrgBar : public QWidget {
    Q_OBJECT

public:
    // A window of its own, owned by `owner` when given one, and kept above other windows.
    explicit TfrmPrgBar(QWidget* owner = nullptr);

    // Shows `text` cut to its first 16 GBK bytes followed by "..." when it is longer; lets
    // pending events run.
    void ShowProgress(const QString& text);
    // Called when the form closes.
    void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // False once the user has pressed Cancel.
    bool Continue() const { return continue_; }
    void SetContinue(bool value) { continue_ = value; }

    QProgressBar& Gauge() const { return *gaugeBar_; }

    void btnCancelClick();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* lblInfo_;
    QLabel* lblContent_;
    QProgressBar* gaugeBar_;
    QPushButton* btnCancel_;
    bool continue_ = true;
    std::function<void()> closeHandler_;
};

// The text as the progress form shows it: when longer than 16 GBK bytes, the characters that fit
// whole into 16 bytes followed by "...".
QString ProgressText(const QString& text);

} // namespace osmir::pagelib
