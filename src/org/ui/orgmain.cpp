// The organisation editor.
#include "org/ui/orgmain.h"

#include "base/apppaths.h"
#include "base/errorchain.h"
#include "base/ui/clientpanel.h"
#include "base/ui/coretext.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "exchange/orgpackage.h"
#include "exchange/ui/exchangeprompts.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/nodeinfos.h"
#include "model/opencode.h"
#include "model/opencodestru.h"
#include "model/orgtablemode.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "model/ui/buttonedit.h"
#include "model/ui/editlink.h"
#include "model/ui/treeframe.h"
#include "model/ui/treepictures.h"
#include "org/orgcounts.h"
#include "org/orgdeletion.h"
#include "org/orgeditorkeys.h"
#include "org/orgeditorpackages.h"
#include "org/orgrecord.h"
#include "org/orgvalidation.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace osmir::ui {

namespace {

using org::OrgType;

// Builds the organisation editor, a tree beside the edits of one record, and runs its commands on
// the working organisation set. Selecting a node loads its organisation into the set, from there
// into the edits, and the type then decides which panels show. Saving goes the other way, from the
// edits through validation into the record and the database, after which the tree is rebuilt.
// isNew_ and editNodeCode_ carry the state between commands: an existing record has its own code
// there, a new one its parent's. OpenEditor comes first after construction, as it binds the edits
// and fills the tree.
constexpr int kLeftPanelWidth = 248;
constexpr int kNameRowsHeight = 58;
constexpr int kButtonRowHeight = 40;

const QString kPackageFilter = QStringLiteral("单位结构包(*.vqun)");
const QString kPackageExtension = QStringLiteral(".vqun");
// A failure of the database or the documents that no message of its own reports.
const QString kOperationFailed = QStringLiteral("机构信息操作失败！");

// The editor's image list: a unit 0 (2 selected), a group 3 (5 selected).
std::vector<std::string> UnitTreeImageFiles() {
    // The position in the list is the image index, so the empty entries at 1 and 4 hold places:
    // without them the later pictures would move to other numbers.
    return {kTreeUnitPicture,  {}, kTreeUnitSelectedPicture,
            kTreeGroupPicture, {}, kTreeGroupSelectedPicture};
}

std::optional<int> UnitTreeImage(const TNodeInfos& node, NodeImageState state) {
    return org::OrgTreeImage(node.GetAttr(kOrgTypeField.data()), state == NodeImageState::Selected);
}

QWidget* NewPanel(const char* name, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

QLabel* NewLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The grid of a group box of counts, tight enough for a two-line caption row, the planned
// edits and the actual counts in the panel's height.
QGridLayout* NewCountGrid(QGroupBox& box) {
    auto* grid = new QGridLayout(&box);
    grid->setContentsMargins(6, 0, 6, 0);
    grid->setVerticalSpacing(0);
    return grid;
}

// Disabling a Qt widget disables its children as well, so the edits inside a collapsed panel take
// no keyboard focus although the panel itself stays visible.
void ApplyPanelLayout(QWidget& panel, const org::TPanelLayout& layout) {
    panel.setFixedHeight(layout.height);
    panel.setVisible(layout.visible);
    panel.setEnabled(layout.enabled);
}

// A count edit column of a group box: its caption, its planned edit and its actual label.
struct TCountColumn {
    const char* caption;
    std::string_view field;
};

// The object name is what ties an edit to its field: Edit() finds it again by this name, and a
// refusal names its control the same way.
TButtonEdit* NewEdit(std::string_view field, QWidget* parent) {
    auto* edit = new TButtonEdit(parent);
    edit->setObjectName(ToQt(org::EditName(field)));
    return edit;
}

// Named after its field so that the methods filling in the counts can find it; "0" stands until
// they do.
QLabel* NewCountLabel(std::string_view field, QWidget* parent) {
    QLabel* label = NewLabel(QStringLiteral("0"), parent);
    label->setObjectName(ToQt(org::CountLabelName(field)));
    return label;
}

// Asks the current document on each call instead of keeping a pointer, and turns a missing set
// into an exception so that callers can work with a reference.
TCommonStru& Orgs() {
    TCommonStru* orgs = CurrentPsnStru().OrgSet();
    if (orgs == nullptr) {
        throw std::logic_error("the field definitions hold no organisation set");
    }
    return *orgs;
}

// The field of the record on screen, empty without one.
std::string RecordValue(std::string_view field) {
    const TCommonStru& orgs = Orgs();
    return orgs.Eof() ? std::string() : orgs.FieldByName(field).GetValue();
}

} // namespace

TfrmOrgMain::TfrmOrgMain(TdtmSQL& dataModule, const AppPaths& paths, QWidget* parent)
    : QWidget(parent), data_(dataModule) {
    setObjectName(QStringLiteral("frmOrgMain"));
    setWindowTitle(QStringLiteral("机构信息维护"));
    PaintAsClientPanel(*this);

    // C++ does not fix which of the two panels is created first, so neither method may use a
    // member the other one sets. Both must be done before the connections below, which use their
    // widgets.
    SplitPanel(*this, CreateLeftPanel(), CreateContent(), kLeftPanelWidth);
    CreateHiddenButtons();

    frmtr1_->SetShowSearchCode(false);
    frmtr1_->SetImageChooser(UnitTreeImage);
    frmtr1_->SetImageProvider(TreePicturesFrom(paths.ImgDir(), UnitTreeImageFiles()));
    // A click that selects a node changes the selection; the change is the click.
    connect(frmtr1_, &TframeTree::selectedNodeChanged, this,
            [this] { Guarded(&TfrmOrgMain::frmtr1vTvTreeClick); });
    connect(rzbtnSearch_, &QPushButton::clicked, this,
            [this] { Guarded(&TfrmOrgMain::rzbtnSearchClick); });
    connect(edtPsnName_, &QLineEdit::returnPressed, this, [this] {
        if (org::SearchOnEnter(ToCore(edtPsnName_->text()))) {
            rzbtnSearch_->click();
        }
    });
    // rzbtnOKClick returns a bool and does not fit the overload of Guarded for void members, so a
    // lambda drops the result.
    connect(rzbtnOK_, &QPushButton::clicked, this, [this] { Guarded([this] { rzbtnOKClick(); }); });
    connect(rzbtnCancle_, &QPushButton::clicked, this,
            [this] { Guarded(&TfrmOrgMain::rzbtnCancleClick); });
    // Fires for the user's clicks only, not for setChecked, which is why ChooseType applies the
    // layout itself.
    connect(typeButtons_, &QButtonGroup::idClicked, this, &TfrmOrgMain::rzrdgrp1Click);

    // Installed on the application, the filter sees the events of every object in it; eventFilter
    // narrows them down to this window.
    qApp->installEventFilter(this);
}

TfrmOrgMain::~TfrmOrgMain() {
    // The filter and the bindings go while pnlContent_ still exists: the base class deletes the
    // child widgets only after this body has run.
    qApp->removeEventFilter(this);
    TEditLink::UnbindControls(*pnlContent_);
    // An exception that left the destructor would end the program.
    try {
        if (TCommonStru* orgs = CurrentPsnStru().OrgSet()) {
            orgs->ClearData(DeletedRows::Discard);
        }
    } catch (const std::logic_error&) {
        // The documents went before the editor: there is no set left to empty.
    }
}

QWidget* TfrmOrgMain::CreateLeftPanel() {
    QWidget* panel = NewPanel("pnlLeft", this);
    auto* caption = new QLabel(QStringLiteral("机构名称"), panel);
    edtPsnName_ = new QLineEdit(panel);
    edtPsnName_->setObjectName(QStringLiteral("edtPsnName"));
    rzbtnSearch_ = new QPushButton(QStringLiteral("查找"), panel);
    rzbtnSearch_->setObjectName(QStringLiteral("rzbtnSearch"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(caption);
    searchRow->addWidget(edtPsnName_, 1);
    searchRow->addWidget(rzbtnSearch_);

    auto* pages = new QTabWidget(panel);
    frmtr1_ = new TframeTree(pages);
    frmtr1_->setObjectName(QStringLiteral("frmtr1"));
    pages->addTab(frmtr1_, QStringLiteral("机构树"));

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(searchRow);
    layout->addWidget(pages, 1);
    return panel;
}

QWidget* TfrmOrgMain::CreateContent() {
    // Set before anything else, because the methods called below make their widgets children of
    // this panel and Edit() searches beneath it.
    pnlContent_ = NewPanel("pnlContent", this);
    auto* layout = new QVBoxLayout(pnlContent_);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    layout->addWidget(CreateTypeGroup());
    layout->addWidget(CreateCodeRow());
    layout->addWidget(CreateNameRows());
    layout->addWidget(CreateRegionRow());
    layout->addWidget(CreateCurrentCounts());
    layout->addWidget(CreateSubOrgCounts());
    layout->addWidget(CreateButtonRow());
    // Takes up the height that collapsed panels give back, so the rows stay together at the top.
    layout->addStretch(1);
    return pnlContent_;
}

QWidget* TfrmOrgMain::CreateTypeGroup() {
    rzrdgrp1_ = new QGroupBox(pnlContent_);
    rzrdgrp1_->setObjectName(QString::fromLatin1(org::kTypeRadioGroup.data()));
    typeButtons_ = new QButtonGroup(rzrdgrp1_);
    auto* layout = new QHBoxLayout(rzrdgrp1_);
    // The order must match OrgType: the position becomes the button's id, which ChosenType turns
    // straight into the enumerator. "机构分组" at position 2 is OrgType::Group.
    const std::array<const char*, 3> captions = {"法人单位", "内设机构", "机构分组"};
    for (int item = 0; item < static_cast<int>(captions.size()); ++item) {
        auto* radio = new QRadioButton(QString::fromUtf8(captions[static_cast<std::size_t>(item)]),
                                       rzrdgrp1_);
        radio->setObjectName(QStringLiteral("rzrdgrp1Item%1").arg(item));
        typeButtons_->addButton(radio, item);
        layout->addWidget(radio);
    }
    return rzrdgrp1_;
}

QWidget* TfrmOrgMain::CreateCodeRow() {
    pnl1_ = NewPanel("pnl1", pnlContent_);
    // Left without a text here, since the caption depends on the type and on whether the record is
    // the root; ApplyTypeLayout sets it.
    lbl18_ = new QLabel(pnl1_);
    lbl18_->setObjectName(QStringLiteral("lbl18"));
    auto* layout = new QHBoxLayout(pnl1_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbl18_);
    layout->addWidget(NewEdit("B0114", pnl1_), 1);
    return pnl1_;
}

QWidget* TfrmOrgMain::CreateNameRows() {
    QWidget* panel = NewPanel("pnl2", pnlContent_);
    // The name is shown for every type, so this panel never collapses; ApplyTypeLayout hides
    // single widgets in it instead.
    panel->setFixedHeight(kNameRowsHeight);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("★机 构 名 称"), panel), 0, 0);
    layout->addWidget(NewEdit("B0101", panel), 0, 1);
    // This label and the two below are kept as members because they are hidden and shown together
    // with their edits.
    shortNameLabel_ = new QLabel(QStringLiteral("简    称"), panel);
    layout->addWidget(shortNameLabel_, 0, 2);
    layout->addWidget(NewEdit("B0105", panel), 0, 3);
    levelLabel_ = new QLabel(QStringLiteral("机 构 级 别"), panel);
    layout->addWidget(levelLabel_, 1, 0);
    layout->addWidget(NewEdit("B0127", panel), 1, 1);
    categoryLabel_ = new QLabel(QStringLiteral("机构类别"), panel);
    layout->addWidget(categoryLabel_, 1, 2);
    layout->addWidget(NewEdit("B0131", panel), 1, 3);
    return panel;
}

QWidget* TfrmOrgMain::CreateRegionRow() {
    pnl3_ = NewPanel("pnl3", pnlContent_);
    auto* layout = new QHBoxLayout(pnl3_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("所 在 政 区"), pnl3_));
    layout->addWidget(NewEdit("B0117", pnl3_), 1);
    layout->addWidget(new QLabel(QStringLiteral("隶属关系"), pnl3_));
    layout->addWidget(NewEdit("B0124", pnl3_), 1);
    return pnl3_;
}

QWidget* TfrmOrgMain::CreateCurrentCounts() {
    pnl4_ = NewPanel("pnl4", pnlContent_);
    auto* box = new QGroupBox(QStringLiteral("当前机构职数配置"), pnl4_);
    QGridLayout* grid = NewCountGrid(*box);
    const std::array<TCountColumn, 4> posts = {{{"正职领导", "B0183"},
                                                {"副职领导", "B0185"},
                                                {"同级正职非领导", "B0188"},
                                                {"同级副职非领导", "B0189"}}};
    // The long caption on two lines, broken as rich text: a line feed is no drawn character.
    const std::array<TCountColumn, 3> staffing = {{{"行政编制", "B0196"},
                                                   {"参照公务员法<br>管理事业编制", "B0197"},
                                                   {"其他事业编制", "B0198"}}};
    grid->addWidget(NewLabel(QStringLiteral("应配职数"), box), 1, 0);
    grid->addWidget(NewLabel(QStringLiteral("实配职数"), box), 2, 0);
    // One column number runs through both halves: the posts take columns 1 to 4, the second pair
    // of row captions column 5 and the staffing columns 6 to 8.
    int column = 1;
    for (const TCountColumn& each : posts) {
        grid->addWidget(NewLabel(QString::fromUtf8(each.caption), box), 0, column);
        grid->addWidget(NewEdit(each.field, box), 1, column);
        grid->addWidget(NewCountLabel(each.field, box), 2, column);
        ++column;
    }
    grid->addWidget(NewLabel(QStringLiteral("编制数"), box), 1, column);
    grid->addWidget(NewLabel(QStringLiteral("实有人数"), box), 2, column);
    ++column;
    for (const TCountColumn& each : staffing) {
        grid->addWidget(NewLabel(QString::fromUtf8(each.caption), box), 0, column);
        grid->addWidget(NewEdit(each.field, box), 1, column);
        grid->addWidget(NewCountLabel(each.field, box), 2, column);
        ++column;
    }
    auto* layout = new QVBoxLayout(pnl4_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    return pnl4_;
}

QWidget* TfrmOrgMain::CreateSubOrgCounts() {
    pnl5_ = NewPanel("pnl5", pnlContent_);
    auto* box = new QGroupBox(QStringLiteral("下级机构职数配置"), pnl5_);
    QGridLayout* grid = NewCountGrid(*box);
    const std::array<TCountColumn, 5> columns = {{{"领导职数", "B0150"},
                                                  {"正职", "B0151"},
                                                  {"副职", "B0152"},
                                                  {"正职非领导", "B0153"},
                                                  {"副职非领导", "B0154"}}};
    grid->addWidget(NewLabel(QStringLiteral("应配职数"), box), 1, 0);
    grid->addWidget(NewLabel(QStringLiteral("实配职数"), box), 2, 0);
    // Column 0 holds the row captions, so the five counts take columns 1 to 5, each with its
    // caption, its edit and its actual count from top to bottom.
    int column = 1;
    for (const TCountColumn& each : columns) {
        grid->addWidget(NewLabel(QString::fromUtf8(each.caption), box), 0, column);
        grid->addWidget(NewEdit(each.field, box), 1, column);
        grid->addWidget(NewCountLabel(each.field, box), 2, column);
        ++column;
    }
    auto* layout = new QVBoxLayout(pnl5_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    return pnl5_;
}

QWidget* TfrmOrgMain::CreateButtonRow() {
    QWidget* panel = NewPanel("pnl6", pnlContent_);
    panel->setFixedHeight(kButtonRowHeight);
    rzbtnOK_ = new QPushButton(QStringLiteral("保存(&S)"), panel);
    rzbtnOK_->setObjectName(QStringLiteral("rzbtnOK"));
    rzbtnCancle_ = new QPushButton(QStringLiteral("取消(&C)"), panel);
    rzbtnCancle_->setObjectName(QStringLiteral("rzbtnCancle"));
    auto* layout = new QHBoxLayout(panel);
    layout->addStretch(1);
    layout->addWidget(rzbtnOK_);
    layout->addWidget(rzbtnCancle_);
    layout->addStretch(1);
    return panel;
}

// Creates buttons that are never shown and only carry commands. ClickShortcut looks them up by
// these object names and clicks them, so a name changed here has to change there too.
void TfrmOrgMain::CreateHiddenButtons() {
    const std::array<std::pair<const char*, void (TfrmOrgMain::*)()>, 4> buttons = {
        {{"btnOrgAdd", &TfrmOrgMain::btnOrgAddClick},
         {"btnOrgDel", &TfrmOrgMain::btnOrgDelClick},
         {"btnImport", &TfrmOrgMain::btnImportClick},
         {"btnExport", &TfrmOrgMain::btnExportClick}}};
    for (const auto& command : buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(command.first));
        button->hide();
        // Copied out of the array, which is gone by the time the button is clicked.
        const auto handler = command.second;
        connect(button, &QPushButton::clicked, this, [this, handler] { Guarded(handler); });
    }
}

// Returns null for a field without an edit, and the callers use the result unchecked. A field
// added to kTypedFields, kCountFields or kCodeFields therefore needs its NewEdit in one of the
// panels.
TButtonEdit* TfrmOrgMain::Edit(std::string_view field) const {
    return pnlContent_->findChild<TButtonEdit*>(ToQt(org::EditName(field)));
}

std::optional<OrgType> TfrmOrgMain::ChosenType() const {
    // checkedId() is -1 when no button is checked, which gives no type.
    return org::OrgTypeOfItem(typeButtons_->checkedId());
}

// The record has to be in the set before this is called, since the layout depends on its code.
// Without a type only the buttons are cleared and the panels stay as they are.
void TfrmOrgMain::ChooseType(std::optional<OrgType> type) {
    if (!type) {
        // An exclusive group keeps one button checked: none only while it lets go.
        typeButtons_->setExclusive(false);
        for (QAbstractButton* button : typeButtons_->buttons()) {
            button->setChecked(false);
        }
        typeButtons_->setExclusive(true);
        return;
    }
    typeButtons_->button(org::ItemOfOrgType(type))->setChecked(true);
    ApplyTypeLayout(*type);
}

void TfrmOrgMain::ApplyTypeLayout(OrgType type) {
    // The code comes from the record, not from the tree, so a new root that has no node yet is
    // recognised too. An empty set gives an empty code, which is not the root's.
    const org::TOrgTypeLayout layout =
        org::OrgTypeLayout(type, RecordValue(kOrgKey) == org::kRootOrgCode);
    // Holds back painting until every row has its new height, so the change appears in one step.
    setUpdatesEnabled(false);
    ApplyPanelLayout(*pnl1_, layout.codeRow);
    Edit("B0114")->setVisible(layout.unitCodeShown);
    lbl18_->setVisible(layout.unitCodeCaptionShown);
    lbl18_->setText(ToQt(layout.unitCodeCaption));
    for (QWidget* widget : std::initializer_list<QWidget*>{shortNameLabel_, Edit("B0105"),
                                                           levelLabel_, Edit("B0127")}) {
        widget->setVisible(layout.shortNameAndLevelShown);
    }
    categoryLabel_->setVisible(layout.categoryShown);
    Edit("B0131")->setVisible(layout.categoryShown);
    ApplyPanelLayout(*pnl3_, layout.regionRow);
    ApplyPanelLayout(*pnl4_, layout.currentCounts);
    ApplyPanelLayout(*pnl5_, layout.subOrgCounts);
    setUpdatesEnabled(true);
}

// Takes a copy of the texts, so validation and saving work on what was typed even after the
// widgets have been changed.
org::TOrgEditTexts TfrmOrgMain::EditTexts() const {
    org::TOrgEditTexts texts;
    for (const std::string_view field : org::kTypedFields) {
        texts.SetText(field, ToCore(Edit(field)->text()));
    }
    return texts;
}

void TfrmOrgMain::ShowCountsOfNewRecord() {
    for (const std::string_view field : org::kCountFields) {
        pnlContent_->findChild<QLabel*>(ToQt(org::CountLabelName(field)))
            ->setText(QStringLiteral("0"));
    }
}

void TfrmOrgMain::ShowLoadedCounts(const std::string& code, OrgType type) {
    // Counts a type has none of are hidden with their panel; they show no other
    // organisation's numbers.
    ShowCountsOfNewRecord();
    // Overwrites only the counts that come back for this type; the others keep the "0" just set.
    for (const org::TOrgCount& count : org::LoadedOrgCounts(data_.Database(), code, type)) {
        pnlContent_->findChild<QLabel*>(ToQt(org::CountLabelName(count.field)))
            ->setText(QString::number(count.count));
    }
}

// Walks the whole table and returns a pointer into it. Look the node up again after a ReloadTree,
// which has the tables rebuilt; for the same reason a code, not a node, is kept between commands.
const TNodeInfos* TfrmOrgMain::NodeOf(std::string_view code) const {
    const TOpenCode* table = frmtr1_->Table();
    if (table == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < table->NodeCount(); ++i) {
        if (table->GetNode(i).GetCode() == code) {
            return &table->GetNode(i);
        }
    }
    return nullptr;
}

bool TfrmOrgMain::TreeHasNodes() const {
    // A tree that is not bound to a table yet counts as empty.
    return frmtr1_->Table() != nullptr && frmtr1_->Table()->NodeCount() > 0;
}

// Moves the selection without running the click handler, which would load the organisation and
// could ask about unsaved changes. Use Locate itself where that loading is wanted, as after a
// deletion.
void TfrmOrgMain::LocateQuietly(std::string_view code) {
    const QSignalBlocker blocker(frmtr1_);
    frmtr1_->Locate(code);
}

// The handlers run through here because an exception must not leave a Qt slot; the user sees the
// general message with the cause as its detail.
void TfrmOrgMain::Guarded(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const std::exception& error) {
        Prompter::Error(this, kOperationFailed, Prompter::kNoticeCaption,
                        ToQt(DescribeError(error)));
    }
}

void TfrmOrgMain::Guarded(void (TfrmOrgMain::*handler)()) {
    Guarded([this, handler] { (this->*handler)(); });
}

void TfrmOrgMain::OpenEditor() {
    // Has to precede ReloadTree, which writes the first record to the controls when the tree is
    // empty.
    TEditLink::BindControls(*pnlContent_);
    for (const std::string_view field : org::kCountFields) {
        // Counts are typed in, so their edits need no button for a picker.
        Edit(field)->SetButtonVisible(false);
    }
    ReloadTree(false);
    data_.ReadHeaderInfo();
    show();
}

// With `rebuild` the tables of all three modes are rebuilt and the tree keeps its binding; without
// it only the editor's own table is rebuilt and then bound. Either way an empty tree puts a new,
// unsaved root record on screen.
void TfrmOrgMain::ReloadTree(bool rebuild) {
    frmtr1_->SetShowSearchCode(false);
    const std::string_view orgTable = TOpenCodeStru::kOrgTableName;
    if (rebuild) {
        for (const OrgTableMode mode :
             {OrgTableMode::MainTree, OrgTableMode::Picker, OrgTableMode::Organisations}) {
            CodeTables().GetTable(orgTable, OrgTableModeText(mode), TableReload::Rebuild);
        }
    } else {
        CodeTables().GetTable(orgTable, OrgTableModeText(OrgTableMode::Organisations),
                              TableReload::Rebuild);
        frmtr1_->BindTable(orgTable, OrgTableModeText(OrgTableMode::Organisations));
    }
    if (TreeHasNodes()) {
        return;
    }
    const OrgType type = org::PrepareFirstOrganisation(Orgs());
    // The root is added under no node, so validation finds no siblings for it.
    editNodeCode_.reset();
    Orgs().WriteToControls();
    ShowCountsOfNewRecord();
    // Comes after the record is prepared, so that the layout finds "001.001" in it and treats the
    // record as the root.
    ChooseType(type);
    isNew_ = true;
}

void TfrmOrgMain::ReloadSelectedOrganisation() {
    // With nothing selected there is nothing to reload, and the record on screen stays.
    if (const TNodeInfos* node = frmtr1_->GetSelectedNode()) {
        Guarded([this, code = std::string(node->GetCode())] { LoadOrganisation(code); });
    }
}

// The order matters: the set first, then the controls that show it, then the type, whose layout
// reads the code from the set. isNew_ and editNodeCode_ are left as they are.
void TfrmOrgMain::LoadOrganisation(const std::string& code) {
    data_.LoadOrgSet(code);
    Orgs().WriteToControls();
    const std::optional<OrgType> type = org::OrgTypeOfValue(RecordValue(kOrgTypeField));
    // A stored value other than "1", "2" or "3" clears the buttons instead of picking a type.
    ChooseType(type);
    if (type) {
        ShowLoadedCounts(code, *type);
        QAbstractButton* chosen = typeButtons_->checkedButton();
        // A button counts as visible only when its window is shown as well, so a load before
        // show() moves no focus.
        if (chosen->isVisible() && chosen->isEnabled()) {
            chosen->setFocus();
        }
    }
}

void TfrmOrgMain::SelectOrganisation(std::string_view code) {
    // With an empty tree the unsaved root record is on screen and must not be replaced.
    if (!TreeHasNodes()) {
        return;
    }
    // The move is silent and the handler is called by hand, so it runs exactly once, even when the
    // code was selected already.
    LocateQuietly(code);
    frmtr1vTvTreeClick();
}

void TfrmOrgMain::frmtr1vTvTreeClick() {
    const TNodeInfos* selected = frmtr1_->GetSelectedNode();
    if (selected == nullptr) {
        return;
    }
    // Copied because a save below rebuilds the tables that the node belongs to.
    const std::string code(selected->GetCode());
    // The question comes only when something differs. Answering no goes on to the other
    // organisation and drops the edits; answering yes goes on only if the save succeeds.
    if (org::IsModified(Orgs(), ChosenType(), EditTexts()) &&
        Prompter::WarningQuestion(this, QStringLiteral("当前机构信息已修改，您是否保存？"),
                                  QStringLiteral("保存提醒"))) {
        if (!rzbtnOKClick()) {
            // The record stays on screen, its node selected again, for the user to correct.
            return;
        }
        // The save has selected the saved record's node, so the selection is brought back to the
        // one the user clicked.
        LocateQuietly(code);
    }
    // Set before loading, so that the record counts as an existing one belonging to this node.
    isNew_ = false;
    editNodeCode_ = code;
    LoadOrganisation(code);
}

void TfrmOrgMain::rzrdgrp1Click() {
    if (const std::optional<OrgType> type = ChosenType()) {
        // Changes only what is shown. The record keeps its B0194 until a save, and that difference
        // is what IsModified notices.
        ApplyTypeLayout(*type);
    }
}

void TfrmOrgMain::btnOrgAddClick() {
    const TNodeInfos* parent = frmtr1_->GetSelectedNode();
    if (parent == nullptr) {
        // With an empty tree the first organisation is already being entered, so there is no
        // parent to ask for.
        if (TreeHasNodes()) {
            Prompter::Information(this, QStringLiteral("请选择上级机构！"));
        }
        return;
    }
    // Taken from the tree node as copies, because the code is still needed after the set has been
    // refilled.
    const org::TOrgParent parentOrg{std::string(parent->GetCode()),
                                    std::string(parent->GetAttr(kOrgTypeField.data()))};
    OrgType type{};
    // Only the full parent is caught here, as its text is meant for the user; other exceptions go
    // on to Guarded.
    try {
        type = org::PrepareNewOrganisation(data_, Orgs(), parentOrg);
    } catch (const std::out_of_range& full) {
        Prompter::Information(this, QString::fromUtf8(full.what()));
        return;
    }
    // For a new record this is the parent's code: validation compares the name and unit code with
    // the children of that node.
    editNodeCode_ = parentOrg.code;
    Orgs().WriteToControls();
    ShowCountsOfNewRecord();
    // Follows PrepareNewOrganisation because the layout reads the new code from the record.
    ChooseType(type);
    isNew_ = true;
}

void TfrmOrgMain::FocusRefusedControl(const std::string& name) {
    if (name == org::kTypeRadioGroup) {
        // The refusal may be that no type is chosen at all; the first button then takes the focus.
        QAbstractButton* focus = typeButtons_->checkedButton() != nullptr
                                     ? typeButtons_->checkedButton()
                                     : typeButtons_->button(0);
        focus->setFocus();
        return;
    }
    // Here the name is that of an edit, as EditName builds it and NewEdit assigned it.
    if (auto* control = pnlContent_->findChild<QWidget*>(ToQt(name))) {
        control->setFocus();
    }
}

// Validates and stores the record, then rebuilds the tree around it. Returns true only when the
// record was stored; the tree's click handler relies on that before it loads another organisation
// over this one.
bool TfrmOrgMain::rzbtnOKClick() {
    const std::optional<OrgType> type = ChosenType();
    const org::TOrgEditTexts edits = EditTexts();
    // Kept as a copy, since it is needed after the save and the reload to select the record's
    // node.
    const std::string code = RecordValue(kOrgKey);
    org::TOrgValidationInput input{.type = type,
                                   .edits = edits,
                                   .isNew = isNew_,
                                   .code = code,
                                   .parentCode = RecordValue(kOrgParentField),
                                   .siblings = org::SiblingsForValidation(
                                       editNodeCode_ ? NodeOf(*editNodeCode_) : nullptr, isNew_)};
    if (const auto refusal = org::ValidateOrganisation(data_, input)) {
        Prompter::Information(this, ToQt(refusal->message));
        FocusRefusedControl(refusal->focus);
        // The user may have come here by clicking another node, so the selection goes back to the
        // record's own node, or to the parent for a new record.
        if (TreeHasNodes()) {
            LocateQuietly(editNodeCode_.value_or(code));
        }
        return false;
    }
    // Validation has refused a missing type, so `type` holds a value from here on. Emptying the
    // widgets does not change `edits`, and the save empties the same fields in the record.
    for (const std::string_view field : org::EmptiedFields(*type)) {
        Edit(field)->setText(QString());
    }
    const TExchangeResult saved = org::SaveOrganisation(data_, *type, edits);
    if (!saved.Succeeded()) {
        return false;
    }
    // Rebuilt before the node is selected, because a new organisation has no node until then.
    ReloadTree(true);
    Prompter::Information(this, ToQt(saved.Message));
    // The record is an existing one from now on, and editNodeCode_ changes from the parent's code
    // to its own: from "001.001" to "001.001.002", for example. Otherwise a second save would
    // compare the record with itself and find its own name taken.
    isNew_ = false;
    editNodeCode_ = code;
    if (TreeHasNodes()) {
        LocateQuietly(code);
    }
    return true;
}

void TfrmOrgMain::rzbtnCancleClick() {
    const TNodeInfos* selected = frmtr1_->GetSelectedNode();
    // Without a selected node, as in an empty database, there is nothing stored to go back to, so
    // no question is asked.
    if (selected == nullptr ||
        !Prompter::WarningQuestion(this, QStringLiteral("您确定要取消修改吗？"),
                                   QStringLiteral("提醒"))) {
        return;
    }
    isNew_ = false;
    // After an addition this replaces the code kept for the new record by that of the organisation
    // now loaded.
    editNodeCode_ = std::string(selected->GetCode());
    LoadOrganisation(*editNodeCode_);
}

void TfrmOrgMain::btnOrgDelClick() {
    if (frmtr1_->GetSelectedNode() == nullptr) {
        Prompter::Information(this, QStringLiteral("请选择要删除的机构！"));
        return;
    }
    if (!Prompter::WarningQuestion(this, QStringLiteral("您确认要删除当前机构及其下级机构吗？"),
                                   QStringLiteral("删除提醒"))) {
        return;
    }
    if (!org::DeleteOrganisation(data_.Database(), RecordValue(kOrgKey)).Succeeded()) {
        return;
    }
    // An empty set counts as unmodified, so selecting the root below does not ask to save the
    // deleted record.
    Orgs().ClearData(DeletedRows::Discard);
    // The two arrays differ in length, 15 and 4, and so in type; as spans one loop can walk both.
    for (const auto& fields : {std::span<const std::string_view>(org::kTypedFields),
                               std::span<const std::string_view>(org::kCodeFields)}) {
        for (const std::string_view field : fields) {
            Edit(field)->setText(QString());
        }
    }
    ChooseType(std::nullopt);
    isNew_ = false;
    editNodeCode_.reset();
    // If nothing is left, this puts a new root record on screen, which is why the old state is
    // cleared before it.
    ReloadTree(true);
    if (TreeHasNodes()) {
        // Not silenced, so the change of selection loads the root organisation through the click
        // handler.
        frmtr1_->Locate(org::kRootOrgCode);
    }
}

void TfrmOrgMain::rzbtnSearchClick() {
    frmtr1_->FindByCaption(ToCore(edtPsnName_->text()));
}

void TfrmOrgMain::btnExportClick() {
    const QString file = Prompter::SaveFile(this, QStringLiteral("保存单位结构包"), kPackageFilter,
                                            kPackageExtension);
    // An empty name means that the user gave up the dialog.
    if (file.isEmpty()) {
        return;
    }
    // Caught here rather than in Guarded so that the message speaks of the export and not of
    // organisations in general.
    try {
        ShowExchangeResult(this, org::ExportOrganisations(data_,
                                                          std::filesystem::path(file.toStdString()),
                                                          editNodeCode_));
    } catch (const std::exception& error) {
        Prompter::Error(this, QStringLiteral("机构信息生成失败！"), Prompter::kNoticeCaption,
                        ToQt(DescribeError(error)));
    }
}

void TfrmOrgMain::btnImportClick() {
    // Settled before the dialog opens, so that nobody chooses a file for an import that cannot
    // run.
    if (const auto refusal = TOrgPackage::ImportRefusal(data_)) {
        Prompter::Information(this, ToQt(refusal->Message));
        return;
    }
    const QString file = Prompter::OpenFile(this, QStringLiteral("打开单位结构包"), kPackageFilter);
    if (file.isEmpty()) {
        return;
    }
    const TExchangeResult result = org::ImportOrganisations(
        data_, std::filesystem::path(file.toStdString()), AskingCallbacks(this));
    ShowExchangeResult(this, result);
    if (!result.Succeeded()) {
        // The import emptied the editor's set: the organisation on screen comes back.
        if (editNodeCode_ && NodeOf(*editNodeCode_) != nullptr) {
            LoadOrganisation(*editNodeCode_);
        }
        return;
    }
    // The package may change the tree anywhere, so the tables of all three modes are rebuilt.
    ReloadTree(true);
    if (TreeHasNodes()) {
        frmtr1_->Locate(org::kRootOrgCode);
    }
}

// Returns true when the key was used up by a command, false when it should go on to the focused
// widget.
bool TfrmOrgMain::ClickShortcut(const QKeyEvent& key) {
    if (key.key() < Qt::Key_A || key.key() > Qt::Key_Z) {
        return false;
    }
    // The keypad flag tells where a key sits, not that a modifier is held, so it must not spoil a
    // shortcut.
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    // Qt numbers the letter keys in sequence, so the distance from Key_A gives the letter: Key_D
    // is 3 further and becomes 'D'. The last value is true when a modifier other than Alt is held:
    // false for Alt+Q, true for Ctrl+Alt+Q.
    const org::TOrgEditorKey editorKey{static_cast<char>('A' + (key.key() - Qt::Key_A)),
                                       held.testFlag(Qt::AltModifier),
                                       (held & ~Qt::AltModifier) != Qt::NoModifier};
    const auto command = org::OrgEditorShortcut(editorKey, CurrentPsnStru().GetLinkPsn());
    if (!command) {
        return false;
    }
    // Clicking the button, instead of calling the handler, takes the command through Guarded. The
    // search covers direct children only, which is where CreateHiddenButtons puts them.
    const auto click = [this](const char* name) {
        findChild<QPushButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)->click();
    };
    switch (*command) {
    case org::OrgEditorCommand::Add:
        click("btnOrgAdd");
        break;
    case org::OrgEditorCommand::Delete:
        click("btnOrgDel");
        break;
    case org::OrgEditorCommand::Export:
        click("btnExport");
        break;
    case org::OrgEditorCommand::Import:
        click("btnImport");
        break;
    case org::OrgEditorCommand::Close:
        // Docked, the editor is part of the main window, which Alt+Q does not close.
        if (!isWindow()) {
            return false;
        }
        close();
        break;
    }
    return true;
}

bool TfrmOrgMain::eventFilter(QObject* watched, QEvent* event) {
    // Applies only while the editor is a window of its own; inside another window it leaves the
    // keys alone.
    if (event->type() == QEvent::KeyPress && isWindow()) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = dynamic_cast<QKeyEvent*>(event);
        // Limits the shortcuts to widgets of this window. A dialog opened over the editor is a
        // window itself, so keys pressed there run no command.
        if (widget != nullptr && key != nullptr && widget->window() == this &&
            ClickShortcut(*key)) {
            // Ends the delivery, so the key reaches neither the focused edit nor its parents.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace osmir::ui
