// The person list as a Qt table model: one row per entry of a listing, the nine columns with
// their captions. A row's texts are made when the row is first shown, so that a listing of
// thousands of persons appears at once.
#pragma once

#include "datamodule/personinfo.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

namespace osmir::ui {

class TPersonListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 9;

    explicit TPersonListModel(QObject* parent = nullptr);

    // Shows the persons (none: an empty list) in one reset. They must stay as they are until the
    // next call: the model reads them when a row is shown.
    void SetPersons(const TPersonList* persons);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    using TRowTexts = std::array<QString, kColumnCount>;
    const TRowTexts& RowTexts(int row) const;

    const TPersonList* persons_ = nullptr;
    // The texts of the rows shown so far; made[row] tells whether texts_[row] holds them.
    mutable std::vector<TRowTexts> texts_;
    mutable std::vector<bool> made_;
};

} // namespace osmir::ui
