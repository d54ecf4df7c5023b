// osmirctl restore-points: the restore points of the program folder's database, newest first, as
// tab-separated lines: name, time, operation and size in bytes, a header line first.
#include "base/apppaths.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "exchange/restorepoints.h"

#include <ostream>

namespace osmir::cli {
namespace {

int RunRestorePoints(CommandContext& context) {
    Arguments(context.args).Positionals(0, 0);
    const TRestorePoints points = TRestorePoints::ForDatabaseFile(context.paths.DatabaseFile());
    context.out << "NAME\tTIME\tOPERATION\tSIZE\n";
    for (const TRestorePoint& point : points.List()) {
        context.out << point.Name << '\t' << point.TimeText() << '\t'
                    << RestorePointOperationName(point.Operation) << '\t' << point.Size << '\n';
    }
    return 0;
}

const CommandRegistration registration{
    Command{"restore-points", "",
            "list the restore points, the copies of the database kept before each change",
            RunRestorePoints}};

} // namespace
} // namespace osmir::cli
