// osmirctl pinyin: prints the pinyin initials of each argument, one line each.
#include "base/pinyin.h"
#include "cli/command.h"

#include <ostream>

namespace osmir::cli {
namespace {

const CommandRegistration registration{
    Command{"pinyin",
            "TEXT...",
            "print the pinyin initials of each text, one line each",
            [](CommandContext& context) {
                if (context.args.empty()) {
                    throw UsageError{"needs at least one text"};
                }
                for (const auto& text : context.args) {
                    context.out << GetPinyinInitials(text) << '\n';
                }
                return 0;
            },
            {{"TEXT...", "one or more texts; a character without initials gives none"}}}};

} // namespace
} // namespace osmir::cli
