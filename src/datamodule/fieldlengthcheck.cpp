// How long the values of a set may be in the database.
#include "datamodule/fieldlengthcheck.h"

#include "base/textcodec.h"
#include "datamodule/fieldlengtherror.h"
#include "model/commonstru.h"

namespace osmir {

namespace {

std::string LengthMessage(const TFieldInfo& field, int maxLength) {
    return field.GetCaption() + "内容过长(应小于等于" + std::to_string(maxLength) + "个字符或" +
           std::to_string(maxLength / 2) + "个汉字)，请重新输入";
}

std::size_t StoredLength(const TFieldInfo& field, const std::string& value) {
    return field.GetDataType() == TDataType::atblb ? value.size() : GbkByteLength(value);
}

void Check(const TCommonStru& set, int fieldIndex, int row, const std::string& value) {
    const TFieldInfo& field = set.GetField(fieldIndex);
    const int maxLength = field.GetMaxLength();
    const std::size_t length = StoredLength(field, value);
    if (maxLength < 0 || length > static_cast<std::size_t>(maxLength)) {
        throw EFieldLengthError(LengthMessage(field, maxLength), set.SetCode(),
                                field.GetFieldName(), row, length, maxLength);
    }
}

} // namespace

void TFieldLengthCheck::CheckRows(const TCommonStru& set) {
    for (int f = 0; f < set.FieldCount(); ++f) {
        for (int r = 0; r < set.RowCount(); ++r) {
            Check(set, f, r, set.GetRow(r).Values[static_cast<std::size_t>(f)].Value);
        }
    }
}

void TFieldLengthCheck::CheckValues(const TCommonStru& set, int row,
                                    const std::vector<std::string>& values) {
    for (int f = 0; f < set.FieldCount(); ++f) {
        Check(set, f, row, values.at(static_cast<std::size_t>(f)));
    }
}

} // namespace osmir
