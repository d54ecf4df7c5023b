// The tree frame: one code table as a tree, redrawn whenever the table is rebuilt. It shows
// captions (after their short codes when asked), comparison notes and an image per node kind,
// and locates a node by code or by caption.
#pragma once

#include "model/nodeinfos.h" // complete for the signal's meta type
#include "model/ui/codetreemodel.h"

#include <QWidget>

#include <string_view>

class QItemSelection;
class QTreeView;

namespace osmir {
class TOpenCode;
} // namespace osmir

namespace osmir::ui {

class TframeTree : public QWidget {
    Q_OBJECT

public:
    explicit TframeTree(QWidget* parent = nullptr);
    ~TframeTree() override;
    TframeTree(const TframeTree&) = delete;
    TframeTree& operator=(const TframeTree&) = delete;

    // Shows the table of the program's code tables under name and mode; it must exist.
    void BindTable(std::string_view tableName, std::string_view mode);
    // Shows the given table, which must outlive the frame or the next binding.
    void BindTable(TOpenCode& table);
    const TOpenCode* Table() const { return table_; }

    void SetShowSearchCode(bool show);
    bool ShowSearchCode() const { return showSearchCode_; }
    // Replaces the icons of the image indexes (see TreeNodeImageIndex).
    void SetImageProvider(TCodeTreeModel::TImageProvider provider);
    // Replaces which image a node gets, for forms that choose by other attributes.
    void SetImageChooser(TCodeTreeModel::TImageChooser chooser);

    // The first selected node, or none.
    const TNodeInfos* GetSelectedNode() const;
    // Selects and focuses the node the code leads to down the hierarchical codes; nothing
    // changes when it leads nowhere. An empty code locates the selected node again.
    void Locate(std::string_view code);
    // Scrolls the node of that code into view, leaving the selection as it is; nothing happens
    // when no node has the code.
    void ScrollToNode(std::string_view code);
    // Locates the next node after the selected one (in load order) whose caption contains the
    // text; false, with nothing changed, when no later node does.
    bool FindByCaption(std::string_view text);

    QTreeView* Tree() const { return tree_; }

signals:
    // The selection changed; node is the selected node, or none.
    void selectedNodeChanged(const osmir::TNodeInfos* node);

private:
    void Redraw();
    void Unbind();
    void SelectionChanged();

    QTreeView* tree_;
    TCodeTreeModel* model_;
    TOpenCode* table_ = nullptr;
    bool showSearchCode_ = false;
};

} // namespace osmir::ui
