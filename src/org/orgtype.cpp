// The organisation types and their layouts.
#include "org/orgtype.h"

#include <charconv>

namespace osmir::org {

namespace {

// Converts an organisation type between the radio item index, the enumerator and the stored B0194
// text, and gives the panel layout that belongs to it. An enumerator's number is its item index
// and the stored text is that number plus one, so all conversions rest on the order of the
// enumerators. Anything outside the three types becomes an empty optional, which turns back into
// -1 or an empty text.
constexpr TPanelLayout kCollapsed{.height = 1, .visible = true, .enabled = false};

constexpr TPanelLayout Shown(int height) {
    return {.height = height, .visible = true, .enabled = true};
}

} // namespace

std::optional<OrgType> OrgTypeOfItem(int itemIndex) {
    // Group is the upper bound because it is the last enumerator; one added after it would be
    // turned away here.
    if (itemIndex < 0 || itemIndex > static_cast<int>(OrgType::Group)) {
        return std::nullopt;
    }
    return static_cast<OrgType>(itemIndex);
}

int ItemOfOrgType(std::optional<OrgType> type) {
    return type ? static_cast<int>(*type) : -1;
}

std::optional<OrgType> OrgTypeOfValue(std::string_view b0194) {
    int value = 0;
    const char* end = b0194.data() + b0194.size();
    // The whole text must be a number: "2" is accepted, while "2x", " 2" and an empty text give
    // none.
    const auto [rest, error] = std::from_chars(b0194.data(), end, value);
    if (error != std::errc() || rest != end) {
        return std::nullopt;
    }
    // The range test is left to OrgTypeOfItem: "0" becomes item -1 and "4" becomes item 3, and
    // both give none.
    return OrgTypeOfItem(value - 1);
}

std::string OrgTypeValue(std::optional<OrgType> type) {
    return type ? std::to_string(static_cast<int>(*type) + 1) : std::string();
}

std::string UnitCodeCaption(OrgType type, bool isRoot) {
    switch (type) {
    case OrgType::LegalPersonUnit:
        return "★法人单位编码";
    case OrgType::Group:
        return isRoot ? "★机构分组编码" : "机构分组编码";
    case OrgType::InternalBody:
        break;
    }
    return {};
}

TOrgTypeLayout OrgTypeLayout(OrgType type, bool isRoot) {
    switch (type) {
    case OrgType::LegalPersonUnit:
        return {.codeRow = Shown(27),
                .unitCodeShown = true,
                .unitCodeCaptionShown = true,
                .unitCodeCaption = UnitCodeCaption(type, isRoot),
                .shortNameAndLevelShown = true,
                .categoryShown = true,
                .regionRow = Shown(28),
                .currentCounts = Shown(113),
                .subOrgCounts = Shown(122)};
    case OrgType::InternalBody:
        // A collapsed row stays visible at height 1 but disabled, so it keeps its place in the
        // stack and takes no input.
        return {.codeRow = kCollapsed,
                .unitCodeShown = false,
                .unitCodeCaptionShown = false,
                .unitCodeCaption = {},
                .shortNameAndLevelShown = true,
                .categoryShown = false,
                .regionRow = kCollapsed,
                .currentCounts = Shown(113),
                .subOrgCounts = kCollapsed};
    case OrgType::Group:
        break;
    }
    return {.codeRow = Shown(27),
            .unitCodeShown = true,
            .unitCodeCaptionShown = true,
            .unitCodeCaption = UnitCodeCaption(type, isRoot),
            .shortNameAndLevelShown = false,
            .categoryShown = false,
            .regionRow = kCollapsed,
            .currentCounts = kCollapsed,
            .subOrgCounts = kCollapsed};
}

} // namespace osmir::org
