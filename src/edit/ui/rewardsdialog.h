// The rewards and punishments dialog: the person's entries as a list, one entry composed in the
// boxes from picked codes, and the description that the field it was opened for holds, written
// as it is typed and composed from the entries' sentences. It works on the current document.
#pragma once

#include "edit/rewardentries.h"
#include "model/codesearch.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace osmir {
class TCommonStru;
class TFieldInfo;
} // namespace osmir

namespace osmir::ui {

class TButtonEdit;

class TfrmJCQK : public QDialog {
    Q_OBJECT

public:
    // Asks for a code of the table, the current code located; none when the user cancelled.
    using CodePicker =
        std::function<std::optional<TCodePick>(std::string_view table, std::string_view code)>;

    explicit TfrmJCQK(QWidget* parent = nullptr);
    ~TfrmJCQK() override;
    TfrmJCQK(const TfrmJCQK&) = delete;
    TfrmJCQK& operator=(const TfrmJCQK&) = delete;

    // Prepare, then shows the dialog modally; true.
    bool Execute(TFieldInfo& field);
    // Execute up to the showing: the person's name and entries, the field's description.
    void Prepare(TFieldInfo& field);
    // The code picker form by default.
    void SetCodePicker(CodePicker picker) { picker_ = std::move(picker); }

    void rzaddClick();
    void rzsaveClick();
    void rzdelClick();
    void RzButton4Click();
    void RzButton3Click();
    void rzbtnCancelClick();
    // Escape and the window's close button close as "关闭(&Q)" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListClick();
    void PickCode(edit::RewardCode which);
    void ShowLines();
    void SelectQuietly(std::optional<int> line);
    void ShowBoxes(const edit::TRewardBoxes& boxes);
    edit::TRewardBoxes Boxes() const;
    void MemoChanged();
    TButtonEdit& BoxOf(edit::RewardBox box) const;
    std::optional<edit::RewardCode> CodeOfBox(const QObject* box) const;

    QLabel* lblName_;
    QPlainTextEdit* RzMemo1_;
    QTreeWidget* RzListView1_;
    TButtonEdit* rzdm_;
    TButtonEdit* rzmc_;
    TButtonEdit* rzxz_;
    TButtonEdit* rzjg_;
    TButtonEdit* rzjb_;
    TButtonEdit* rzks_;
    TButtonEdit* rzcc_;
    TButtonEdit* rzcx_;
    QPushButton* rzsave_ = nullptr;

    TFieldInfo* field_ = nullptr;
    TCommonStru* stru_ = nullptr;
    std::unique_ptr<edit::TRewardEntries> entries_;
    CodePicker picker_;
};

} // namespace osmir::ui
