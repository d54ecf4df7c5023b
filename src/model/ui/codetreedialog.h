// The code picker's form: one code table as a tree, and a quick search over its captions and
// their pinyin initials whose results take the tree's place while something is typed. A pick
// or Clear closes it with the chosen code and caption; Cancel and Escape close it unpicked.
#pragma once

#include "model/codesearch.h"

#include <QDialog>

#include <string>
#include <string_view>

class QKeyEvent;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTabWidget;

namespace osmir {
class TNodeInfos;
class TOpenCode;
} // namespace osmir

namespace osmir::ui {

class TCodeMatchListModel;
class TframeTree;

class TfrmCodeTree : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCodeTree(QWidget* parent = nullptr);
    ~TfrmCodeTree() override;
    TfrmCodeTree(const TfrmCodeTree&) = delete;
    TfrmCodeTree& operator=(const TfrmCodeTree&) = delete;

    // Shows the table of the program's code tables modally with the current code located; true
    // when the user picked a node or cleared. False, with nothing shown, when there is no table.
    bool ShowPicker(std::string_view tableName, std::string_view currentCode);
    // ShowPicker up to the showing: binds the table, locates the code, empties the search box
    // and shows the tree page. False when the program has no such table.
    bool Prepare(std::string_view tableName, std::string_view currentCode);

    // Whether the form closed with a pick or Clear.
    bool Picked() const { return picked_; }
    // The node picked; both texts empty after Clear.
    const TCodePick& Selection() const { return selection_; }
    const std::string& SelectedCode() const { return selection_.Code; }
    const std::string& SelectedCaption() const { return selection_.Caption; }

    PickerPage CurrentPage() const;
    const TOpenCode* Table() const { return table_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindTable(TOpenCode& table);
    void Unbind();
    void edtCzChange();
    // Whether the search box's key was handled here: passed on to the tree or the result list,
    // swallowed, or taken as OK.
    bool edtCzKey(const QKeyEvent& event);
    void btnOKClick();
    void RzBitBtn1Click();
    void btnCancelClick();
    void TreeDblClick(const QModelIndex& index);
    void Pick(const TNodeInfos& node);
    void ShowPage(PickerPage page);
    const TNodeInfos* SelectedMatch() const;

    QLineEdit* edtCz_;
    QTabWidget* ctrlMain_;
    QWidget* shtTree_;
    QWidget* shtMatch_;
    TframeTree* frameTree1_;
    QListView* lstFind_;
    TCodeMatchListModel* matches_;
    QPushButton* RzBitBtn1_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;

    TOpenCode* table_ = nullptr;
    bool picked_ = false;
    TCodePick selection_;
};

} // namespace osmir::ui
