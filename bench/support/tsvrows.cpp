// The machine-readable output of the benchmark programs.
#include "support/tsvrows.h"

#include <algorithm>
#include <cstdio>

namespace osmir::bench {

namespace {

// A field never holds the separators of the format.
std::string Field(std::string_view text) {
    std::string field(text);
    // Each tab or line break becomes one space, so a text cannot add a column or a row.
    std::replace_if(
        field.begin(), field.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
    return field;
}

} // namespace

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    // The vector is a copy, so sorting leaves the caller's order of rounds alone.
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // For 4, 1, 3, 2 the sorted middle index is 2, and the result is (2 + 3) / 2 = 2.5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Grouped(long long number) {
    const std::string digits = std::to_string(number < 0 ? -number : number);
    std::string grouped = number < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // (six left) and at i = 4 (three left), giving 1,234,567. The test i > 0 keeps 100000 from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

void PrintTsvRow(std::string_view key, std::string_view size, const std::vector<double>& seconds,
                 double peakMiB) {
    std::printf("row\t%s\t%s\t%.6g\t%.1f\n", Field(key).c_str(), Field(size).c_str(),
                Median(seconds), peakMiB);
}

void PrintTsvFailure(std::string_view key, std::string_view size) {
    std::printf("failed\t%s\t%s\n", Field(key).c_str(), Field(size).c_str());
}

void PrintTsvValue(std::string_view key, double value, std::string_view unit) {
    std::printf("value\t%s\t%.6g\t%s\n", Field(key).c_str(), value, Field(unit).c_str());
}

} // namespace osmir::bench
