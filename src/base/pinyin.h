// Search keys of names and captions: the upper-case initials of their Mandarin readings.
#pragma once

#include <string>
#include <string_view>

namespace osmir {

// One upper-case letter per character that has one: ASCII and full-width letters give themselves
// in upper case, a GB2312 Chinese character the initial of its reading, a traditional form the
// initial of its simplified form. Other characters and invalid UTF-8 bytes give nothing.
std::string GetPinyinInitials(std::string_view utf8Text);

} // namespace osmir
