// The client panel of the person-information area.
#include "shell/ui/personarea.h"

#include "base/apppaths.h"
#include "base/errorchain.h"
#include "base/ui/clientpanel.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "datamodule/personlistcolumns.h"
#include "model/codetree.h"
#include "model/nodeinfos.h"
#include "model/opencode.h"
#include "model/opencodestru.h"
#include "model/orgtablemode.h"
#include "model/setcodes.h"
#include "model/ui/treeframe.h"
#include "model/ui/treepictures.h"
#include "shell/ui/personlistmodel.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace osmir::ui {

namespace {

// Puts a name search and an organisation tree beside a list of persons and keeps the view in step
// with listing_. Searches, tree selections, clicks on the subordinates box and refreshes run
// through ListAndShow, which changes listing_ and then has FillPersonList show it. Row i of the
// view is entry i of listing_.PersonList(), and selecting, printing, deleting and opening persons
// all rely on that. Printing is supplied from outside through SetPrinting, and requests to enter
// or open a person leave as signals.
constexpr int kLeftPanelWidth = 248;
// The report list's header is drawn this much taller than its style computes.
constexpr int kExtraHeaderHeight = 3;

const QString kListingFailed = QStringLiteral("人员列表读取失败！");
const QString kPrintFailed = QStringLiteral("打印失败！");

// The image indexes of OrgTreePictures.
constexpr int kUnitImage = 0;
constexpr int kGroupImage = 1;
// The selected pictures follow the plain ones in the same order: a selected unit is 0 + 2 = 2, a
// selected group 1 + 2 = 3.
constexpr int kSelectedOffset = 2;

// Units and the pseudo organisations show the unit picture, groups the group picture,
// internal departments none.
std::optional<int> OrgTreeImage(const TNodeInfos& node, NodeImageState state) {
    const std::string_view type = node.GetAttr(kOrgTypeField.data());
    const bool pseudo = node.GetCode() == kOtherOrgsCode || node.GetCode() == kRetiredStaffCode;
    const int offset = state == NodeImageState::Selected ? kSelectedOffset : 0;
    // The pseudo organisations are recognised by their codes, so they get the unit picture
    // whatever their type attribute says.
    if (type == kLegalPersonUnit || pseudo) {
        return kUnitImage + offset;
    }
    if (type == kOrgGroup) {
        return kGroupImage + offset;
    }
    return std::nullopt;
}

// The header of the report list, a little taller than computed.
class TPersonListHeader : public QHeaderView {
public:
    explicit TPersonListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        size.rheight() += kExtraHeaderHeight;
        return size;
    }
};

// The selection stays drawn as it is while the list has no focus.
void KeepSelectionVisible(QWidget& view) {
    // Copies the active highlight colours into the inactive group, which Qt uses for a window that
    // is not the active one.
    QPalette palette = view.palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    view.setPalette(palette);
}

} // namespace

TPersonArea::TPersonArea(TdtmSQL& dataModule, const AppPaths& paths, QWidget* parent)
    : QWidget(parent), dataModule_(dataModule), listing_(dataModule) {
    setObjectName(QStringLiteral("pnlCenter"));
    PaintAsClientPanel(*this);

    // The two panels may be built in either order, as C++ does not fix the order of arguments;
    // neither function may use a widget that the other creates. The lines below need both to have
    // run.
    SplitPanel(*this, CreateLeftPanel(), CreatePersonList(), kLeftPanelWidth);

    frmtr1_->SetShowSearchCode(false);
    frmtr1_->SetImageChooser(OrgTreeImage);
    frmtr1_->SetImageProvider(OrgTreePictures(paths.ImgDir()));
    frmtr1_->BindTable(TOpenCodeStru::kOrgTableName, OrgTableModeText(OrgTableMode::MainTree));
    // Connected after the table is bound, so that binding cannot start a listing.
    connect(frmtr1_, &TframeTree::selectedNodeChanged, this, &TPersonArea::TreeSelectionChanged);
    // The clicked signal comes only from the operator; setting the box from code lists nothing,
    // which toggled would do.
    connect(cbOrgLink_, &QCheckBox::clicked, this, &TPersonArea::OrgLinkClicked);
    connect(searchButton_, &QPushButton::clicked, this, &TPersonArea::SearchByName);
    connect(edtPsnName_, &QLineEdit::returnPressed, this, &TPersonArea::SearchByName);
    // Nothing is listed yet; this gives the columns their widths and sets the first status text.
    FillPersonList();
}

TPersonArea::~TPersonArea() = default;

QWidget* TPersonArea::CreateLeftPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pn11"));

    edtPsnName_ = new QLineEdit(panel);
    edtPsnName_->setObjectName(QStringLiteral("edtPsnName"));
    searchButton_ = new QPushButton(QStringLiteral("查找"), panel);
    searchButton_->setObjectName(QStringLiteral("RzBitBtn1"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(edtPsnName_, 1);
    searchRow->addWidget(searchButton_);

    auto* pages = new QTabWidget(panel);
    auto* treePage = new QWidget(pages);
    frmtr1_ = new TframeTree(treePage);
    frmtr1_->setObjectName(QStringLiteral("frmtr1"));
    cbOrgLink_ = new QCheckBox(QStringLiteral("包含下级"), treePage);
    cbOrgLink_->setObjectName(QStringLiteral("cbOrgLink"));
    auto* treeLayout = new QVBoxLayout(treePage);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(frmtr1_, 1);
    treeLayout->addWidget(cbOrgLink_);
    pages->addTab(treePage, QStringLiteral("机构树"));

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(searchRow);
    layout->addWidget(pages, 1);
    return panel;
}

QTableView* TPersonArea::CreatePersonList() {
    lvPerson_ = new QTableView(this);
    lvPerson_->setObjectName(QStringLiteral("lvPerson"));
    lvPerson_->setHorizontalHeader(new TPersonListHeader(lvPerson_));
    model_ = new TPersonListModel(lvPerson_);
    // setModel also creates the selection model that SelectedPersonIds and FirstSelectedIndex ask
    // for the selected rows.
    lvPerson_->setModel(model_);
    lvPerson_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPerson_->setShowGrid(true);
    lvPerson_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPerson_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Row numbers are used as indexes into listing_.PersonList(), so the view must not reorder the
    // rows by itself.
    lvPerson_->setSortingEnabled(false);
    lvPerson_->setWordWrap(false);
    lvPerson_->horizontalHeader()->setSectionsClickable(false);
    lvPerson_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvPerson_->horizontalHeader()->setStretchLastSection(false);
    // Every row as high as the others, so that thousands of rows need no measuring.
    lvPerson_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvPerson_->verticalHeader()->hide();
    KeepSelectionVisible(*lvPerson_);

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    AddPrintItems();
    lvPerson_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvPerson_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A scroll area such as the table reports the position in viewport coordinates, so the
        // viewport, not the table, has to map it to the screen.
        popupMenu_->popup(lvPerson_->viewport()->mapToGlobal(at));
    });
    connect(lvPerson_, &QAbstractItemView::doubleClicked, this,
            &TPersonArea::RequestOpenSelectedPerson);
    return lvPerson_;
}

// N1 and N2 show the forms in the preview; the submenu below them writes them into a PDF file.
// They work once the program has given its printing.
void TPersonArea::AddPrintItems() {
    struct Item {
        const char* name;
        const char* text;
        TPersonForm form;
    };
    constexpr std::array<Item, 2> kPreviewItems{
        {{"N1", "任免审批表", TPersonForm::Appointment},
         {"N2", "公务员登记表", TPersonForm::Registration}}};
    constexpr std::array<Item, 2> kFileItems{
        {{"N3", "任免审批表...", TPersonForm::Appointment},
         {"N4", "公务员登记表...", TPersonForm::Registration}}};
    for (const Item& item : kPreviewItems) {
        QAction* action = popupMenu_->addAction(QString::fromUtf8(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setEnabled(false);
        // The form is captured by value: item and its array are gone when the menu entry is
        // chosen.
        connect(action, &QAction::triggered, this,
                [this, form = item.form] { PrintSelectedPersons(form); });
    }
    QMenu* toFile = popupMenu_->addMenu(QStringLiteral("打印到文件..."));
    toFile->setObjectName(QStringLiteral("mnuPrintToFile"));
    // Disabling the submenu blocks both entries in it, so SetPrinting switches the submenu and not
    // N3 and N4.
    toFile->setEnabled(false);
    for (const Item& item : kFileItems) {
        QAction* action = toFile->addAction(QString::fromUtf8(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        connect(action, &QAction::triggered, this,
                [this, form = item.form] { PrintSelectedPersonsToFile(form); });
    }
}

// Can be called again: each call replaces both functions, and an empty one disables its entries.
// The entries are looked up by the object names given in AddPrintItems, so the names must change
// in both places together.
void TPersonArea::SetPrinting(TPersonPrinting printing) {
    printing_ = std::move(printing);
    for (const char* name : {"N1", "N2"}) {
        popupMenu_->findChild<QAction*>(QString::fromLatin1(name))
            ->setEnabled(static_cast<bool>(printing_.preview));
    }
    popupMenu_->findChild<QMenu*>(QStringLiteral("mnuPrintToFile"))
        ->setEnabled(static_cast<bool>(printing_.toFile));
}

// The printing operations run in slots of menu actions, and an exception must not escape into Qt's
// event loop; it is shown with its cause instead.
void TPersonArea::RunPrinting(const std::function<void()>& print) {
    try {
        print();
    } catch (const std::exception& error) {
        Prompter::Error(this, kPrintFailed, Prompter::kNoticeCaption,
                        QString::fromStdString(DescribeError(error)));
    }
}

void TPersonArea::PrintSelectedPersons(TPersonForm form) {
    const std::vector<std::string> ids = SelectedPersonIds();
    if (ids.empty() || !printing_.preview) {
        return;
    }
    // Capturing by reference works because RunPrinting calls the function before it returns.
    RunPrinting([&] {
        // A single person is loaded into the data module first and printed without a list, which
        // stands for the person loaded there. Several go as a list, with no loading here. Loading
        // inside RunPrinting reports its failure like one of printing.
        if (ids.size() == 1) {
            dataModule_.LoadPerson(ids.front());
            printing_.preview(form, std::nullopt);
        } else {
            printing_.preview(form, ids);
        }
    });
}

void TPersonArea::PrintSelectedPersonsToFile(TPersonForm form) {
    const std::vector<std::string> ids = SelectedPersonIds();
    if (!printing_.toFile) {
        return;
    }
    // Asked before the file dialog, so that the operator does not choose a file for nothing.
    if (ids.empty()) {
        Prompter::Information(this, QStringLiteral("请选择人员！"));
        return;
    }
    const QString file =
        Prompter::SaveFile(this, QStringLiteral("打印到文件"), QStringLiteral("PDF文件 (*.pdf)"),
                           QStringLiteral(".pdf"));
    // An empty name means that no file was chosen; nothing is printed.
    if (file.isEmpty()) {
        return;
    }
    // Unlike the preview, a single person is passed as a list of one here and is not loaded first.
    RunPrinting([&] { printing_.toFile(form, ids, file); });
}

Subordinates TPersonArea::SelectedSubordinates() const {
    return cbOrgLink_->isChecked() ? Subordinates::Included : Subordinates::Excluded;
}

std::optional<std::string> TPersonArea::SelectedOrgCode() const {
    if (const TNodeInfos* node = frmtr1_->GetSelectedNode()) {
        return std::string(node->GetCode());
    }
    return std::nullopt;
}

// A cleared selection (null) keeps the present list. The flag is off while ShowFirstOrgPersons
// moves the selection itself.
void TPersonArea::TreeSelectionChanged(const TNodeInfos* node) {
    if (listingOnTreeChange_ && node != nullptr) {
        ListOrganisation(std::string(node->GetCode()));
    }
}

// Lists the selected organisation again with the new setting, also when the list shows the result
// of a name search; with no node selected nothing changes.
void TPersonArea::OrgLinkClicked() {
    if (const TNodeInfos* node = frmtr1_->GetSelectedNode()) {
        ListOrganisation(std::string(node->GetCode()));
    }
}

void TPersonArea::SearchByName() {
    const std::string name = edtPsnName_->text().trimmed().toStdString();
    // A blank name is stopped here because Getlist, given neither name nor code, would empty the
    // list.
    if (!name.empty()) {
        ListAndShow([this, &name] { listing_.Getlist(name, {}, SelectedSubordinates()); });
    }
}

void TPersonArea::ListOrganisation(const std::string& code) {
    // The empty name matters: Getlist would prefer a name to the code.
    ListAndShow([this, &code] { listing_.Getlist({}, code, SelectedSubordinates()); });
}

void TPersonArea::ShowFirstOrgPersons() {
    const TOpenCode* table = frmtr1_->Table();
    if (table == nullptr || table->NodeCount() == 0) {
        return;
    }
    // Copied into a string of its own, since the code is still needed after Locate has changed the
    // tree's selection.
    const std::string code(table->GetNode(0).GetCode());
    {
        // Listed once, below, also when the node was selected already.
        const QScopedValueRollback quiet(listingOnTreeChange_, false);
        frmtr1_->Locate(code);
    }
    ListOrganisation(code);
}

void TPersonArea::RefreshPersons() {
    ListAndShow([this] { listing_.Refresh(); });
}

// Every listing goes through here, so that the view is filled again on success and on failure
// alike. The function changes listing_ in place; until FillPersonList runs, the model has not been
// told of the new rows.
void TPersonArea::ListAndShow(const std::function<void()>& listing) {
    try {
        listing();
    } catch (const std::exception& error) {
        // The emptied list is shown before the message box lets the view repaint.
        FillPersonList();
        Prompter::Error(this, kListingFailed, Prompter::kNoticeCaption,
                        QString::fromStdString(DescribeError(error)));
        return;
    }
    FillPersonList();
}

void TPersonArea::FillPersonList() {
    // The model gets the address of the list inside listing_, the same at each call, so this must
    // be repeated after every change of that list.
    model_->SetPersons(&listing_.PersonList());
    for (std::size_t column = 0; column < kPersonListColumns.size(); ++column) {
        // Set at each fill, so a column the operator has dragged returns to its defined width.
        lvPerson_->setColumnWidth(static_cast<int>(column), kPersonListColumns[column].width);
    }
    const TNodeInfos* node = frmtr1_->GetSelectedNode();
    // The caption is that of the selected node even after a name search: with 机构A selected and 12
    // rows the text is "机构A  (共12人)". With no node and no rows it is empty.
    const QString text = QString::fromStdString(
        listing_.StatusText(node == nullptr ? std::string_view() : node->GetCaption()));
    // Listeners hear only of real changes; a refresh that finds as many rows under the same
    // caption emits nothing.
    if (text != statusText_) {
        statusText_ = text;
        emit StatusTextChanged(statusText_);
    }
}

std::vector<std::string> TPersonArea::SelectedPersonIds() const {
    QModelIndexList rows = lvPerson_->selectionModel()->selectedRows();
    // Qt returns the selected rows in no promised order; sorting makes persons print and delete in
    // list order. With rows 5, 2 and 3 selected, and 2 and 3 the same person, the result is the
    // person of row 2, then that of row 5.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::string> ids;
    for (const QModelIndex& row : rows) {
        const std::string& id = listing_.PersonList().at(static_cast<std::size_t>(row.row())).A0000;
        // A person listed once per highest education is one person.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Gives the topmost selected row, not the one selected first: rows 7 and 4 give 4. The empty case
// returns early because min_element would yield the end iterator, which must not be dereferenced.
std::optional<int> TPersonArea::FirstSelectedIndex() const {
    const QModelIndexList rows = lvPerson_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return std::min_element(
               rows.begin(), rows.end(),
               [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); })
        ->row();
}

void TPersonArea::DeleteSelectedPersons() {
    const std::vector<std::string> ids = SelectedPersonIds();
    if (ids.empty()) {
        return;
    }
    // The number counts persons, not rows: three selected rows of two persons ask about 2.
    const QString question = QStringLiteral("您确认要删除当前选择的%1个人员吗？")
                                 .arg(static_cast<qulonglong>(ids.size()));
    if (Prompter::WarningQuestion(this, question, QStringLiteral("删除提醒"))) {
        listing_.DeletePersons(ids);
    }
    // Deleting shortens the list the model was given, so it has to be handed over again. After a
    // refusal the same rows are simply shown anew.
    FillPersonList();
}

void TPersonArea::RequestNewPerson() {
    emit NewPersonRequested();
}

// Also the target of a double click in the list. The signal carries the row, which is the index
// into listing_.PersonList() and holds only until the next listing or deletion; without a
// selection nothing is emitted.
void TPersonArea::RequestOpenSelectedPerson() {
    if (const std::optional<int> index = FirstSelectedIndex()) {
        emit OpenPersonRequested(*index);
    }
}

} // namespace osmir::ui
