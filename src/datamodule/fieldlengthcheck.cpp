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

// A field's limit, read from its definition once for all the values checked against it.
struct TFieldLimit {
    const TFieldInfo& field;
    int maxLength;
    bool bytes; // the length of a bytes field is its byte count, else its GBK byte length

    explicit TFieldLimit(const TFieldInfo& info)
        : field(info), maxLength(info.GetMaxLength()),
          bytes(info.GetDataType() == TDataType::atblb) {}
};

void Check(const TCommonStru& set, const TFieldLimit& limit, int row, const std::string& value) {
    const std::size_t length = limit.bytes ? value.size() : GbkByteLength(value);
    if (limit.maxLength < 0 || length > static_cast<std::size_t>(limit.maxLength)) {
        throw EFieldLengthError(LengthMessage(limit.field, limit.maxLength), set.SetCode(),
                                limit.field.GetFieldName(), row, length, limit.maxLength);
    }
}

} // namespace

void TFieldLengthCheck::CheckRows(const TCommonStru& set) {
    for (int f = 0; f < set.FieldCount(); ++f) {
        const TFieldLimit limit(set.GetField(f));
        for (int r = 0; r < set.RowCount(); ++r) {
            Check(set, limit, r, set.GetRow(r).Values[static_cast<std::size_t>(f)].Value);
        }
    }
}

void TFieldLengthCheck::CheckValues(const TCommonStru& set, int row,
                                    const std::vector<std::string>& values) {
    for (int f = 0; f < set.FieldCount(); ++f) {
        Check(set, TFieldLimit(set.GetField(f)), row, values.at(static_cast<std::size_t>(f)));
    }
}

} // namespace osmir
