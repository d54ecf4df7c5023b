// The program's main window.
#include "app/sysmainwindow.h"

#include "app/areapicture.h"
#include "base/apppaths.h"
#include "base/errorchain.h"
#include "base/fileversion.h"
#include "base/ui/clientpanel.h"
#include "base/ui/coretext.h"
#include "base/ui/programpicture.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "datamodule/personinfo.h"
#include "edit/ui/datacheckform.h"
#include "edit/ui/gwyinfoform.h"
#include "exchange/ui/exchangecommands.h"
#include "exchange/ui/progressdisplay.h"
#include "exchange/ui/receivedataform.h"
#include "exchange/ui/restorepointsform.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "model/ui/treepictures.h"
#include "org/orgtype.h"
#include "org/ui/orgmain.h"
#include "shell/newpersonrefusal.h"
#include "shell/ui/passwordform.h"
#include "shell/ui/personarea.h"
#include "shell/ui/progressbar.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace osmir::app {
namespace {

using shell::WorkArea;

// The windows name the forms in their own layer's words.
print::TCardForm CardForm(ui::TPersonForm form) {
    // Whatever is not Appointment falls to Registration, so a further value in the window's enum
    // would print as the registration form until it gets its own case here.
    return form == ui::TPersonForm::Appointment ? print::TCardForm::Appointment
                                                : print::TCardForm::Registration;
}
// The same mapping for the registration window's own enum; the argument's type picks the overload,
// so both kinds of window reach TFormPrinting through one name.
print::TCardForm CardForm(ui::TGwyPrintForm form) {
    return form == ui::TGwyPrintForm::Appointment ? print::TCardForm::Appointment
                                                  : print::TCardForm::Registration;
}

constexpr int kBannerHeight = 123;
constexpr QSize kAreaPictureSize(86, 74);
// Where the area pictures sit on the banner, right of its title pieces.
constexpr int kFirstAreaPictureLeft = 640;
// With the picture height of 74 the area pictures end at 30 + 74 = 104, inside the banner's 123
// pixels.
constexpr int kAreaPictureTop = 30;
constexpr QSize kCommandButtonSize(104, 40);

// The area's value is its position in pictures_, clientPanels_, templateButtons_ and the local
// tables below. All of them must therefore keep the order Persons, Organisations, System, or a
// click would open the wrong area.
std::size_t IndexOf(WorkArea area) {
    return static_cast<std::size_t>(area);
}

QLabel* NewPictureLabel(const AppPaths& paths, const char* name, const char* file,
                        QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(ui::ProgramPicture(paths, file));
    return label;
}

// The panel is made without a parent; the layout in CreateClientPanels hands it to the client
// widget, which then owns it.
QWidget* NewClientPanel(const char* name) {
    auto* panel = new QWidget;
    panel->setObjectName(QString::fromLatin1(name));
    ui::PaintAsClientPanel(*panel);
    return panel;
}

// The button's "up" picture for its normal state and its "hot" one under the mouse.
QIcon CommandButtonIcon(const AppPaths& paths, const char* name) {
    // The object name goes in whole: "btn11" gives "btn_btn11_up.png" and "btn_btn11_hot.png".
    const std::string base = std::string("btn_") + name;
    QIcon icon;
    icon.addPixmap(ui::ProgramPicture(paths, base + "_up.png"), QIcon::Normal);
    icon.addPixmap(ui::ProgramPicture(paths, base + "_hot.png"), QIcon::Active);
    return icon;
}

QString ClockText() {
    // A fixed locale, so that the weekday from "dddd" is written in Chinese whatever the system's
    // language is.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    return chinese.toString(QDateTime::currentDateTime(),
                            QStringLiteral("yyyy年M月d日 dddd HH:mm:ss"));
}

} // namespace

// The QMainWindow base is complete before the members are built, so printing_ can take this window
// as its preview's parent. The body then builds from the top down and opens the first area last.
TfrmSysMain::TfrmSysMain(const AppPaths& paths, TdtmSQL& dataModule, QWidget* parent)
    : QMainWindow(parent), paths_(paths), data_(dataModule), printing_(paths, dataModule, *this) {
    setObjectName(QStringLiteral("frmSysMain"));
    setWindowTitle(QStringLiteral("OSMIR"));
    setWindowIcon(QIcon(ui::ProgramPicture(paths, "osmir.png")));
    QFont songFont(QStringLiteral("宋体"));
    // The size is in pixels, so the text keeps its proportion to the fixed-size pictures; child
    // widgets inherit the font unless they set their own.
    songFont.setPixelSize(13);
    setFont(songFont);
    resize(1280, 800);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateBanner());
    layout->addWidget(CreateCommandRow());
    layout->addWidget(CreateClientPanels(), 1);
    setCentralWidget(central);
    CreateButtonTemplates();
    CreateStatusBar();

    // Key preview: the window sees the key presses of all its children before they do.
    qApp->installEventFilter(this);

    // Must stay last: opening the area uses the banner pictures, the shown buttons, their
    // templates, the client panels and, through the area's status text, statusPane_. It also needs
    // Persons not to be active yet, since SwitchArea otherwise refuses and nothing is listed.
    imgXXGLClick();
}

TfrmSysMain::~TfrmSysMain() {
    // Taken off before the members go, so that no key press during the teardown is looked up in
    // areas_ or the button templates.
    qApp->removeEventFilter(this);
}

QWidget* TfrmSysMain::CreateBanner() {
    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("pnlTop"));
    top->setFixedHeight(kBannerHeight);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);

    auto* banner = new QWidget(top);
    banner->setObjectName(QStringLiteral("rztopPanel"));
    topLayout->addWidget(banner);
    auto* bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerLayout->setSpacing(0);
    bannerLayout->addWidget(NewPictureLabel(paths_, "Image2", "banner_left.jpg", banner));
    bannerLayout->addWidget(NewPictureLabel(paths_, "Image1", "banner_middle.jpg", banner));
    QLabel* fill = NewPictureLabel(paths_, "imgHint", "banner_fill.jpg", banner);
    fill->setScaledContents(true);
    fill->setMinimumWidth(1);
    // The fill's own picture width is ignored: it takes whatever room the two title pieces leave
    // and can shrink to one pixel, so it does not hold the window wide.
    fill->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bannerLayout->addWidget(fill, 1);

    const std::array<std::pair<WorkArea, const char*>, 3> names = {
        {{WorkArea::Persons, "imgXXGL"},
         {WorkArea::Organisations, "ImgJGGL"},
         {WorkArea::System, "ImgXTGL"}}};
    // Indexed by area, unlike the list above, whose order is the order on the screen from left to
    // right.
    const std::array<void (TfrmSysMain::*)(), 3> clicks = {
        &TfrmSysMain::imgXXGLClick, &TfrmSysMain::ImgJGGLClick, &TfrmSysMain::ImgXTGLClick};
    int left = kFirstAreaPictureLeft;
    for (const auto& [area, name] : names) {
        auto* picture = new TAreaPicture(banner);
        picture->setObjectName(QString::fromLatin1(name));
        // The pictures are placed by hand, outside bannerLayout, because they lie over its labels;
        // raising them below keeps them on top and clickable.
        picture->setGeometry(QRect(QPoint(left, kAreaPictureTop), kAreaPictureSize));
        picture->setScaledContents(true);
        picture->raise();
        connect(picture, &TAreaPicture::Clicked, this, clicks[IndexOf(area)]);
        pictures_[IndexOf(area)] = picture;
        // Each step is 86 + 10 = 96 pixels, which puts the three pictures at 640, 736 and 832.
        left += kAreaPictureSize.width() + 10;
    }
    return top;
}

// Builds a fixed row of empty buttons that all areas share. ShowAreaButtons gives them the look of
// the current area's templates and ClickShownButton passes their clicks on, so no command is
// connected here.
QWidget* TfrmSysMain::CreateCommandRow() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("pnlView"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(6);
    for (std::size_t i = 0; i < shownButtons_.size(); ++i) {
        auto* button = new QToolButton(row);
        button->setObjectName(QStringLiteral("btnBp%1").arg(i));
        // Qt's common style draws an icon's Active picture under the mouse only on auto-raise
        // buttons; without this the "hot" picture would not appear.
        button->setAutoRaise(true);
        button->setIconSize(kCommandButtonSize);
        button->setFixedSize(kCommandButtonSize + QSize(4, 4));
        // Only the position is captured; which command it means is decided at the click, from the
        // area current then.
        connect(button, &QToolButton::clicked, this, [this, i] { ClickShownButton(i); });
        layout->addWidget(button);
        shownButtons_[i] = button;
    }
    layout->addStretch(1);
    return row;
}

QWidget* TfrmSysMain::CreateClientPanels() {
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);

    personArea_ = new ui::TPersonArea(data_, paths_);
    // The pane is looked up when the signal comes, because CreateStatusBar makes it only after the
    // panels. The person area must report no text before that.
    connect(personArea_, &ui::TPersonArea::StatusTextChanged, this,
            [this](const QString& text) { statusPane_->setText(text); });
    // The area only asks; this window answers by running the registration form, so its buttons and
    // the area's own requests end in the same two handlers.
    connect(personArea_, &ui::TPersonArea::NewPersonRequested, this, &TfrmSysMain::btnNewPsnClick);
    connect(personArea_, &ui::TPersonArea::OpenPersonRequested, this,
            &TfrmSysMain::btnModifyPsnClick);
    personArea_->SetPrinting(
        {[this](ui::TPersonForm form, const std::optional<std::vector<std::string>>& persons) {
             // A list prints those persons, while an empty optional means the person loaded in the
             // current document, as RunRegistrationForm uses it.
             printing_.Preview(CardForm(form), persons);
         },
         [this](ui::TPersonForm form, const std::vector<std::string>& persons,
                const QString& file) { printing_.ToFile(CardForm(form), persons, file); }});
    QWidget* persons = personArea_;
    QWidget* organisations = NewClientPanel("pnlOrg");
    orgEditor_ = new ui::TfrmOrgMain(data_, paths_, organisations);
    auto* organisationsLayout = new QVBoxLayout(organisations);
    organisationsLayout->setContentsMargins(0, 0, 0, 0);
    organisationsLayout->addWidget(orgEditor_);
    // Opened already here because the export, backup and undo commands reload the editor's
    // selected organisation, and the user can reach them without having visited the Organisations
    // area.
    orgEditor_->OpenEditor();
    QWidget* system = NewClientPanel("pnlOther");
    auto* systemLayout = new QVBoxLayout(system);
    systemLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* background = NewPictureLabel(paths_, "Image3", "xtgl_back.jpg", system);
    background->setScaledContents(true);
    background->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    systemLayout->addWidget(background);

    clientPanels_ = {persons, organisations, system};
    for (QWidget* panel : clientPanels_) {
        layout->addWidget(panel);
    }
    // Leaves one panel visible from the start; the constructor's closing imgXXGLClick then changes
    // to the persons.
    ShowClientPanel(organisations);
    return client;
}

// Makes a command's template: a button on a panel that stays hidden, holding the icon, hint,
// enabled state and handler. The order of the calls for an area is the order of its buttons in the
// row, and the name is what ClickShortcut searches for.
QToolButton* TfrmSysMain::AddTemplateButton(WorkArea area, const char* name, const QString& hint,
                                            const Handler& handler) {
    static const std::array<const char*, 3> kTemplatePanels = {"pnlXXWH", "pnlJGGL", "pnlXTGL"};
    auto& buttons = templateButtons_[IndexOf(area)];
    // The area's first button creates the panel and later ones find it again. Only direct children
    // are searched, so a widget of the same name deep inside an editor cannot be taken for it.
    auto* panel = findChild<QWidget*>(QString::fromLatin1(kTemplatePanels[IndexOf(area)]),
                                      Qt::FindDirectChildrenOnly);
    if (panel == nullptr) {
        panel = new QWidget(this);
        panel->setObjectName(QString::fromLatin1(kTemplatePanels[IndexOf(area)]));
        panel->hide();
    }
    auto* button = new QToolButton(panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(CommandButtonIcon(paths_, name));
    button->setToolTip(hint);
    if (handler) {
        connect(button, &QToolButton::clicked, this, handler);
    } else {
        // Comes with its window; until then it says so by being disabled.
        button->setEnabled(false);
    }
    buttons.push_back(button);
    return button;
}

void TfrmSysMain::CreateButtonTemplates() {
    // This makes just the hint text, 'A' giving "Alt+A". The key itself is resolved in
    // ClickShortcut, so a changed letter has to be changed there too.
    const auto alt = [](char letter) { return QStringLiteral("Alt+%1").arg(QChar(letter)); };
    AddTemplateButton(WorkArea::Persons, "btn11", alt('A'),
                      [this] { personArea_->RequestNewPerson(); });
    AddTemplateButton(WorkArea::Persons, "btn12", alt('M'),
                      [this] { personArea_->RequestOpenSelectedPerson(); });
    AddTemplateButton(WorkArea::Persons, "btn13", alt('D'),
                      [this] { personArea_->DeleteSelectedPersons(); });
    AddTemplateButton(WorkArea::Persons, "btn14", alt('E'), [this] { btnExcelClick(); });
    AddTemplateButton(WorkArea::Persons, "btn15", QStringLiteral("数据检查"),
                      [this] { btnDataCheckClick(); });

    for (const auto& command : {std::pair{"btnOrgAdd", 'A'}, std::pair{"btnOrgDel", 'D'},
                                std::pair{"btnImport", 'I'}, std::pair{"btnExport", 'E'}}) {
        // The lambda needs its own copy of the pointer, since the loop's pair is gone by the time
        // of a click; the string literal it points to lives as long as the program.
        const char* name = command.first;
        AddTemplateButton(WorkArea::Organisations, name, alt(command.second),
                          [this, name] { ClickEditorButton(name); });
    }

    AddTemplateButton(WorkArea::System, "RzBmpButton1", QStringLiteral("上报数据"),
                      [this] { btnDataExportClick(); });
    AddTemplateButton(WorkArea::System, "RzBmpButton2", QStringLiteral("接收数据"),
                      [this] { btnDataImportClick(); });
    AddTemplateButton(WorkArea::System, "RzBmpButton3", QStringLiteral("数据备份"),
                      [this] { btnDataBackupClick(); });
    AddTemplateButton(WorkArea::System, "RzBmpButton4", QStringLiteral("数据恢复"),
                      [this] { btnDataRestoreClick(); });
    AddTemplateButton(WorkArea::System, "RzBmpButton5", QStringLiteral("数据初始化"),
                      [this] { btnDataInitClick(); });
    AddTemplateButton(WorkArea::System, "RzBmpButton6", QStringLiteral("修改密码"),
                      [this] { btnPassModiyClick(); });
    AddTemplateButton(WorkArea::System, "btnUndo", QStringLiteral("撤销上次操作"),
                      [this] { btnUndoClick(); });
}

void TfrmSysMain::CreateStatusBar() {
    versionPane_ = new QLabel(this);
    versionPane_->setObjectName(QStringLiteral("RzStatusPane1"));
    versionPane_->setFixedWidth(225);
    versionPane_->setText(QStringLiteral("OSMIR V") +
                          QString::fromStdString(GetFileVersion(ExecutablePath())));
    statusPane_ = new QLabel(this);
    statusPane_->setObjectName(QStringLiteral("RzStatusPane2"));
    clockPane_ = new QLabel(this);
    clockPane_->setObjectName(QStringLiteral("RzClockStatus1"));
    clockPane_->setFixedWidth(192);
    clockPane_->setAlignment(Qt::AlignCenter);
    // Filled at once, as the timer first fires after a second and the pane would be blank until
    // then.
    clockPane_->setText(ClockText());
    // Owned by the pane, so the ticking ends when the pane is destroyed.
    auto* clock = new QTimer(clockPane_);
    connect(clock, &QTimer::timeout, clockPane_, [this] { clockPane_->setText(ClockText()); });
    clock->start(1000);

    statusBar()->addWidget(versionPane_);
    statusBar()->addWidget(statusPane_, 1);
    statusBar()->addPermanentWidget(clockPane_);
}

void TfrmSysMain::BringToFront() {
    // Only the minimised flag is cleared, so a window that was maximised before it was minimised
    // comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// Returns false, with nothing touched, when the area is already active. The click handlers stop on
// that, so a second click on the current area's picture does not reload it and lose the user's
// place.
bool TfrmSysMain::SwitchArea(WorkArea area) {
    if (areas_.Picture(area).IsActive()) {
        return false;
    }
    if (areas_.Current() == WorkArea::Organisations) {
        // Leaving the editor: it offers to save its pending changes first.
        orgEditor_->frmtr1vTvTreeClick();
    }
    // Comes after the editor's turn above, which depends on Organisations still being the current
    // area.
    areas_.Activate(area);
    ShowAreaButtons(area);
    // All pictures are refreshed, not just the one clicked, because the area being left changes
    // its picture as well.
    for (const WorkArea each : shell::kWorkAreas) {
        const shell::TAreaPicture& state = areas_.Picture(each);
        TAreaPicture* picture = pictures_[IndexOf(each)];
        picture->SetHint(ui::ToQt(state.hint));
        picture->setPixmap(ui::ProgramPicture(paths_, state.FileName()));
    }
    return true;
}

// Copies the templates' look as it is now; a template enabled or disabled later shows in the row
// only after another call. Organisations has four templates, so positions from 4 up are emptied
// and hidden there. Templates beyond the row's length would get no button but would still answer
// to their shortcut.
void TfrmSysMain::ShowAreaButtons(WorkArea area) {
    const auto& buttons = templateButtons_[IndexOf(area)];
    for (std::size_t i = 0; i < shownButtons_.size(); ++i) {
        QToolButton* shown = shownButtons_[i];
        if (i < buttons.size()) {
            shown->setIcon(buttons[i]->icon());
            shown->setToolTip(buttons[i]->toolTip());
            shown->setEnabled(buttons[i]->isEnabled());
            shown->show();
        } else {
            shown->setIcon(QIcon());
            shown->setToolTip(QString());
            shown->hide();
        }
    }
}

// The same position means different commands: position 2 is btn13, deleting persons, in the
// Persons area and btnImport in Organisations. The real work is done by the hidden template's
// click, which does nothing while that template is disabled.
void TfrmSysMain::ClickShownButton(std::size_t position) const {
    const auto& buttons = templateButtons_[IndexOf(areas_.Current())];
    if (position < buttons.size()) {
        buttons[position]->click();
    }
}

void TfrmSysMain::ClickEditorButton(const char* name) const {
    // The name must belong to a push button directly under the editor, since the result is used
    // unchecked. Going through the editor's own button keeps its rules: a click on a button the
    // editor has disabled does nothing.
    orgEditor_->findChild<QPushButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)
        ->click();
}

// Compares addresses, so a panel that is not one of the three, or null, hides them all.
void TfrmSysMain::ShowClientPanel(const QWidget* panel) {
    for (QWidget* each : clientPanels_) {
        each->setVisible(each == panel);
    }
}

void TfrmSysMain::imgXXGLClick() {
    if (!SwitchArea(WorkArea::Persons)) {
        return;
    }
    ShowClientPanel(clientPanels_[IndexOf(WorkArea::Persons)]);
    // Runs after SwitchArea, so changes saved on leaving the organisation editor are in the
    // database before the persons are listed.
    personArea_->ShowFirstOrgPersons();
}

void TfrmSysMain::ImgJGGLClick() {
    if (!SwitchArea(WorkArea::Organisations)) {
        return;
    }
    // The editor reloads the organisations it shows from the database.
    if (TCommonStru* orgs = WorkingPsnStru().OrgSet()) {
        // Rows marked as deleted are dropped too. Unsaved edits had their chance when SwitchArea
        // last left this area; clearing after OpenEditor instead would empty what it had just
        // loaded.
        orgs->ClearData(DeletedRows::Discard);
    }
    orgEditor_->OpenEditor();
    orgEditor_->SelectOrganisation(org::kRootOrgCode);
    ShowClientPanel(clientPanels_[IndexOf(WorkArea::Organisations)]);
    // The pane still shows the person area's last text, which means nothing here.
    statusPane_->clear();
}

void TfrmSysMain::ImgXTGLClick() {
    setUpdatesEnabled(false);
    const bool switched = SwitchArea(WorkArea::System);
    // The buttons and pictures change in one repaint instead of one by one. Updates come back on
    // before the early return, or a click on the already active picture would leave the window
    // frozen.
    setUpdatesEnabled(true);
    if (!switched) {
        return;
    }
    ShowClientPanel(clientPanels_[IndexOf(WorkArea::System)]);
    statusPane_->clear();
}

bool TfrmSysMain::ClickShortcut(const QKeyEvent& key) const {
    // The docked editor's own keys are those of the area's buttons, and it also knows when a
    // received structure refuses adding and deleting.
    if (areas_.Current() == WorkArea::Organisations) {
        return orgEditor_->ClickShortcut(key);
    }
    // Only plain letters can be shortcuts, and this range check is what makes the conversion to a
    // char below valid.
    if (key.key() < Qt::Key_A || key.key() > Qt::Key_Z) {
        return false;
    }
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    // The letter is computed from its distance to Key_A: Key_D is 3 further and gives 'D'. The
    // last field says whether any modifier besides Alt is held, so Alt+Shift+D differs from Alt+D;
    // the keypad flag was removed first and does not count.
    const shell::TShortcutKey shortcut{static_cast<char>('A' + (key.key() - Qt::Key_A)),
                                       held.testFlag(Qt::AltModifier),
                                       (held & ~Qt::AltModifier) != Qt::NoModifier};
    const auto name = shell::ShortcutButton(areas_.Current(), shortcut);
    if (!name) {
        return false;
    }
    for (QToolButton* button : templateButtons_[IndexOf(areas_.Current())]) {
        if (button->objectName() == ui::ToQt(*name)) {
            button->click();
            // True even when the button is disabled and the click did nothing, so the key press is
            // still used up and does not reach the focused field.
            return true;
        }
    }
    return false;
}

bool TfrmSysMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The filter sits on the application and sees the events of every object. The cast passes
        // over the native window objects, and the window() test below leaves alone the dialogs,
        // which are windows of their own and handle their keys themselves.
        const auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = dynamic_cast<QKeyEvent*>(event);
        if (widget != nullptr && key != nullptr && widget->window() == this &&
            ClickShortcut(*key)) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// A person is entered into an organisation: without one the new person is refused.
void TfrmSysMain::btnNewPsnClick() {
    if (const std::optional<std::string> refusal = shell::NewPersonRefusal(CodeTables())) {
        ui::Prompter::Information(this, ui::ToQt(*refusal));
        return;
    }
    RunRegistrationForm(this, [](ui::TFrmGwyInfo& form) { form.NewPerson(); });
}

void TfrmSysMain::btnModifyPsnClick(int index) {
    // The whole listing is handed over, not just the chosen person, so the form knows that
    // person's neighbours.
    std::vector<std::string> personIds;
    for (const TPersonInfo& person : personArea_->Listing().PersonList()) {
        personIds.push_back(person.A0000);
    }
    // With three persons listed, 0 to 2 pass, while -1 or 3 ends here without a message.
    if (index < 0 || static_cast<std::size_t>(index) >= personIds.size()) {
        return;
    }
    RunRegistrationForm(this, [&personIds, index](ui::TFrmGwyInfo& form) {
        // Copied before the next line moves the list away, after which personIds can no longer be
        // read.
        const std::string personId = personIds[static_cast<std::size_t>(index)];
        form.SetPersonList(std::move(personIds), index);
        form.OpenPerson(personId);
    });
}

void TfrmSysMain::OpenPersonAtCell(QWidget* parent, const std::string& personId,
                                   const std::string& cellName) {
    RunRegistrationForm(parent, [&personId, &cellName](ui::TFrmGwyInfo& form) {
        // The form gets a list of this one person, and the move to the cell comes last, once the
        // person is open.
        form.SetPersonList({personId}, 0);
        form.OpenPerson(personId);
        form.MoveToCell(cellName);
    });
}

// Runs the registration form modally; "prepare" loads the person before it is shown and may use
// the caller's locals, since it is called before this method returns. A failure in building,
// preparing or running the form is reported with its chain of causes.
void TfrmSysMain::RunRegistrationForm(QWidget* parent,
                                      const std::function<void(ui::TFrmGwyInfo& form)>& prepare) {
    try {
        // The form keeps a pointer to the progress display, and the display refers to the window.
        // Declared in this order, they are destroyed in reverse and none outlives what it uses.
        ui::TFmProgressBar window;
        ui::TProgressDisplayOf<ui::TFmProgressBar> progress(window);
        ui::TFrmGwyInfo form(paths_, data_, CodeTables(), &progress, parent);
        form.SetPrinting([this](ui::TGwyPrintForm printed) {
            printing_.Preview(CardForm(printed), std::nullopt);
        });
        prepare(form);
        form.exec(); // maximised by itself
    } catch (const std::exception& error) {
        ui::Prompter::Error(this, QStringLiteral("人员信息打开失败！"),
                            ui::Prompter::kNoticeCaption,
                            QString::fromStdString(DescribeError(error)));
    }
    // Outside the try block, so the list is read again after a failure too; something may have
    // been saved before it.
    personArea_->RefreshPersons();
}

// The registration form's save checks on the persons listed for the organisation selected in
// the tree, with its subordinates when "包含下级" is ticked. The tree always shows the pseudo
// organisations, so an organisation is selected once the area has listed one.
void TfrmSysMain::btnDataCheckClick() {
    const std::optional<std::string> orgCode = personArea_->SelectedOrgCode();
    if (!orgCode) {
        return;
    }
    ui::TfrmDataCheck dialog(paths_, data_, CodeTables(), this);
    connect(&dialog, &ui::TfrmDataCheck::OpenPersonAtCell, this,
            [this, &dialog](const QString& personId, const QString& cellName) {
                // The check dialog is the parent, so the registration form opens above it and the
                // user returns to the list of findings on closing it.
                OpenPersonAtCell(&dialog, ui::ToCore(personId), ui::ToCore(cellName));
            });
    ui::TFmProgressBar window;
    ui::TProgressDisplayOf<ui::TFmProgressBar> progress(window);
    // The check runs before the dialog is shown, and a false result means there is nothing to
    // open.
    if (dialog.CheckOrganisation(*orgCode, personArea_->SelectedSubordinates(), &progress)) {
        dialog.exec();
    }
}

// The selected persons' registration sheets into workbooks of the folder chosen, through a
// registration window that is never shown. The export reports nothing: the files written are
// what the user sees, and a failure stops it.
void TfrmSysMain::btnExcelClick() {
    const std::vector<std::string> personIds = personArea_->SelectedPersonIds();
    if (personIds.empty()) {
        ui::Prompter::Information(this, QStringLiteral("请选择人员！"));
        return;
    }
    const QString folder = ui::Prompter::Folder(this, QStringLiteral("选择文件夹"));
    // An empty name means that the folder choice was cancelled, which ends the command quietly.
    if (folder.isEmpty()) {
        return;
    }
    try {
        ui::TFmProgressBar window;
        ui::TProgressDisplayOf<ui::TFmProgressBar> progress(window);
        ui::TFrmGwyInfo form(paths_, data_, CodeTables(), &progress, this);
        // The form is used without exec() or a person list, and the persons shown are not
        // refreshed afterwards, unlike in RunRegistrationForm.
        form.ExportExcelFiles(ui::ToCore(folder), personIds);
    } catch (const std::exception& error) {
        ui::Prompter::Error(this, QStringLiteral("人员信息打开失败！"),
                            ui::Prompter::kNoticeCaption,
                            QString::fromStdString(DescribeError(error)));
    }
}

// A package written from every set replaced the rows of the working organisation set that the
// editor shows.
void TfrmSysMain::btnDataExportClick() {
    ui::TFmProgressBar window;
    ui::TProgressDisplayOf<ui::TFmProgressBar> progress(window);
    if (ui::RunReportExport(this, data_, &progress).Succeeded()) {
        orgEditor_->ReloadSelectedOrganisation();
    }
}

void TfrmSysMain::btnDataBackupClick() {
    ui::TFmProgressBar window;
    ui::TProgressDisplayOf<ui::TFmProgressBar> progress(window);
    if (ui::RunBackup(this, data_, &progress).Succeeded()) {
        orgEditor_->ReloadSelectedOrganisation();
    }
}

void TfrmSysMain::btnDataRestoreClick() {
    ui::TFmProgressBar window;
    ui::TProgressDisplayOf<ui::TFmProgressBar> progress(window);
    // No reload follows here: the command belongs to the System area, and going from there to
    // either other area reads its data anew, through ImgJGGLClick or imgXXGLClick.
    ui::RunRestore(this, data_, &progress);
}

void TfrmSysMain::btnDataImportClick() {
    ui::TFmProgressBar window;
    ui::TProgressDisplayOf<ui::TFmProgressBar> progress(window);
    ui::ReceiveData(data_, &progress, this, ui::OrgTreePictures(paths_.ImgDir()));
}

void TfrmSysMain::btnDataInitClick() {
    ui::RunInitialisation(this, data_);
}

void TfrmSysMain::btnUndoClick() {
    // The editor is reloaded only after an undo that succeeded; otherwise its rows are left as
    // they are.
    if (ui::RunUndo(this, data_).Succeeded()) {
        orgEditor_->ReloadSelectedOrganisation();
    }
}

void TfrmSysMain::btnPassModiyClick() {
    ui::TfrmPassword dialog(data_, this);
    dialog.exec();
}

} // namespace osmir::app
