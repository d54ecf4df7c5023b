// What osmirctl says about itself.
#include "cli/commandhelp.h"

#include "cli/command.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>

namespace osmir::cli {

namespace {

// Builds the help texts and the usage hints from the registered commands. The command list and the
// help of one command both go through PrintColumns, which lines up the names and leaves the text
// beside them to PrintWrapped. Widths are counted in bytes, which equals columns for ASCII text.
constexpr std::string_view kSynopsis = "usage: osmirctl [--home DIR] COMMAND [ARGS...]\n";

constexpr std::size_t kLineWidth = 79;

// The words of the text in lines that fit beside the indent, every line after the first
// indented.
void PrintWrapped(std::ostream& out, std::string_view text, std::size_t indent) {
    std::size_t column = indent;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // The last word has no blank after it, so the cut is limited to the size; end + 1 would
        // run past the end.
        text.remove_prefix(std::min(end + 1, text.size()));
        // The 1 is the blank before the word. At column 70 a word of 8 still fits, since 70 + 1 +
        // 8 is 79, and one of 9 wraps. A word too long for a whole line is not split.
        if (!first && column + 1 + word.size() > kLineWidth) {
            out << '\n' << std::string(indent, ' ');
            column = indent;
            first = true;
        }
        out << (first ? "" : " ") << word;
        column += (first ? 0 : 1) + word.size();
        first = false;
    }
    out << '\n';
}

// Names in a column as wide as the widest of them, texts beside them.
template <typename Rows, typename Name, typename Text>
void PrintColumns(std::ostream& out, const Rows& rows, Name name, Text text) {
    // A first pass finds the widest name, because the padding of the first row already depends on
    // it.
    std::size_t width = 0;
    for (const auto& row : rows) {
        width = std::max(width, std::string(name(row)).size());
    }
    for (const auto& row : rows) {
        const std::string shown(name(row));
        out << "  " << shown << std::string(width - shown.size() + 2, ' ');
        // The indent is two blanks, the widest name and two more: with a widest name of 13 the
        // texts start after 17 characters. The string that text(row) returns lives until the call
        // ends, so the view of it stays valid.
        PrintWrapped(out, text(row), width + 4);
    }
}

std::string CommandSynopsis(const Command& command) {
    return command.usage.empty() ? command.name : command.name + ' ' + command.usage;
}

} // namespace

void PrintCommandList(std::ostream& out) {
    out << kSynopsis
        << "Works on the program folder of its own executable, or on DIR.\n\n"
           "options:\n"
           "  --home DIR     work on the program folder DIR\n"
           "  -h, --help     print this help; 'osmirctl help COMMAND' prints a command's\n"
           "  --version      print the program's version\n\n"
           "commands:\n";
    PrintColumns(
        out, Commands(), [](const Command& command) { return command.name; },
        [](const Command& command) { return command.summary; });
}

void PrintCommandHelp(std::ostream& out, const Command& command) {
    out << "usage: osmirctl [--home DIR] " << CommandSynopsis(command) << '\n'
        << command.summary << '\n';
    if (!command.options.empty()) {
        out << '\n';
        PrintColumns(
            out, command.options, [](const CommandOption& option) { return option.name; },
            [](const CommandOption& option) { return option.text; });
    }
}

void PrintUsageHint(std::ostream& err) {
    err << kSynopsis << "Run 'osmirctl --help' for the commands.\n";
}

void PrintUsageHint(std::ostream& err, const Command& command) {
    err << "usage: osmirctl " << CommandSynopsis(command) << '\n'
        << "Run 'osmirctl help " << command.name << "' for its options.\n";
}

} // namespace osmir::cli
