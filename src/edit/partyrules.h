// The party membership entry apart from its widgets: which first party asks for the date of
// joining, which parties only the first may name, the checks of a save and the party text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace osmir::edit {

// The texts of the four party boxes: the three parties' captions and the date of joining.
struct TPartyBoxes {
    std::string first;
    std::string joined;
    std::string second;
    std::string third;
};

// Two parties that name the same party: both given, equal when trimmed, letter case ignored.
bool SamePartyName(std::string_view first, std::string_view second);

// The first party's code that asks for a date of joining: the Communist Party's members, full
// ("01") or probationary ("02").
bool AsksForJoiningDate(std::string_view firstPartyCode);
// A second or third party may not name the Communist Party's members.
bool OnlyFirstPartyMayName(std::string_view partyText);
inline constexpr std::string_view kOnlyFirstPartyMessage = "中共党员和预备党员只能填写在第一党派！";

enum class PartyBox { First, Joined, Second, Third };

// Why a save is refused, the box to focus, and whether that box's party goes back to its
// accepted value (a party equal to another one).
struct TPartyRefusal {
    std::string_view message;
    PartyBox box;
    bool revertsParty;
};

// The first failing check of a save; none when the save may go on. The date is checked only
// while its box is enabled.
std::optional<TPartyRefusal> CheckPartyBoxes(const TPartyBoxes& boxes, bool joinedEnabled);

// "九三" for "九三学社", the name itself otherwise.
std::string PartyShortName(std::string_view name);

// What the party text makes of no party and no date: nothing, or the empty parentheses.
enum class EmptyParties { Nothing, Parentheses };

// The parties' short names joined by "、" (the first only without a date), followed by the
// date of joining as "(yyyy.mm)", or the date alone; without a date the names in full-width
// parentheses.
std::string ComposePartyText(const TPartyBoxes& boxes, EmptyParties empty);

} // namespace osmir::edit
