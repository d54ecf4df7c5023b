// The texts of the organisation editor's typed edits.
#include "org/orgedittexts.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace osmir::org {

// Holds one text per typed field in an array parallel to kTypedFields; reading and writing share
// one lookup, which throws for a name outside that list.
std::string EditName(std::string_view field) {
    return "btn_" + std::string(field);
}

std::size_t TOrgEditTexts::IndexOf(std::string_view field) {
    const auto* const found = std::ranges::find(kTypedFields, field);
    if (found == kTypedFields.end()) {
        throw std::invalid_argument("\"" + std::string(field) +
                                    "\" is not a typed field of the organisation editor");
    }
    // The distance from the start is the slot in texts_: "B0183" stands third, so it gives 2.
    return static_cast<std::size_t>(found - kTypedFields.begin());
}

const std::string& TOrgEditTexts::Text(std::string_view field) const {
    return texts_[IndexOf(field)];
}

void TOrgEditTexts::SetText(std::string_view field, std::string text) {
    texts_[IndexOf(field)] = std::move(text);
}

} // namespace osmir::org
