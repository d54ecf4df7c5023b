// osmir_synth: fills a program folder's database with synthetic registration data and writes
// packages of it, for benchmarks, robustness tests and trying the program on a realistic load.
//
//   osmir_synth --home DIR [--persons N] [--units N] [--seed S] [--photos SHARE]
//               [--photo-kib N] [--today YYYYMMDD] [--backup FILE] [--report FILE]
//
// DIR is a program folder with Db/xxvq.xml and Db/encode.db; its Db/osmir.db is made when it is
// missing (admin password from OSMIR_INITIAL_PASSWORD, empty when unset) and must hold no
// organisations and persons. The same options give the same data.
#include "base/apppaths.h"
#include "datamodule/databaseschema.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "exchange/dataexport.h"
#include "exchange/exchangeresult.h"
#include "model/currentpsnstru.h"
#include "model/psnstru.h"
#include "syntheticdata.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace osmir;

// Turns the command line into one run of the generator. main passes the words to Parse, and the
// resulting CommandLine goes to Run, which sets up the generator, creates a missing database,
// starts the program model, stores units and persons, and then writes the packages asked for.
// Failures travel as exceptions: a UsageError prints this text and ends with exit code 2, another
// std::exception ends with 1. The generator is set up before the database file, so a refused
// number of persons leaves no new file behind.
constexpr const char* kUsage =
    "usage: osmir_synth --home DIR [--persons N] [--units N] [--seed S] [--photos SHARE]\n"
    "                   [--photo-kib N] [--today YYYYMMDD] [--backup FILE] [--report FILE]\n"
    "       osmir_synth --help\n"
    "  fills DIR/Db/osmir.db (made when missing; it must hold no organisations and persons)\n"
    "  with N persons (1000) in a tree of N units (200), a photo for SHARE of them (0.5) of\n"
    "  N KiB each (20), every date before YYYYMMDD (20251231); the same seed (1) gives the\n"
    "  same data. --backup and --report write a backup or report package of the result.\n"
    "  The persons are at most as many as the districts of DIR/Db/encode.db give distinct\n"
    "  identity numbers (a too large N is refused with the number).\n";

// Marks a mistake in the options as opposed to a failure of the run, so that main can tell the two
// apart.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    fs::path home;
    synthetic::SyntheticOptions options;
    std::optional<fs::path> backup;
    std::optional<fs::path> report;
};

// Accepts the text only when from_chars consumes all of it: "12x" stops early, an empty text or
// "+5" does not parse, and a value too big for long long reports an error. Callers choose the
// bounds so that their casts to narrower types lose nothing.
long long Number(const std::string& option, const std::string& text, long long low,
                 long long high) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

double Share(const std::string& text) {
    std::size_t used = 0;
    // Starts outside the allowed range, so an empty text is refused: there used and the size are
    // both 0, and only the range test fails.
    double value = -1;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused as well.
    if (used != text.size() || !(value >= 0 && value <= 1)) {
        throw UsageError("--photos needs a share from 0 to 1, not \"" + text + "\"");
    }
    return value;
}

CivilDate Day(const std::string& text) {
    const long long digits = Number("--today", text, 18000101, 99991231);
    // Takes the number apart by division: 20251231 gives the year 2025, then 202512 % 100 = 12 for
    // the month and 31 for the day.
    const CivilDate day{static_cast<int>(digits / 10000), static_cast<int>(digits / 100 % 100),
                        static_cast<int>(digits % 100)};
    if (day.month < 1 || day.month > 12 || day.day < 1 || day.day > 31) {
        throw UsageError("--today needs a date YYYYMMDD, not \"" + text + "\"");
    }
    return day;
}

CommandLine Parse(const std::vector<std::string>& words) {
    CommandLine line;
    // Words are read in pairs of option and value, so an option without a value can only be the
    // last word. When an option is repeated, the later value replaces the earlier one.
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& option = words[i];
        if (i + 1 >= words.size()) {
            throw UsageError(option + " needs a value");
        }
        const std::string& value = words[i + 1];
        if (option == "--home") {
            line.home = value;
        } else if (option == "--persons") {
            // The upper limit depends on the code tables; the generator refuses more.
            line.options.persons =
                static_cast<int>(Number(option, value, 0, std::numeric_limits<int>::max()));
        } else if (option == "--units") {
            line.options.units = static_cast<int>(Number(option, value, 1, 100'000));
        } else if (option == "--seed") {
            // The upper bound is the largest std::uint32_t, so the cast keeps the seed unchanged.
            line.options.seed = static_cast<std::uint32_t>(Number(option, value, 0, 4294967295));
        } else if (option == "--photos") {
            line.options.person.photoShare = Share(value);
        } else if (option == "--photo-kib") {
            // The bound of 4096 KiB limits a photo to 4,194,304 bytes.
            line.options.person.photoBytes =
                static_cast<std::size_t>(Number(option, value, 1, 4096)) * 1024;
        } else if (option == "--today") {
            line.options.person.today = Day(value);
        } else if (option == "--backup") {
            line.backup = value;
        } else if (option == "--report") {
            line.report = value;
        } else {
            throw UsageError("unknown option " + option);
        }
    }
    // An empty value after --home is refused here in the same way as a missing option.
    if (line.home.empty()) {
        throw UsageError("--home DIR is required");
    }
    return line;
}

// Leaves an existing file as it is; whether it is empty enough to fill is decided later by
// WriteSyntheticDatabase.
void CreateDatabaseWhenMissing(const AppPaths& paths) {
    if (fs::exists(paths.DatabaseFile())) {
        return;
    }
    TPsnStru schema;
    schema.LoadFromFile(paths.FieldDefinitionsFile(), PackageForm::Plain);
    const char* password = std::getenv("OSMIR_INITIAL_PASSWORD");
    // getenv gives null for an unset variable, which must be replaced before it is used as text.
    CreateDatabaseFromSchema(paths.DatabaseFile(), schema, password == nullptr ? "" : password);
}

// Turns a failed export result into an exception, so that Run stops there and main prints the
// file, message and cause.
void Require(const TExchangeResult& result, const fs::path& file) {
    if (!result.Succeeded()) {
        throw std::runtime_error(file.string() + ": " + result.Message + "\n" + result.Cause);
    }
}

// The generator, which refuses more persons than it can give distinct identity numbers.
synthetic::SyntheticData Generator(const CommandLine& line, const AppPaths& paths) {
    try {
        // SyntheticData cannot be copied; the braces construct it directly in the caller's object.
        // Only std::invalid_argument becomes a usage error, while a std::runtime_error from
        // unusable code tables passes on to main.
        return {line.options, paths.CodeTableFile()};
    } catch (const std::invalid_argument& error) {
        throw UsageError(std::string("--persons: ") + error.what());
    }
}

int Run(const CommandLine& line) {
    const AppPaths paths(line.home);
    const synthetic::SyntheticData data = Generator(line, paths);
    CreateDatabaseWhenMissing(paths);
    const auto model = StartProgramModel(paths);
    // The counter rewrites its line with a carriage return, which suits a terminal only;
    // redirected output gets none of it.
    const bool showProgress = isatty(STDERR_FILENO) != 0;
    synthetic::WriteSyntheticDatabase(data, dtmSQL(), CurrentPsnStru(), [&](int stored) {
        if (showProgress) {
            std::cerr << '\r' << stored << " / " << line.options.persons << std::flush;
        }
    });
    // Ends the counter's line. With no persons the callback has not run, so there is no line to
    // end.
    if (showProgress && line.options.persons > 0) {
        std::cerr << '\n';
    }
    std::cout << paths.DatabaseFile().string() << ": " << data.Tree().Units().size()
              << " organisations, " << line.options.persons << " persons\n";
    // The packages are written after the data is stored; if one fails, the filled database stays.
    if (line.backup) {
        Require(TDataExport::Backup(dtmSQL(), *line.backup, {}), *line.backup);
        std::cout << line.backup->string() << ": backup package\n";
    }
    if (line.report) {
        Require(TDataExport::ExportReport(dtmSQL(), *line.report, {}), *line.report);
        std::cout << line.report->string() << ": report package\n";
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() == 1 && (words.front() == "--help" || words.front() == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    try {
        return Run(Parse(words));
    } catch (const UsageError& error) {
        std::cerr << "osmir_synth: " << error.what() << '\n' << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "osmir_synth: " << error.what() << '\n';
        return 1;
    }
}
