// osmirctl format-resume: lays out a resume text read from standard input as the registration
// form prints it, one line of output per line of the layout.
#include "base/jlcut.h"
#include "cli/command.h"

#include <istream>
#include <ostream>
#include <sstream>
#include <string>

namespace osmir::cli {
namespace {

const CommandRegistration registration{Command{
    "format-resume", "", "lay out a resume text from standard input, one period a line",
    [](CommandContext& context) {
        if (!context.args.empty()) {
            throw UsageError{"takes no arguments"};
        }
        std::ostringstream input;
        input << context.in.rdbuf();
        const std::string text = input.str();
        TJLCut cut;
        if (!cut.FormatText(text)) {
            // The form then shows the text as it was typed; so does the command.
            context.out << text;
            context.err << "osmirctl format-resume: the text does not begin with a date range "
                           "such as 1990.09--1995.07; it is left as it is\n";
            return 1;
        }
        for (const std::string& line : cut.Lines()) {
            context.out << line << '\n';
        }
        return 0;
    }}};

} // namespace
} // namespace osmir::cli
