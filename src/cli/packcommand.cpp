// osmirctl pack: compresses a file into the package stream format.
#include "cli/command.h"
#include "stream/lzmafile.h"

namespace osmir::cli {
namespace {

const CommandRegistration registration{
    Command{"pack",
            "IN OUT",
            "compress IN into OUT in the package stream format (level 2)",
            [](CommandContext& context) {
                if (context.args.size() != 2) {
                    throw UsageError{"needs an input and an output file"};
                }
                CompressFile(context.args[0], context.args[1]);
                return 0;
            },
            {{"IN", "any file"}, {"OUT", "the compressed file to write"}}}};

} // namespace
} // namespace osmir::cli
