// The organisation editor: the organisation tree on the left, the record of the organisation
// chosen in it on the right, with its type, names, codes, planned numbers and the actual counts
// beside them. The decisions are the org/ core's; this window shows them and asks the user.
#pragma once

#include "org/orgedittexts.h"
#include "org/orgtype.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace osmir {
class AppPaths;
class TdtmSQL;
class TNodeInfos;
} // namespace osmir

namespace osmir::ui {

class TButtonEdit;
class TframeTree;

class TfrmOrgMain : public QWidget {
    Q_OBJECT

public:
    // The data module and the paths must outlive the editor.
    TfrmOrgMain(TdtmSQL& dataModule, const AppPaths& paths, QWidget* parent = nullptr);
    // Unbinds the edits and empties the organisation set.
    ~TfrmOrgMain() override;
    TfrmOrgMain(const TfrmOrgMain&) = delete;
    TfrmOrgMain& operator=(const TfrmOrgMain&) = delete;

    // Binds the edits to the organisation set of the current document, loads the tree (an
    // empty one prepares the first organisation), refreshes the package header and shows the
    // editor.
    void OpenEditor();
    // Loads the stored organisation into the set and the edits, with its type's layout and
    // its actual counts.
    void LoadOrganisation(const std::string& code);
    // Loads the organisation selected in the tree again, when one is: after an operation that
    // replaced the rows of the organisation set the editor shows.
    void ReloadSelectedOrganisation();
    // Selects the organisation in the tree, when the tree has nodes, and loads it as a click
    // on it would.
    void SelectOrganisation(std::string_view code);
    // Rebuild: the organisation tables of every mode are rebuilt, so every tree showing one
    // redraws; otherwise only the editor's. An empty tree prepares the first organisation.
    void ReloadTree(bool rebuild);

    // The tree's click: offers to save a modified record, then loads the selected organisation.
    // Without a selected node nothing happens. The main window calls it when its organisation
    // area is left.
    void frmtr1vTvTreeClick();
    void btnOrgAddClick();
    void btnOrgDelClick();
    // Validates and saves the record; true when it was saved.
    bool rzbtnOKClick();
    void rzbtnCancleClick();
    void btnExportClick();
    void btnImportClick();
    void rzbtnSearchClick();
    void rzrdgrp1Click();

    // The editor's Alt keys: add and delete refused on a received structure (the header's
    // a:linkpsn "1"), export, import, and, standing alone, close. True when the key was one of
    // them; the main window hands its organisation area's keys to it.
    bool ClickShortcut(const QKeyEvent& key);

    bool IsNew() const { return isNew_; }
    // The code of the organisation the record belongs to (editing) or is added under (adding);
    // none for the first organisation.
    const std::optional<std::string>& EditNodeCode() const { return editNodeCode_; }

protected:
    // Standing alone, the editor sees the key presses of its children first (its Alt keys);
    // docked, the main window's keys rule.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a user's operation: what it throws is shown as a failure with its cause.
    void Guarded(const std::function<void()>& operation);
    void Guarded(void (TfrmOrgMain::*handler)());

    QWidget* CreateLeftPanel();
    QWidget* CreateContent();
    QWidget* CreateTypeGroup();
    QWidget* CreateCodeRow();
    QWidget* CreateNameRows();
    QWidget* CreateRegionRow();
    QWidget* CreateCurrentCounts();
    QWidget* CreateSubOrgCounts();
    QWidget* CreateButtonRow();
    void CreateHiddenButtons();

    std::optional<org::OrgType> ChosenType() const;
    void ChooseType(std::optional<org::OrgType> type);
    void ApplyTypeLayout(org::OrgType type);
    org::TOrgEditTexts EditTexts() const;
    TButtonEdit* Edit(std::string_view field) const;
    void ShowCountsOfNewRecord();
    void ShowLoadedCounts(const std::string& code, org::OrgType type);
    const TNodeInfos* NodeOf(std::string_view code) const;
    bool TreeHasNodes() const;
    // Selects the node in the tree without loading it.
    void LocateQuietly(std::string_view code);
    void FocusRefusedControl(const std::string& name);

    TdtmSQL& data_;

    QLineEdit* edtPsnName_ = nullptr;
    QPushButton* rzbtnSearch_ = nullptr;
    TframeTree* frmtr1_ = nullptr;
    QWidget* pnlContent_ = nullptr;
    QGroupBox* rzrdgrp1_ = nullptr;
    QButtonGroup* typeButtons_ = nullptr;
    QWidget* pnl1_ = nullptr;
    QLabel* lbl18_ = nullptr;
    QWidget* pnl3_ = nullptr;
    QWidget* pnl4_ = nullptr;
    QWidget* pnl5_ = nullptr;
    QPushButton* rzbtnOK_ = nullptr;
    QPushButton* rzbtnCancle_ = nullptr;
    // The labels beside B0105, B0127 and B0131, shown with their edits.
    QLabel* shortNameLabel_ = nullptr;
    QLabel* levelLabel_ = nullptr;
    QLabel* categoryLabel_ = nullptr;

    bool isNew_ = false;
    // By code, since rebuilding the tables replaces their nodes.
    std::optional<std::string> editNodeCode_;
};

} // namespace osmir::ui
