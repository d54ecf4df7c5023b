// The program's main window: the banner whose three pictures choose the work area, the row of
// the active area's command buttons, the area's client panel and the status bar.
#pragma once

#include "app/formprinting.h"
#include "shell/workareas.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QToolButton;

namespace osmir {
class AppPaths;
class TdtmSQL;
} // namespace osmir

namespace osmir::ui {
class TFrmGwyInfo;
class TfrmOrgMain;
class TPersonArea;
} // namespace osmir::ui

namespace osmir::app {

class TAreaPicture;

class TfrmSysMain : public QMainWindow {
    Q_OBJECT
public:
    // The window as it first shows: the person area active with the first organisation listed.
    TfrmSysMain(const AppPaths& paths, TdtmSQL& dataModule, QWidget* parent = nullptr);
    ~TfrmSysMain() override;

    TfrmSysMain(const TfrmSysMain&) = delete;
    TfrmSysMain& operator=(const TfrmSysMain&) = delete;

    // Restores the window when it is minimised, keeping it maximised if it was, and puts it in
    // front of the others, as a second start of the program asks.
    void BringToFront();

    // The area pictures' clicks; clicking the active area's picture does nothing.
    void imgXXGLClick();
    void ImgJGGLClick();
    void ImgXTGLClick();

    const shell::TWorkAreas& Areas() const { return areas_; }

protected:
    // The window sees every key press in it first: the Alt shortcuts of the active area.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Handler = std::function<void()>;

    QWidget* CreateBanner();
    QWidget* CreateCommandRow();
    QWidget* CreateClientPanels();
    void CreateButtonTemplates();
    void CreateStatusBar();
    QToolButton* AddTemplateButton(shell::WorkArea area, const char* name, const QString& hint,
                                   const Handler& handler);

    // Activates the area unless it is active already; false when nothing changed.
    bool SwitchArea(shell::WorkArea area);
    void ShowAreaButtons(shell::WorkArea area);
    void ShowClientPanel(const QWidget* panel);
    void ClickShownButton(std::size_t position) const;
    // The organisation area's commands are the docked editor's.
    void ClickEditorButton(const char* name) const;
    bool ClickShortcut(const QKeyEvent& key) const;

    // The person area's commands. Every registration window is shown maximised and modal; the
    // person list is listed again when it closes.
    void btnNewPsnClick();
    // index: the row of the person list to open; the window can step through the whole list.
    void btnModifyPsnClick(int index);
    void btnDataCheckClick();
    void btnExcelClick();
    // The person alone in the registration window, the cursor on the cell (the data check's
    // rows); parent: the window it opens over.
    void OpenPersonAtCell(QWidget* parent, const std::string& personId,
                          const std::string& cellName);
    void RunRegistrationForm(QWidget* parent,
                             const std::function<void(ui::TFrmGwyInfo& form)>& prepare);

    // The system area's commands.
    void btnDataExportClick();
    void btnDataImportClick();
    void btnDataBackupClick();
    void btnDataRestoreClick();
    void btnDataInitClick();
    void btnUndoClick();
    void btnPassModiyClick();

    const AppPaths& paths_;
    TdtmSQL& data_;
    // The forms printed from the person list and the registration window.
    const TFormPrinting printing_;
    shell::TWorkAreas areas_;

    std::array<TAreaPicture*, 3> pictures_{};
    // btnBp0 ... btnBp5, and btnBp6 for the system area's undo.
    std::array<QToolButton*, 7> shownButtons_{};
    std::array<std::vector<QToolButton*>, 3> templateButtons_;
    std::array<QWidget*, 3> clientPanels_{}; // pnlCenter, pnlOrg, pnlOther
    ui::TPersonArea* personArea_ = nullptr;  // pnlCenter
    ui::TfrmOrgMain* orgEditor_ = nullptr;   // OrgEditor, docked in pnlOrg

    QLabel* versionPane_ = nullptr; // RzStatusPane1
    QLabel* statusPane_ = nullptr;  // RzStatusPane2
    QLabel* clockPane_ = nullptr;   // RzClockStatus1
};

} // namespace osmir::app
