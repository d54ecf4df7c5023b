// The code picker's form.
#include "model/ui/codetreedialog.h"

#include "base/ui/prompter.h"
#include "model/nodeinfos.h"
#include "model/opencode.h"
#include "model/opencodestru.h"
#include "model/ui/codematchlistmodel.h"
#include "model/ui/codetreemodel.h"
#include "model/ui/treeframe.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <string>

namespace osmir::ui {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The button has no parent yet; it gets one when the row is added to the dialog's own layout at
// the end of the constructor.
QPushButton* AddButton(QHBoxLayout& row, const char* objectName, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    row.addWidget(button);
    return button;
}

bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

TfrmCodeTree::TfrmCodeTree(QWidget* parent)
    : QDialog(parent), edtCz_(new QLineEdit), ctrlMain_(new QTabWidget), shtTree_(new QWidget),
      shtMatch_(new QWidget), frameTree1_(new TframeTree(shtTree_)), lstFind_(new QListView),
      matches_(new TCodeMatchListModel(this)) {
    setObjectName(QStringLiteral("frmCodeTree"));
    setWindowTitle(QStringLiteral("代码表选择"));
    setFixedSize(302, 459);

    auto* pnlTop = new QWidget;
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* topRow = new QHBoxLayout(pnlTop);
    topRow->addWidget(new QLabel(QStringLiteral("快速查找")));
    edtCz_->setObjectName(QStringLiteral("edtCz"));
    topRow->addWidget(edtCz_);
    // The box takes characters from an input method as well as typed letters.
    edtCz_->setAttribute(Qt::WA_InputMethodEnabled, true);
    // The filter sees the box's keys before the box does, which lets edtCzKey redirect them while
    // the focus stays in the box.
    edtCz_->installEventFilter(this);

    ctrlMain_->setObjectName(QStringLiteral("ctrlMain"));
    shtTree_->setObjectName(QStringLiteral("shtTree"));
    frameTree1_->setObjectName(QStringLiteral("frameTree1"));
    auto* treeLayout = new QVBoxLayout(shtTree_);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(frameTree1_);
    ctrlMain_->addTab(shtTree_, QStringLiteral("代码树"));

    shtMatch_->setObjectName(QStringLiteral("shtMatch"));
    lstFind_->setObjectName(QStringLiteral("lstFind"));
    lstFind_->setModel(matches_);
    // Spares the view from measuring each row, which counts when a search finds thousands.
    lstFind_->setUniformItemSizes(true);
    lstFind_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFind_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* matchLayout = new QVBoxLayout(shtMatch_);
    matchLayout->setContentsMargins(0, 0, 0, 0);
    matchLayout->addWidget(lstFind_);
    ctrlMain_->addTab(shtMatch_, QStringLiteral("快速查找"));

    auto* buttons = new QHBoxLayout;
    RzBitBtn1_ = AddButton(*buttons, "RzBitBtn1", QStringLiteral("清空(&D)"));
    buttons->addStretch();
    btnOK_ = AddButton(*buttons, "btnOK", QStringLiteral("确定(&Y)"));
    btnCancel_ = AddButton(*buttons, "btnCancel", QStringLiteral("取消(&C)"));
    // Enter where no control takes it is OK, never Clear.
    btnOK_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlTop);
    layout->addWidget(ctrlMain_, 1);
    layout->addLayout(buttons);

    connect(edtCz_, &QLineEdit::textChanged, this, &TfrmCodeTree::edtCzChange);
    connect(btnOK_, &QPushButton::clicked, this, &TfrmCodeTree::btnOKClick);
    connect(RzBitBtn1_, &QPushButton::clicked, this, &TfrmCodeTree::RzBitBtn1Click);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmCodeTree::btnCancelClick);
    // The signal's index is dropped: btnOKClick reads the list's selection, which the click has
    // already set.
    connect(lstFind_, &QListView::doubleClicked, this, &TfrmCodeTree::btnOKClick);
    connect(frameTree1_->Tree(), &QTreeView::doubleClicked, this, &TfrmCodeTree::TreeDblClick);
}

TfrmCodeTree::~TfrmCodeTree() {
    // The listener added in BindTable captures this form, so it must be gone from the table before
    // the form is.
    Unbind();
}

bool TfrmCodeTree::ShowPicker(std::string_view tableName, std::string_view currentCode) {
    if (!Prepare(tableName, currentCode)) {
        return false;
    }
    exec();
    // The answer is picked_ and not the result of exec(): closing the form with Escape bypasses
    // btnCancelClick, but picked_ is still false from Prepare.
    return picked_;
}

// Resets the last pick first, so a failure or a cancel cannot show an old one. The table has to be
// bound before Locate, which looks for the code among its nodes.
bool TfrmCodeTree::Prepare(std::string_view tableName, std::string_view currentCode) {
    picked_ = false;
    selection_ = {};
    frameTree1_->SetShowSearchCode(false);
    TOpenCodeTable* table =
        CodeTables().GetTable(tableName, PickerTableMode(tableName), TableReload::Keep);
    if (table == nullptr) {
        return false;
    }
    BindTable(*table);
    frameTree1_->Locate(currentCode);
    edtCz_->clear();
    // clear() signals a change only if the box held text. The direct call refreshes page and
    // results for the newly bound table when the box was already empty.
    edtCzChange();
    edtCz_->setFocus();
    return true;
}

void TfrmCodeTree::BindTable(TOpenCode& table) {
    // Moving to another table first withdraws from the old one, whose rebuilds would otherwise go
    // on triggering searches here.
    if (table_ != &table) {
        Unbind();
        table_ = &table;
    }
    frameTree1_->BindTable(table);
    // The results point into the table's nodes: a rebuild searches again.
    table.AddListener(this, [this](TOpenCode& /*rebuilt*/) { edtCzChange(); });
}

void TfrmCodeTree::Unbind() {
    // Does nothing when no table is bound, so the destructor may call it even if the picker was
    // never prepared.
    if (table_ != nullptr) {
        table_->UnbindTree(this);
        table_ = nullptr;
    }
}

PickerPage TfrmCodeTree::CurrentPage() const {
    return ctrlMain_->currentWidget() == shtMatch_ ? PickerPage::Matches : PickerPage::Tree;
}

void TfrmCodeTree::ShowPage(PickerPage page) {
    ctrlMain_->setCurrentWidget(page == PickerPage::Matches ? shtMatch_ : shtTree_);
}

// Runs on each change of the box, on each opening and after a rebuild of the table. It picks the
// page from the typed text and then replaces the results.
void TfrmCodeTree::edtCzChange() {
    // No table is bound before the first successful Prepare.
    if (table_ == nullptr) {
        return;
    }
    const std::string typed = edtCz_->text().toStdString();
    ShowPage(PageForTypedText(typed));
    matches_->SetMatches(QuickSearch(*table_, typed));
    // Selecting the first result lets Enter take it without a move into the list. With no results
    // nothing is selected, and SelectedMatch returns null.
    if (matches_->rowCount() > 0) {
        lstFind_->selectionModel()->setCurrentIndex(matches_->index(0),
                                                    QItemSelectionModel::ClearAndSelect);
        lstFind_->scrollToTop();
    }
    lstFind_->viewport()->update();
}

bool TfrmCodeTree::eventFilter(QObject* watched, QEvent* event) {
    const auto* key = dynamic_cast<const QKeyEvent*>(event);
    // The event type is tested besides the cast because Qt also sends shortcut overrides as
    // QKeyEvent; those go on to the base class.
    if (watched == edtCz_ && key != nullptr &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        return edtCzKey(*key);
    }
    return QDialog::eventFilter(watched, event);
}

// True means the key is used up and never reaches the box; false leaves it to the box's normal
// handling.
bool TfrmCodeTree::edtCzKey(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // OK runs on the press alone, so one keystroke confirms once. The release is swallowed as
        // well, and neither gets through to the dialog's default button.
        if (event.type() == QEvent::KeyPress) {
            btnOKClick();
        }
        return true;
    }
    // Swallows the space key, so typing cannot put a space into the search text.
    if (key == Qt::Key_Space) {
        return true;
    }
    if (!IsArrowKey(key)) {
        return false;
    }
    // While typing, the arrows walk the tree; on the results page, Up and Down walk the list and
    // Left and Right stay with the caret.
    QWidget* target = nullptr;
    if (CurrentPage() == PickerPage::Tree) {
        target = frameTree1_->Tree();
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        target = lstFind_;
    }
    // Left or Right on the results page: the box gets the key and moves its caret.
    if (target == nullptr) {
        return false;
    }
    // The target gets a copy, with the same type and modifiers, so presses and releases both
    // arrive. sendEvent returns only after delivery, so a local object is enough.
    QKeyEvent passed(event.type(), key, event.modifiers(), event.text(), event.isAutoRepeat(),
                     static_cast<quint16>(event.count()));
    QCoreApplication::sendEvent(target, &passed);
    return true;
}

const TNodeInfos* TfrmCodeTree::SelectedMatch() const {
    const QModelIndexList selected = lstFind_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : matches_->NodeAt(selected.front());
}

// Serves the button, Enter in the box and a double click in the list. The visible page decides
// whose selection counts; a refused node brings a message and leaves the form open.
void TfrmCodeTree::btnOKClick() {
    const PickerPage page = CurrentPage();
    const TNodeInfos* node =
        page == PickerPage::Matches ? SelectedMatch() : frameTree1_->GetSelectedNode();
    const PickRefusal refusal = CheckPick(page, node);
    if (refusal != PickRefusal::None) {
        Prompter::Information(this, FromUtf8(PickRefusalMessage(refusal)));
        return;
    }
    // The dereference rests on CheckPick having refused a null node.
    Pick(*node);
}

void TfrmCodeTree::TreeDblClick(const QModelIndex& index) {
    const TNodeInfos* node = TCodeTreeModel::NodeAt(index);
    // A node that cannot be picked is passed over without the message that OK would show.
    if (node != nullptr && CanPickNode(*node)) {
        Pick(*node);
    }
}

void TfrmCodeTree::Pick(const TNodeInfos& node) {
    // Code and caption are copied into strings, so the pick stays valid when the table's nodes are
    // rebuilt later.
    selection_ = TCodePick{std::string(node.GetCode()), std::string(node.GetCaption())};
    picked_ = true;
    accept();
}

// Clearing counts as a pick: ShowPicker returns true with an empty selection, and the caller
// stores that, whereas after Cancel it changes nothing.
void TfrmCodeTree::RzBitBtn1Click() {
    selection_ = {};
    picked_ = true;
    accept();
}

void TfrmCodeTree::btnCancelClick() {
    picked_ = false;
    reject();
}

} // namespace osmir::ui
