// A code table as a Qt item model.
#include "model/ui/codetreemodel.h"

#include "model/nodeinfos.h"
#include "model/opencode.h"

#include <QApplication>
#include <QStyle>

#include <utility>

namespace osmir::ui {

namespace {

// Normal and selected pixmaps of one node kind in one icon, so the view picks by selection.
QIcon NormalAndSelected(const QIcon& normal, const QIcon& selected) {
    // Each size is copied pixmap by pixmap because a QIcon can't hold another icon under one mode.
    QIcon icon;
    for (const QSize& size : normal.availableSizes()) {
        icon.addPixmap(normal.pixmap(size), QIcon::Normal);
    }
    // When selected is an empty icon it offers no sizes and this loop adds nothing; Qt then draws
    // a selected node from the normal pixmaps.
    for (const QSize& size : selected.availableSizes()) {
        icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    }
    return icon;
}

} // namespace

QIcon StandardTreeImage(int imageIndex) {
    // Image indexes are positions in this array, in pairs of normal and selected. 0 and 1 are the
    // same file icon, so selecting such a node leaves its picture alone, while 2 to 3 turns a
    // closed folder into an open one.
    static constexpr QStyle::StandardPixmap kImages[] = {
        QStyle::SP_FileIcon, QStyle::SP_FileIcon, QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon};
    // Only 0 to 3 have an icon; any other index, such as -1 or 4, gives an empty one instead of
    // reading past the array.
    if (imageIndex < 0 || imageIndex >= static_cast<int>(std::size(kImages))) {
        return {};
    }
    return QApplication::style()->standardIcon(kImages[imageIndex]);
}

TCodeTreeModel::TCodeTreeModel(QObject* parent)
    : QAbstractItemModel(parent), imageProvider_(StandardTreeImage),
      imageChooser_([](const TNodeInfos& node, NodeImageState state) {
          return std::optional<int>(TreeNodeImageIndex(node, state));
      }) {}

// The rows are replaced between the begin and end calls because the views' indexes hold raw node
// pointers: the reset makes the views drop them before they can ask about nodes of the former
// table. The icon cache may stay, as its keys are image numbers and not nodes.
void TCodeTreeModel::Reset(const TOpenCode* table) {
    beginResetModel();
    rows_ = table == nullptr ? TCodeTreeRows() : TCodeTreeRows(*table);
    endResetModel();
}

void TCodeTreeModel::SetSearchCodeDisplay(SearchCodeDisplay display) {
    searchCodeDisplay_ = display;
    // Every text may change; the structure and what is expanded stay.
    RoleChanged({}, Qt::DisplayRole);
}

// One dataChanged signal can span only siblings under one parent, so the method signals the
// children of parent as a range and then calls itself for each child. With two top nodes, the
// first having three children, it signals rows 0 to 1 at the top, then rows 0 to 2 under the first
// node.
void TCodeTreeModel::RoleChanged(const QModelIndex& parent, int role) {
    const int rows = rowCount(parent);
    // A leaf ends the recursion here; without this the range would end at row -1, which is no
    // valid index.
    if (rows == 0) {
        return;
    }
    emit dataChanged(index(0, 0, parent), index(rows - 1, 0, parent), {role});
    for (int row = 0; row < rows; ++row) {
        RoleChanged(index(row, 0, parent), role);
    }
}

void TCodeTreeModel::SetImageProvider(TImageProvider provider) {
    imageProvider_ = std::move(provider);
    ImagesChanged();
}

void TCodeTreeModel::SetImageChooser(TImageChooser chooser) {
    imageChooser_ = std::move(chooser);
    ImagesChanged();
}

// The cache must be emptied before the signal, since views answer it by asking for the icons
// again. The keys are image numbers, so after a change of provider an old entry would still be
// found under the same numbers.
void TCodeTreeModel::ImagesChanged() {
    icons_.clear();
    RoleChanged({}, Qt::DecorationRole);
}

// The chooser is asked twice, for the normal and the selected state, and the two answers form the
// cache key. Nodes with the same pair of images therefore share one icon, however many there are.
// An empty chooser, or one that answers none, counts as kNoImage.
QVariant TCodeTreeModel::NodeIcon(const TNodeInfos& node) const {
    const auto image = [this, &node](NodeImageState state) {
        return imageChooser_ ? imageChooser_(node, state).value_or(kNoImage) : kNoImage;
    };
    const std::pair<int, int> images(image(NodeImageState::Normal),
                                     image(NodeImageState::Selected));
    // A node without either image gets an invalid variant, so the view has no decoration to draw,
    // and nothing is cached.
    if (images == std::pair(kNoImage, kNoImage)) {
        return {};
    }
    auto cached = icons_.find(images);
    if (cached == icons_.end()) {
        // With just one image missing the icon is still made: the pair (2, -1) asks the provider
        // for image 2 only and takes an empty icon as the selected half.
        const auto icon = [this](int index) {
            return index == kNoImage || !imageProvider_ ? QIcon() : imageProvider_(index);
        };
        cached = icons_.emplace(images, NormalAndSelected(icon(images.first), icon(images.second)))
                     .first;
    }
    return cached->second;
}

// The pointer is cast unchecked, so the index must come from a TCodeTreeModel and its node must
// still exist. An invalid index gives null, which index() and rowCount() pass on to mean the top
// level.
const TNodeInfos* TCodeTreeModel::NodeAt(const QModelIndex& index) {
    return index.isValid() ? static_cast<const TNodeInfos*>(index.internalPointer()) : nullptr;
}

// The node must belong to the table last given to Reset, since its row is looked up in rows_.
QModelIndex TCodeTreeModel::IndexOf(const TNodeInfos& node) const {
    // The model hands out const nodes only; internalPointer takes a mutable pointer.
    return createIndex(
        static_cast<int>(rows_.Row(node)), 0,
        const_cast<TNodeInfos*>(&node)); // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

// The child's own pointer goes into the index, so parent() and data() reach the node without a
// search.
QModelIndex TCodeTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const auto& children = rows_.Children(NodeAt(parent));
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= children.size()) {
        return {};
    }
    return createIndex(row, 0, children[static_cast<std::size_t>(row)]);
}

QModelIndex TCodeTreeModel::parent(const QModelIndex& child) const {
    const TNodeInfos* node = NodeAt(child);
    // A node without a parent is a top row, and Qt expects an invalid index as the parent of
    // those.
    if (node == nullptr || node->Parent() == nullptr) {
        return {};
    }
    return IndexOf(*node->Parent());
}

int TCodeTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only column 0 has children.
    if (parent.isValid() && parent.column() != 0) {
        return 0;
    }
    return static_cast<int>(rows_.Children(NodeAt(parent)).size());
}

int TCodeTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

QVariant TCodeTreeModel::data(const QModelIndex& index, int role) const {
    const TNodeInfos* node = NodeAt(index);
    if (node == nullptr) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        // The text is built at each request and not stored, which is why a change of
        // searchCodeDisplay_ needs no more than a signal.
        return QString::fromStdString(TreeNodeText(*node, searchCodeDisplay_));
    case Qt::DecorationRole:
        return NodeIcon(*node);
    default:
        return {};
    }
}

} // namespace osmir::ui
