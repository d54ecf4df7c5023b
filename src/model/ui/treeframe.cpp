// The tree frame.
#include "model/ui/treeframe.h"

#include "model/codetree.h"
#include "model/opencodestru.h"

#include <QItemSelectionModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>
#include <utility>

namespace osmir::ui {

TframeTree::TframeTree(QWidget* parent)
    : QWidget(parent), tree_(new QTreeView(this)), model_(new TCodeTreeModel(this)) {
    tree_->setObjectName(QStringLiteral("vTvTree"));
    tree_->setHeaderHidden(true);
    tree_->setFrameShape(QFrame::NoFrame);
    // With uniform heights the view measures one row instead of each, which matters for tables
    // with thousands of nodes. It requires that all rows really are equally high.
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setModel(model_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    // Focusing the frame focuses its tree.
    setFocusProxy(tree_);
    // This must follow setModel, which gives the view a new selection model; a connection made
    // earlier would watch the wrong one.
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TframeTree::SelectionChanged);
}

// The table's listener captures this frame, so it has to be released before the frame goes. The
// table must therefore still exist at this point.
TframeTree::~TframeTree() {
    Unbind();
}

void TframeTree::BindTable(std::string_view tableName, std::string_view mode) {
    TOpenCodeTable* table = CodeTables().GetTable(tableName, mode, TableReload::Keep);
    // A missing table throws before anything is changed, so the previous binding stays in place.
    if (table == nullptr) {
        throw std::invalid_argument("no code table " + std::string(tableName) + std::string(mode));
    }
    BindTable(*table);
}

void TframeTree::BindTable(TOpenCode& table) {
    // Binding the same table again skips the unbinding but still redraws. For another table,
    // table_ must be set before Redraw, which uses it unchecked.
    if (table_ != &table) {
        Unbind();
        table_ = &table;
    }
    Redraw();
    // The frame's address identifies the listener; Unbind hands the same address to UnbindTree.
    table.AddListener(this, [this](TOpenCode& /*rebuilt*/) { Redraw(); });
}

void TframeTree::Unbind() {
    if (table_ == nullptr) {
        return;
    }
    table_->UnbindTree(this);
    // Another frame may have bound the same table since and put its own tree there. The table's
    // tree is cleared only while it is still this frame's.
    if (table_->Tree() == tree_) {
        table_->SetTree(nullptr);
    }
    table_ = nullptr;
}

// Runs at each binding and again from the listener after each rebuild, when the model's node
// pointers are out of date and must be replaced by a reset.
void TframeTree::Redraw() {
    table_->SetTree(tree_);
    model_->Reset(table_);
    // A single top node is opened at once, as the user would otherwise see just one closed row.
    if (model_->rowCount() == 1) {
        tree_->expand(model_->index(0, 0));
    }
    // A model reset clears the selection without a selectionChanged signal, so it is announced by
    // hand; otherwise receivers of selectedNodeChanged could go on holding a node from before the
    // rebuild.
    SelectionChanged();
}

void TframeTree::SetShowSearchCode(bool show) {
    showSearchCode_ = show;
    model_->SetSearchCodeDisplay(show ? SearchCodeDisplay::Shown : SearchCodeDisplay::Hidden);
}

void TframeTree::SetImageProvider(TCodeTreeModel::TImageProvider provider) {
    model_->SetImageProvider(std::move(provider));
    tree_->viewport()->update();
}

void TframeTree::SetImageChooser(TCodeTreeModel::TImageChooser chooser) {
    model_->SetImageChooser(std::move(chooser));
    tree_->viewport()->update();
}

const TNodeInfos* TframeTree::GetSelectedNode() const {
    const QModelIndexList selected = tree_->selectionModel()->selectedIndexes();
    // Single selection and a single column leave at most one index in the list.
    return selected.isEmpty() ? nullptr : TCodeTreeModel::NodeAt(selected.front());
}

void TframeTree::Locate(std::string_view code) {
    if (table_ == nullptr) {
        return;
    }
    // An empty code falls back on the selected node's code. With no selection either, wanted stays
    // empty and the method returns below.
    const std::string wanted = code.empty() && GetSelectedNode() != nullptr
                                   ? std::string(GetSelectedNode()->GetCode())
                                   : std::string(code);
    if (wanted.empty()) {
        return;
    }
    const TNodeInfos* node = LocateByCodePrefix(*table_, wanted);
    if (node == nullptr) {
        return;
    }
    const QModelIndex index = model_->IndexOf(*node);
    // Making the node current as well as selected lets the arrow keys go on from it. The change of
    // selection reaches the frame's own signal through SelectionChanged.
    tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // QTreeView opens the closed ancestors of the index when it scrolls to it, so a node deep in
    // the tree becomes visible.
    tree_->scrollTo(index);
}

void TframeTree::ScrollToNode(std::string_view code) {
    // FindNode is asked for the code itself, while Locate goes through LocateByCodePrefix.
    const TNodeInfos* node = table_ != nullptr ? table_->FindNode(code) : nullptr;
    if (node != nullptr) {
        tree_->scrollTo(model_->IndexOf(*node), QAbstractItemView::PositionAtCenter);
    }
}

bool TframeTree::FindByCaption(std::string_view text) {
    if (table_ == nullptr) {
        return false;
    }
    // The search starts from the selected node and Locate then moves the selection to the match,
    // so repeated calls with the same text step from one match to the next.
    const TNodeInfos* found = FindNextByCaption(*table_, GetSelectedNode(), text);
    if (found == nullptr) {
        return false;
    }
    Locate(found->GetCode());
    tree_->viewport()->update();
    return true;
}

// Serves both the view's selection signal and Redraw, so receivers may get the same node, or none,
// more than once in a row.
void TframeTree::SelectionChanged() {
    emit selectedNodeChanged(GetSelectedNode());
}

} // namespace osmir::ui
