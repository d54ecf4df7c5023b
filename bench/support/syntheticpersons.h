// Synthetic persons and organisations for the benchmarks: values that fit the field
// definitions (Chinese text within the field's length, digits for codes, dates, incompressible
// photo bytes), and the rows a person usually has in each set.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace osmir {
class TCommonStru;
}

namespace osmir::bench {

// Deterministic values: the same sequence on every run.
class SyntheticValues {
public:
    // Chinese text of at most `maxBytes` GBK bytes (digits when not two characters fit).
    std::string Text(int maxBytes);
    std::string Digits(int count);
    // "yyyymmdd" between 1950 and 2009.
    std::string Date();
    // Bytes that do not compress, like a JPEG photo.
    std::string Bytes(std::size_t count);

private:
    static std::string Two(unsigned value);
    std::mt19937 random_{20240615};
};

// Appends one posted row with a value for every field: `ownerId` for the owner key, a fresh
// identifier for the row key, 20 KiB of photo bytes when `withPhoto`.
void FillRow(TCommonStru& set, const std::string& ownerKey, const std::string& ownerId,
             SyntheticValues& values, bool withPhoto);

// The rows of the persons in a person set, as many per person as the set usually holds; of the
// photos, every second person (counting from `firstIndex`, the position of ids[0] among all
// persons) has one.
void FillPersonRows(TCommonStru& set, const std::vector<std::string>& ids, int firstIndex,
                    SyntheticValues& values);

} // namespace osmir::bench
