// The professional title dialog: the person's professional qualifications as a list, one of
// them in the bound boxes to add, change or delete; when it ends the latest qualification
// becomes the base record's title and what was not saved is dropped. It works on the current
// document.
#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class QTableWidget;

namespace osmir {
class TCommonStru;
class TFieldInfo;
} // namespace osmir

namespace osmir::edit {
class TQualificationEntry;
} // namespace osmir::edit

namespace osmir::ui {

class TButtonEdit;

class TfrmMajor : public QDialog {
    Q_OBJECT

public:
    // Binds the boxes to the qualification fields of the current document.
    explicit TfrmMajor(QWidget* parent = nullptr);
    // Unbinds them.
    ~TfrmMajor() override;
    TfrmMajor(const TfrmMajor&) = delete;
    TfrmMajor& operator=(const TfrmMajor&) = delete;

    // Prepare, shows the dialog modally, then Finish; true. The field is not used: the dialog
    // always writes the title field of the base record.
    bool Execute(TFieldInfo& field);
    // Execute up to the showing: the list of the person's qualifications, the first shown.
    void Prepare();
    // The end of the dialog: the base record's title from the qualifications, the set's
    // unsaved changes (a pending new row among them) dropped.
    void Finish();

    void btnAddClick();
    void btnSaveClick();
    void btnDeleteClick();
    void btnCloseClick();
    // Escape and the window's close button close as "关闭(&Q)" does.
    void reject() override;

private:
    void LoadList();
    void LineClick(int line);
    void SelectLineQuietly(int line);
    void ShowCurrentRow();
    void EmptyBoxes();

    QWidget* pnlCenter_;
    TButtonEdit* qualification_ = nullptr;
    TButtonEdit* qualificationName_ = nullptr;
    TButtonEdit* obtained_ = nullptr;
    QTableWidget* rzstrngrd1_;
    QPushButton* btnAdd_;
    QPushButton* btnSave_;
    QPushButton* btnDelete_;
    QPushButton* btnClose_;

    TCommonStru* stru_ = nullptr;
    std::unique_ptr<edit::TQualificationEntry> entry_;
    // Off while the dialog itself shows a row: the qualification's caption then is not the
    // name the user picked.
    bool copiesQualification_ = true;
};

} // namespace osmir::ui
