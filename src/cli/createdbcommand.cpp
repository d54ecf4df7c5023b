// osmirctl create-db FILE [--keep-existing]: a fresh database made from the program folder's
// field definitions. The admin password is taken from OSMIR_INITIAL_PASSWORD (empty when unset).
#include "base/apppaths.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "datamodule/databaseschema.h"
#include "model/psnstru.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace osmir::cli {
namespace {

int CreateDb(CommandContext& context) {
    Arguments arguments(context.args);
    const bool keepExisting = arguments.TakeFlag("--keep-existing");
    const std::filesystem::path file = arguments.Positionals(1, 1).front();
    if (keepExisting && std::filesystem::exists(file)) {
        return 0;
    }
    TPsnStru schema;
    schema.LoadFromFile(context.paths.FieldDefinitionsFile(), PackageForm::Plain);
    const char* password = std::getenv("OSMIR_INITIAL_PASSWORD");
    CreateDatabaseFromSchema(file, schema, password == nullptr ? "" : password);
    context.out << "created " << file.string() << '\n';
    return 0;
}

const CommandRegistration registration{
    Command{"create-db",
            "FILE [--keep-existing]",
            "create an empty database from the field definitions",
            CreateDb,
            {{"FILE", "the database to create; the admin password is $OSMIR_INITIAL_PASSWORD "
                      "(empty when unset)"},
             {"--keep-existing", "leave an existing FILE alone"}}}};

} // namespace
} // namespace osmir::cli
