// osmirctl create-db FILE [--keep-existing]: a fresh database made from the program folder's
// field definitions. The admin password is taken from OSMIR_INITIAL_PASSWORD (empty when unset).
#include "cli/command.h"
#include "model/psnstru.h"
#include "store/apppaths.h"
#include "store/databaseschema.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace osmir::cli {
namespace {

int CreateDb(CommandContext& context) {
    std::filesystem::path file;
    bool keepExisting = false;
    for (const auto& arg : context.args) {
        if (arg == "--keep-existing") {
            keepExisting = true;
        } else if (file.empty() && !arg.starts_with("--")) {
            file = arg;
        } else {
            throw UsageError{"unexpected argument " + arg};
        }
    }
    if (file.empty()) {
        throw UsageError{"names no database file"};
    }
    if (keepExisting && std::filesystem::exists(file)) {
        return 0;
    }
    TPsnStru schema;
    schema.LoadFromFile(context.paths.FieldDefinitionsFile(), false);
    const char* password = std::getenv("OSMIR_INITIAL_PASSWORD");
    CreateDatabaseFromSchema(file, schema, password == nullptr ? "" : password);
    context.out << "created " << file.string() << '\n';
    return 0;
}

const CommandRegistration registration{
    Command{"create-db", "FILE [--keep-existing]",
            "create a database from the field definitions (admin password from "
            "OSMIR_INITIAL_PASSWORD); --keep-existing leaves an existing file alone",
            CreateDb}};

} // namespace
} // namespace osmir::cli
