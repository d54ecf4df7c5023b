// The quick search's results as a list model.
#include "model/ui/codematchlistmodel.h"

#include "model/nodeinfos.h"

#include <string_view>
#include <utility>

namespace osmir::ui {

TCodeMatchListModel::TCodeMatchListModel(QObject* parent) : QAbstractListModel(parent) {}

void TCodeMatchListModel::SetMatches(TCodeMatches matches) {
    // The reset makes attached views drop their indexes and selection, which refer to rows of the
    // old results.
    beginResetModel();
    matches_ = std::move(matches);
    endResetModel();
}

const TNodeInfos* TCodeMatchListModel::NodeAt(const QModelIndex& index) const {
    // A row beyond the current results also gives null, so data() answers it with an empty value
    // instead of reading past the end.
    if (!index.isValid() || index.row() >= rowCount()) {
        return nullptr;
    }
    return matches_[static_cast<std::size_t>(index.row())].Node;
}

int TCodeMatchListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invalid root index has rows, and a result has no children.
    return parent.isValid() ? 0 : static_cast<int>(matches_.size());
}

QVariant TCodeMatchListModel::data(const QModelIndex& index, int role) const {
    const TNodeInfos* node = NodeAt(index);
    if (node == nullptr || role != Qt::DisplayRole) {
        return {};
    }
    const std::string_view caption = node->GetCaption();
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

} // namespace osmir::ui
