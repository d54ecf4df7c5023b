// Citizen identity numbers of 18 characters: six digits of the district, the birth date as
// yyyymmdd, a three-digit sequence number (odd for men, even for women) and the ISO 7064
// MOD 11-2 check character.
#pragma once

#include <string>
#include <string_view>

namespace osmir::synthetic {

// The check character of the first 17 digits: "0"-"9" or "X".
char IdentityCheckCharacter(std::string_view seventeenDigits);

std::string IdentityNumber(std::string_view district, std::string_view birthDate, int sequence);

} // namespace osmir::synthetic
