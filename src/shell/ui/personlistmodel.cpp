// The person list as a Qt table model.
#include "shell/ui/personlistmodel.h"

#include "datamodule/personlistcolumns.h"

#include <cstddef>
#include <string>

namespace osmir::ui {

// RowTexts and headerData index by kColumnCount, so a column added to only one side stops the
// build instead of reading past an array.
static_assert(static_cast<std::size_t>(TPersonListModel::kColumnCount) ==
              kPersonListColumns.size());

TPersonListModel::TPersonListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The row caches are resized between begin and end of the reset, so views drop their old indexes
// before asking for new rows. No text is made here; a null list simply leaves zero rows.
void TPersonListModel::SetPersons(const TPersonList* persons) {
    beginResetModel();
    persons_ = persons;
    const std::size_t rows = persons == nullptr ? 0 : persons->size();
    texts_.assign(rows, {});
    made_.assign(rows, false);
    endResetModel();
}

// Counts made_ rather than persons_, which may be null. A valid parent gives 0 because table cells
// have no children.
int TPersonListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(made_.size());
}

int TPersonListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// The row must be in range, which data() checks first. The flag is set after the last column, so a
// conversion that throws leaves the row to be made again.
const TPersonListModel::TRowTexts& TPersonListModel::RowTexts(int row) const {
    const auto at = static_cast<std::size_t>(row);
    if (!made_[at]) {
        const std::array<std::string, kColumnCount> texts = PersonListTexts((*persons_)[at]);
        for (std::size_t column = 0; column < texts.size(); ++column) {
            texts_[at][column] = QString::fromStdString(texts[column]);
        }
        made_[at] = true;
    }
    return texts_[at];
}

QVariant TPersonListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    return RowTexts(index.row())[static_cast<std::size_t>(index.column())];
}

QVariant TPersonListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // The caption is a view that need not end in a zero byte, hence the explicit length.
    const std::string_view caption = kPersonListColumns[static_cast<std::size_t>(section)].caption;
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

Qt::ItemFlags TPersonListModel::flags(const QModelIndex& index) const {
    // Selectable, never editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

} // namespace osmir::ui
