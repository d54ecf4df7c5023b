// A code table as a Qt item model: one column, each index pointing at its TNodeInfos. The rows
// are computed once per rebuild, so thousands of nodes appear at once.
#pragma once

#include "model/codetree.h"
#include "model/treenodetext.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace osmir {
class TNodeInfos;
class TOpenCode;
} // namespace osmir

namespace osmir::ui {

class TCodeTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // The icon of an image list index (0, 1: a node that can be chosen, normal and selected;
    // 2, 3: a grouping node).
    using TImageProvider = std::function<QIcon(int imageIndex)>;
    // The image index of a node in a state, none for no image; by default TreeNodeImageIndex.
    using TImageChooser =
        std::function<std::optional<int>(const TNodeInfos& node, NodeImageState state)>;

    explicit TCodeTreeModel(QObject* parent = nullptr);

    // Shows the table as it is now (none: an empty tree). Call again after every rebuild: the
    // model points into the table's nodes.
    void Reset(const TOpenCode* table);
    void SetSearchCodeDisplay(SearchCodeDisplay display);
    void SetImageProvider(TImageProvider provider);
    void SetImageChooser(TImageChooser chooser);

    static const TNodeInfos* NodeAt(const QModelIndex& index);
    QModelIndex IndexOf(const TNodeInfos& node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void ImagesChanged();
    QVariant NodeIcon(const TNodeInfos& node) const;
    // Tells the views that the role changed for every node below parent, level by level.
    void RoleChanged(const QModelIndex& parent, int role);

    TCodeTreeRows rows_;
    SearchCodeDisplay searchCodeDisplay_ = SearchCodeDisplay::Hidden;
    TImageProvider imageProvider_;
    TImageChooser imageChooser_;
    static constexpr int kNoImage = -1;
    // One icon per pair of normal and selected image, made when first shown.
    mutable std::map<std::pair<int, int>, QIcon> icons_;
};

// Standard style icons until the program's artwork exists: a file for a node that can be
// chosen, a folder (open while selected) for a grouping node.
QIcon StandardTreeImage(int imageIndex);

} // namespace osmir::ui
