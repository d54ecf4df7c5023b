// Whether the person area may enter a new person: a person is entered into an organisation, so
// there must be one first.
#pragma once

#include <optional>
#include <string>

namespace osmir {
class TOpenCodeStru;
} // namespace osmir

namespace osmir::shell {

// The message that refuses a new person while the organisation table ("B01" without pseudo
// organisations, as last built) has no organisation; none when a new person may be entered.
std::optional<std::string> NewPersonRefusal(TOpenCodeStru& codeTables);

} // namespace osmir::shell
