// Citizen identity numbers.
#include "identitynumber.h"

#include <array>
#include <stdexcept>

namespace osmir::synthetic {

// Builds an 18-character identity number and computes its last character. IdentityNumber joins the
// district, the birth date and the padded sequence number into 17 digits; IdentityCheckCharacter
// multiplies each digit by its weight, adds the products up and looks up the remainder modulo 11,
// so that a sum of 189 leaves 2 and gives "X".
char IdentityCheckCharacter(std::string_view seventeenDigits) {
    static constexpr std::array<int, 17> kWeights = {7, 9, 10, 5,  8, 4, 2, 1, 6,
                                                     3, 7, 9,  10, 5, 8, 4, 2};
    static constexpr char kCheck[] = "10X98765432";
    if (seventeenDigits.size() != kWeights.size()) {
        throw std::invalid_argument("an identity number's check needs 17 digits");
    }
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i) {
        const char digit = seventeenDigits[i];
        if (digit < '0' || digit > '9') {
            throw std::invalid_argument("an identity number's first 17 characters are digits");
        }
        sum += (digit - '0') * kWeights[i];
    }
    return kCheck[sum % 11];
}

std::string IdentityNumber(std::string_view district, std::string_view birthDate, int sequence) {
    if (district.size() != 6 || birthDate.size() != 8 || sequence < 1 || sequence > 999) {
        throw std::invalid_argument("an identity number needs a 6-digit district, an 8-digit "
                                    "birth date and a sequence number of 1 to 999");
    }
    const std::string digits = std::to_string(sequence);
    // The padding turns 7 into "007"; with the sizes checked above, the text is 17 characters
    // long.
    std::string number = std::string(district) + std::string(birthDate) +
                         std::string(3 - digits.size(), '0') + digits;
    // The check reads the 17 characters before its own is added, and throws when the district or
    // the birth date holds a non-digit.
    number += IdentityCheckCharacter(number);
    return number;
}

} // namespace osmir::synthetic
