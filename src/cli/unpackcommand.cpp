// osmirctl unpack: decodes a file in the package stream format.
#include "cli/command.h"
#include "stream/lzmafile.h"

namespace osmir::cli {
namespace {

const CommandRegistration registration{
    Command{"unpack",
            "IN OUT",
            "decode IN, a file in the package stream format, into OUT",
            [](CommandContext& context) {
                if (context.args.size() != 2) {
                    throw UsageError{"needs an input and an output file"};
                }
                DecompressFile(context.args[0], context.args[1]);
                return 0;
            },
            {{"IN", "a file in the package stream format"}, {"OUT", "the decoded bytes"}}}};

} // namespace
} // namespace osmir::cli
