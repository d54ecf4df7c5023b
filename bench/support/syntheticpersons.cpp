// Synthetic persons and organisations for the benchmarks.
#include "support/syntheticpersons.h"

#include "model/commonstru.h"
#include "store/stringhelper.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace osmir::bench {

namespace {

// Rows per person of each set; sets not named here get one row.
const std::map<std::string, int> kRowsPerPerson = {{"A02", 3}, {"A08", 2}, {"A60", 4}, {"A61", 3}};

} // namespace

std::string SyntheticValues::Text(int maxBytes) {
    static const char* const kHanzi[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "国",
                                         "华", "建", "明", "文", "局", "处", "科", "员", "长",
                                         "省", "市", "县", "大", "学", "管", "理", "经", "济"};
    // A length of zero or less still gives one digit, so the text is never empty.
    if (maxBytes < 4) {
        return Digits(std::max(1, maxBytes));
    }
    // A character takes two GBK bytes, so a limit of 10 gives 1 to 5 characters; from 16 upwards
    // the count stays between 1 and 8.
    const int count =
        1 + static_cast<int>(random_() % static_cast<unsigned>(std::min(maxBytes / 2, 8)));
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += kHanzi[random_() % std::size(kHanzi)];
    }
    return text;
}

std::string SyntheticValues::Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) {
        digits += static_cast<char>('0' + random_() % 10);
    }
    return digits;
}

std::string SyntheticValues::Date() {
    // Days stop at 28, so the date exists in every month, February included. Two pads month and
    // day, which keeps the text at eight characters.
    return std::to_string(1950 + random_() % 60) + Two(1 + random_() % 12) +
           Two(1 + random_() % 28);
}

std::string SyntheticValues::Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random_() & 0xFF);
    }
    return bytes;
}

std::string SyntheticValues::Two(unsigned value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

void FillRow(TCommonStru& set, const std::string& ownerKey, const std::string& ownerId,
             SyntheticValues& values, bool withPhoto) {
    set.Append();
    // The row key is named after its set: for "A02" it is "A0200".
    const std::string rowKey = set.SetCode() + "00";
    for (int i = 0; i < set.FieldCount(); ++i) {
        TFieldInfo& field = set.GetField(i);
        const std::string& name = field.GetFieldName();
        // Both keys are matched by name before any data type is looked at, so a key field gets its
        // identifier whatever its type. Should the two names coincide, the owner's identifier
        // wins.
        if (name == ownerKey) {
            field.SetValue(ownerId);
        } else if (name == rowKey) {
            field.SetValue(TStringHelper::NewId());
        } else if (field.GetDataType() == TDataType::atdat) {
            field.SetValue(values.Date());
        } else if (field.GetDataType() == TDataType::atcod) {
            // Codes have at most three digits, fewer when the field is shorter: a length of 2
            // gives two.
            field.SetValue(values.Digits(std::min(field.GetMaxLength(), 3)));
        } else if (field.GetDataType() == TDataType::atblb) {
            field.SetValue(withPhoto ? values.Bytes(20 * 1024) : std::string());
        } else {
            field.SetValue(values.Text(field.GetMaxLength()));
        }
    }
    // The row is posted only after every field has been set.
    set.PostRow();
}

void FillPersonRows(TCommonStru& set, const std::vector<std::string>& ids, int firstIndex,
                    SyntheticValues& values) {
    // The row count depends on the set alone, so it is looked up once, before the loop over the
    // persons.
    const auto rows = kRowsPerPerson.find(set.SetCode());
    const bool photos = set.SetCode() == "A57";
    for (std::size_t p = 0; p < ids.size(); ++p) {
        // Parity is taken from the position among all persons, so batches of odd size do not
        // disturb the alternation: with firstIndex 101, ids[0] is skipped and ids[1], at 102, gets
        // a photo.
        if (photos && (firstIndex + static_cast<int>(p)) % 2 != 0) {
            continue; // every second person has a photo
        }
        for (int r = 0; r < (rows == kRowsPerPerson.end() ? 1 : rows->second); ++r) {
            FillRow(set, "A0000", ids[p], values, photos);
        }
    }
}

} // namespace osmir::bench
