// The registration sheet's cell tables.
#include "edit/registrationcells.h"

#include "model/setcodes.h"

#include <algorithm>
#include <charconv>

namespace osmir::edit {

namespace {

// Answers questions about the registration sheet's cells from constant tables and from the shape
// of a cell's name: a field, then "_" and a row number for cells of multi-row sets. Some functions
// take such a name apart or put one together, the others look up a text, a category or a button.
// No state is kept, so they can be called in any order, and an unknown input gives an empty,
// negative or default result instead of an error.
struct TDropDownCode {
    std::string_view text;
    std::string_view code;
};

constexpr std::array<TDropDownCode, 5> kDropDownCodes = {{
    {"是", "1"},
    {"女", "2"},
    {"男", "1"},
    {"全日制", "1"},
    {"在职", "2"},
}};
constexpr std::string_view kOtherDropDownCode = "0";

constexpr std::array<std::string_view, 6> kPostNameCategories = {"1001", "1002", "1003",
                                                                 "1004", "36",   "37"};

struct TRevealGroup {
    std::string_view button;
    int rows;
};

constexpr std::array<TRevealGroup, 6> kRevealGroups = {{
    {"btn_A0196", 4},
    {"btn_JCQK", 4},
    {"btn_PXQK", 4},
    {"btn_NDKHJG", 5},
    {"btn_A08", 6},
    {"btn_JTCY", 7},
}};

// The sets whose code is the cell name's first three characters.
constexpr std::array<std::string_view, 10> kSetsByPrefix = {
    kBaseRecordSet, kContactSet,    kEntrySet,     kQualificationsSet, kAssessmentsSet,
    kFamilySet,     kRetirementSet, kEducationSet, kPostsSet,          kTrainingSet,
};
constexpr std::string_view kRewardsPrefix = "A14";
constexpr std::size_t kSetPrefixLength = 3;

} // namespace

std::string_view SetCodeOfCell(std::string_view plainName) {
    // A name shorter than three characters comes back whole from substr, matches no entry and ends
    // as the empty view.
    const std::string_view prefix = plainName.substr(0, kSetPrefixLength);
    // Tested apart from the table because the set's code is longer than the prefix: A14Z304B_2 has
    // the prefix A14, which would not equal A14Z3.
    if (prefix == kRewardsPrefix) {
        return kRewardsSet;
    }
    const auto* set = std::find(kSetsByPrefix.begin(), kSetsByPrefix.end(), prefix);
    return set == kSetsByPrefix.end() ? std::string_view() : *set;
}

std::string_view FieldOfCell(std::string_view plainName) {
    return plainName.substr(0, plainName.find('_'));
}

std::optional<int> RowOfCell(std::string_view plainName) {
    const std::size_t bar = plainName.find('_');
    // A cell without "_" belongs to the first row, so A0192 gives 0.
    if (bar == std::string_view::npos) {
        return 0;
    }
    const std::string_view digits = plainName.substr(bar + 1);
    int row = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // from_chars stops at the first character it cannot use, so the end is checked as well: "12"
    // gives 12, "3x" reads 3 but ends early and gives nothing. A minus sign parses, so "-1" gives
    // -1.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return row;
}

std::string RowCellName(std::string_view field, int row) {
    return std::string(field) + "_" + std::to_string(row);
}

bool TakesTextFromPicker(std::string_view plainName) {
    // The keys end in "_", which limits the match to cells with a row: A0601_2 matches, A0601 does
    // not.
    return std::any_of(kCellCompanions.begin(), kCellCompanions.end(),
                       [plainName](const TCellCompanion& companion) {
                           return companion.clearIfNoCode &&
                                  plainName.find(companion.key) != std::string_view::npos;
                       });
}

std::string_view DropDownCode(std::string_view shownText) {
    for (const TDropDownCode& entry : kDropDownCodes) {
        if (entry.text == shownText) {
            return entry.code;
        }
    }
    return kOtherDropDownCode;
}

bool IsPostNameCategory(std::string_view category) {
    return std::find(kPostNameCategories.begin(), kPostNameCategories.end(), category) !=
           kPostNameCategories.end();
}

std::optional<int> RevealGroupRows(std::string_view buttonName) {
    // The count includes the button's own row: 4 for a button on row 20 means rows 17 to 20.
    for (const TRevealGroup& group : kRevealGroups) {
        if (group.button == buttonName) {
            return group.rows;
        }
    }
    return std::nullopt;
}

} // namespace osmir::edit
