// The posts dialog: the person's posts in a list and one post at a time in bound boxes, added,
// saved and deleted in the posts set of the document in force; the post text above them. The
// decisions are TPostsEditing's; the dialog shows them and asks the user.
#pragma once

#include "edit/postsediting.h"

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace osmir::ui {

class TButtonEdit;

class TfrmDuty : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 712;
    static constexpr int kClientHeight = 582;

    // Binds the boxes to the current document's fields.
    explicit TfrmDuty(QWidget* parent = nullptr);
    // Unbinds them.
    ~TfrmDuty() override;
    TfrmDuty(const TfrmDuty&) = delete;
    TfrmDuty& operator=(const TfrmDuty&) = delete;
    TfrmDuty(TfrmDuty&&) = delete;
    TfrmDuty& operator=(TfrmDuty&&) = delete;

    // The posts of the current document listed and the dialog shown modally. True when a post
    // was saved or deleted.
    bool Execute();
    // Everything up to the showing, for Execute and for tests that act on the dialog unshown.
    void Prepare();
    // When the dialog goes: the boxes unbound, the post text and level written into the base
    // record, the posts' unsaved changes dropped.
    void Finish();

    void rzbtnAddClick();
    void rzbtnOKClick();
    void rzbtnDelClick();
    void rzbtnCancelClick();
    // The list's line (0 for the first post) made the current post.
    void SelectLine(int line);

    // Closing the window or Escape is the close button.
    void reject() override;

private:
    TButtonEdit* AddBox(QGridLayout& grid, int row, int column, const QString& name,
                        const QString& label);
    TButtonEdit* Box(std::string_view name) const;
    std::string BoxText(std::string_view name) const;
    void LoadList();
    void FillLine(int line, const edit::TPostsEditing::TListLine& text);
    void ShowCurrentRow();
    void EmptyBoxes();
    void ShowRemovalControls(bool shown);
    edit::TPostsEditing::TPostMarks Marks() const;
    void Refuse(const edit::TDialogRefusal& refusal);

    QWidget* pnlMain_;
    TButtonEdit* btnDutyName_;
    QTableWidget* rzstrngrd1_;
    QRadioButton* rb1_;
    QRadioButton* rb2_;
    QCheckBox* chkA0251D_;
    QCheckBox* chkA0201D_;
    QLabel* lbl10_ = nullptr;
    QWidget* removalControls_;
    std::optional<edit::TPostsEditing> editing_;
    bool copyPostName_ = true;
    bool changedRows_ = false;
    bool finished_ = false;
};

} // namespace osmir::ui
