// The results of a code table's quick search as a Qt list model: one row per result, showing
// its caption. Only the rows in view are asked for, so a search over thousands of nodes shows
// at once.
#pragma once

#include "model/mathspace.h"

#include <QAbstractListModel>

namespace osmir {
class TNodeInfos;
} // namespace osmir

namespace osmir::ui {

class TCodeMatchListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TCodeMatchListModel(QObject* parent = nullptr);

    // Replaces the results; their nodes must stay alive until the next call.
    void SetMatches(TCodeMatches matches);
    const TCodeMatches& Matches() const { return matches_; }
    // The node of a row, none for an invalid index.
    const TNodeInfos* NodeAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    TCodeMatches matches_;
};

} // namespace osmir::ui
