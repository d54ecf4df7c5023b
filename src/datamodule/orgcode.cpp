// Organisation codes.
#include "datamodule/orgcode.h"

#include <stdexcept>

namespace osmir {

namespace {

// Steps a three-character segment to its successor by reading it as one base-36 number, and checks
// and shortens dotted codes by position. The check and the parent lookup count in groups of four
// characters, a segment and its dot. DigitValue and DigitChar are inverses over 0 to 35, so a
// number read from a segment can be written back.
constexpr int kBase = 36;
constexpr int kSegmentLength = 3;
constexpr int kLargestSegment = kBase * kBase * kBase - 1; // "ZZZ"
constexpr std::size_t kSegmentWithDot = 4;

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return -1;
}

char DigitChar(int value) {
    return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

} // namespace

std::string NextCodeSegment(std::string_view segment) {
    int value = 0;
    for (int i = 0; i < kSegmentLength; ++i) {
        // A missing place counts as -1, so a segment that is too short is rejected like a bad
        // character and never indexed past its end.
        const int digit = i < static_cast<int>(segment.size())
                              ? DigitValue(segment[static_cast<std::size_t>(i)])
                              : -1;
        if (digit < 0) {
            throw std::invalid_argument("机构代码段\"" + std::string(segment) +
                                        "\"不是三位代码（数字或大写字母）");
        }
        value = value * kBase + digit;
    }
    if (value == kLargestSegment) {
        throw std::out_of_range("机构代码段\"" + std::string(segment.substr(0, kSegmentLength)) +
                                "\"已是最大值，没有后续代码");
    }
    ++value;
    std::string next(kSegmentLength, '0');
    // The lowest digit comes out first, so the string fills from the right: 36, one after "00Z",
    // gives "0", "1", "0", hence "010".
    for (int i = kSegmentLength - 1; i >= 0; --i) {
        next[static_cast<std::size_t>(i)] = DigitChar(value % kBase);
        value /= kBase;
    }
    return next;
}

bool IsSegmentCode(std::string_view code) {
    // n segments and their dots take 4n - 1 characters, 7 for "001.00A"; an empty code leaves
    // remainder 0 and fails here.
    if (code.size() % kSegmentWithDot != static_cast<std::size_t>(kSegmentLength)) {
        return false;
    }
    for (std::size_t i = 0; i < code.size(); ++i) {
        const bool separator = i % kSegmentWithDot == static_cast<std::size_t>(kSegmentLength);
        if (separator ? code[i] != '.' : DigitValue(code[i]) < 0) {
            return false;
        }
    }
    return true;
}

std::string_view LastCodeSegment(std::string_view code) {
    const std::size_t dot = code.rfind('.');
    return dot == std::string_view::npos ? code : code.substr(dot + 1);
}

std::string ParentOrgCode(std::string_view code) {
    if (code.size() <= kSegmentWithDot) {
        return {};
    }
    const std::string_view parent = code.substr(0, code.size() - kSegmentWithDot);
    // "001.00A" leaves the single segment "001" and so gives empty; "001.00A.002" gives "001.00A".
    return parent.size() <= static_cast<std::size_t>(kSegmentLength) ? std::string()
                                                                     : std::string(parent);
}

} // namespace osmir
