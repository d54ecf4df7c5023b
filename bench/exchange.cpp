// Backup, restore and receive of a large database, beside compressing the backup's XML text
// with xz at the same LZMA1 parameters, and a restore point of the database made and put back,
// beside copying its file with cp: wall time and peak resident memory of each operation. Also
// the listings that grow with the database (the root with its subordinates, first in a freshly
// opened program and again, and a name search) and loading one person, so that the figures of
// two sizes show what grows faster than the persons.
//
//   bench_exchange [--persons N] [--tsv] [--keep-packages DIR]
//   bench_exchange --read-packages DIR [--tsv]
//
// --keep-packages copies the backup and the report package into DIR; --read-packages measures
// only the reading side on the packages kept there (restore into an empty database, then the
// two receives), so that a change to it is measured without writing the packages again.
//
// The database gets N synthetic persons (every set filled, a 20 KiB photo for every second
// person) in a tree of 200 organisations, from the synthetic data generator. Every operation runs
// in a child process of its own that opens the program folder as the program does, so that its peak
// resident size is its own; the time is that of the operation alone.
#include "base/apppaths.h"
#include "base/fileio.h"
#include "base/stringhelper.h"
#include "datamodule/databaseschema.h"
#include "datamodule/dtmsql.h"
#include "datamodule/personlistquery.h"
#include "datamodule/programmodel.h"
#include "exchange/dataexport.h"
#include "exchange/datainit.h"
#include "exchange/datareceive.h"
#include "exchange/datarestore.h"
#include "exchange/dataundo.h"
#include "exchange/restorepoints.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "model/packagetypes.h"
#include "model/psnstru.h"
#include "stream/lzmadecompressreader.h"
#include "support/childprocess.h"
#include "support/commandline.h"
#include "support/tsvrows.h"
#include "syntheticdata.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace osmir;
using osmir::bench::MeasureInChild;
using osmir::bench::Measurement;

constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kOrganisations = 200;
const char* const kXzLevel2 = "--lzma1=dict=2MiB,lc=3,lp=0,pb=2,mode=normal,nice=32,mf=bt4";

TExchangeCallbacks YesToEverything() {
    TExchangeCallbacks callbacks;
    callbacks.Ask = [](const TQuestion&) { return true; };
    callbacks.Compare = [](const TTreeComparison&) { return true; };
    return callbacks;
}

void Require(const TExchangeResult& result) {
    if (!result.Succeeded()) {
        throw std::runtime_error("failed: " + result.Message + "\n" + result.Cause);
    }
}

// A program folder with the shipped definitions and code tables and a database of `persons`.
void MakeProgramFolder(const AppPaths& paths, int persons) {
    const AppPaths built(OSMIR_BUILT_PROGRAM_DIR);
    fs::create_directories(paths.DbDir());
    fs::copy_file(built.FieldDefinitionsFile(), paths.FieldDefinitionsFile());
    fs::copy_file(built.CodeTableFile(), paths.CodeTableFile());
    TPsnStru schema;
    schema.LoadFromFile(paths.FieldDefinitionsFile(), PackageForm::Plain);
    CreateDatabaseFromSchema(paths.DatabaseFile(), schema, "bench");
    const auto model = StartProgramModel(paths);
    synthetic::SyntheticOptions options;
    options.persons = persons;
    options.units = kOrganisations;
    const synthetic::SyntheticData data(options, paths.CodeTableFile());
    synthetic::WriteSyntheticDatabase(data, dtmSQL(), CurrentPsnStru());
}

struct Step {
    double seconds = 0; // of the operation alone
    double peakMiB = 0; // of the whole child process
};

// Runs the operation in a child that opens the program folder and runs `prepare` first, untimed.
std::optional<Step> RunStep(
    const AppPaths& paths, const fs::path& timing, const std::function<void()>& operation,
    const std::function<void()>& prepare = [] {}) {
    const std::optional<Measurement> measured = MeasureInChild([&] {
        const auto model = StartProgramModel(paths);
        prepare();
        const auto start = std::chrono::steady_clock::now();
        operation();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::ofstream(timing) << elapsed.count();
        return 0;
    });
    if (!measured) {
        return std::nullopt;
    }
    Step step;
    std::ifstream(timing) >> step.seconds;
    step.peakMiB = measured->peakMiB;
    return step;
}

std::int64_t Persons(const AppPaths& paths) {
    TSQLiteDatabase database(paths.DatabaseFile());
    return database.QueryInt64("select count(*) from A01");
}

void ListPersons(std::string_view name, std::string_view code, Subordinates subordinates) {
    const auto query = BuildPersonListQuery(name, code, subordinates);
    if (!query) {
        throw std::logic_error("the listing has no query");
    }
    TPersonList persons;
    dtmSQL().QueryPersonList(*query, persons);
    if (persons.empty()) {
        throw std::runtime_error("the listing found no person");
    }
}

void ListRootWithSubordinates() {
    ListPersons("", "001.001", Subordinates::Included);
}

struct NamedStep {
    const char* key; // of the runner's row
    const char* name;
    std::optional<Step> step;
};

void Print(const NamedStep& named, double textMiB) {
    if (!named.step) {
        std::printf("%-30s failed\n", named.name);
        return;
    }
    std::printf("%-30s %8.2f s   peak %7.1f MiB (%4.2fx text)\n", named.name, named.step->seconds,
                named.step->peakMiB, named.step->peakMiB / textMiB);
}

void PrintTsv(const std::vector<NamedStep>& steps, int persons, double textMiB) {
    char size[96];
    std::snprintf(size, sizeof size, "%s persons, %.1f MiB text", bench::Grouped(persons).c_str(),
                  textMiB);
    for (const NamedStep& named : steps) {
        const std::string key = std::string("exchange/") + named.key;
        if (named.step) {
            bench::PrintTsvRow(key, size, {named.step->seconds}, named.step->peakMiB);
        } else {
            bench::PrintTsvFailure(key, size);
        }
    }
    bench::PrintTsvValue("exchange/text", textMiB, "MiB");
}

struct Received {
    std::optional<Step> allNew;
    std::optional<Step> allReplaced;
};

// Receiving into a database that holds only the root: every person and organisation is new;
// then the same package again: every person is a duplicate, replaced by the package's.
Received ReceiveTwice(const AppPaths& paths, const fs::path& timing, const fs::path& report) {
    RunStep(paths, timing, [&] {
        dtmSQL().LoadOrgSet("001.001");
        Require(TDataInit::Initialise(dtmSQL(), YesToEverything()));
        dtmSQL().SaveOrgSet();
    });
    Received received;
    received.allNew = RunStep(paths, timing, [&] {
        Require(TDataReceive::ReceivePackage(dtmSQL(), report, true, YesToEverything()));
    });
    received.allReplaced = RunStep(paths, timing, [&] {
        Require(TDataReceive::ReceivePackage(dtmSQL(), report, true, YesToEverything()));
    });
    return received;
}

// The restore and the receives of the packages kept in `packages`, in a program folder with the
// synthetic organisations and no person; a package that is not there is left out.
int ReadKeptPackages(const fs::path& packages, bool tsv) {
    const fs::path dir = bench::MakeWorkDir();
    const AppPaths paths(dir / "program");
    const fs::path timing = dir / "timing";
    const fs::path backup = packages / kBackupPackage.FileName("backup");
    const fs::path report = packages / kReportPackage.FileName("report");
    MeasureInChild([&] {
        MakeProgramFolder(paths, 0);
        return 0;
    });
    std::vector<NamedStep> steps;
    if (fs::exists(backup)) {
        steps.push_back({"restore", "restore", RunStep(paths, timing, [&] {
                             Require(
                                 TDataRestore::RestoreBackup(dtmSQL(), backup, YesToEverything()));
                         })});
    }
    if (fs::exists(report)) {
        const Received received = ReceiveTwice(paths, timing, report);
        steps.push_back({"receive-new", "receive (all new)", received.allNew});
        steps.push_back({"receive-replaced", "receive again (all replaced)", received.allReplaced});
    }
    const std::string size = bench::Grouped(Persons(paths)) + " persons, kept packages";
    bool complete = !steps.empty();
    for (const NamedStep& named : steps) {
        complete = complete && named.step.has_value();
        if (!tsv) {
            Print(named, 1);
        } else if (named.step) {
            bench::PrintTsvRow(std::string("exchange/") + named.key, size, {named.step->seconds},
                               named.step->peakMiB);
        } else {
            bench::PrintTsvFailure(std::string("exchange/") + named.key, size);
        }
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return complete ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    const bench::CommandLine line(argc, argv, {"--persons", "--keep-packages", "--read-packages"},
                                  {"--tsv"},
                                  "bench_exchange [--persons N] [--tsv] [--keep-packages DIR]\n"
                                  "bench_exchange --read-packages DIR [--tsv]");
    if (const std::string kept = line.Text("--read-packages", ""); !kept.empty()) {
        return ReadKeptPackages(kept, line.Flag("--tsv"));
    }
    const int persons = static_cast<int>(line.Number("--persons", 10000));
    const fs::path dir = bench::MakeWorkDir();
    const AppPaths paths(dir / "program");
    const fs::path timing = dir / "timing";
    const fs::path backup = dir / kBackupPackage.FileName("backup");
    const fs::path report = dir / kReportPackage.FileName("report");
    const fs::path text = dir / "backup.xml";

    const auto filled = MeasureInChild([&] {
        MakeProgramFolder(paths, persons);
        return 0;
    });
    if (!filled) {
        std::fprintf(stderr, "the database could not be filled\n");
        return 1;
    }
    const auto opened = RunStep(paths, timing, [] {});
    // The listing index is built by the first listing of a program run.
    const auto listedFirst = RunStep(paths, timing, ListRootWithSubordinates);
    const auto listedAgain =
        RunStep(paths, timing, ListRootWithSubordinates, ListRootWithSubordinates);
    // A surname character: about one person in sixty.
    const auto searched =
        RunStep(paths, timing, [] { ListPersons("李", "", Subordinates::Excluded); });
    std::string person;
    const auto personLoaded = RunStep(
        paths, timing,
        [&person] {
            if (!dtmSQL().LoadPerson(person)) {
                throw std::runtime_error("the person to load is missing");
            }
        },
        [&person] {
            person = dtmSQL().Database().QueryText("select A0000 from A01 order by A0000 limit 1");
        });
    const std::optional<Measurement> copied = MeasureInChild([&] {
        return bench::RunProgram({"cp", paths.DatabaseFile().string(), (dir / "copy.db").string()},
                                 "/dev/null", "/dev/null");
    });
    const std::optional<Measurement> copiedAndSynced = MeasureInChild([&] {
        const fs::path copy = dir / "synced-copy.db";
        const int copiedStatus = bench::RunProgram(
            {"cp", paths.DatabaseFile().string(), copy.string()}, "/dev/null", "/dev/null");
        return copiedStatus != 0
                   ? copiedStatus
                   : bench::RunProgram({"sync", copy.string()}, "/dev/null", "/dev/null");
    });
    std::string restorePoint;
    const auto pointMade = RunStep(paths, timing, [&] {
        restorePoint = TRestorePoints::KeepBefore(dtmSQL(), RestorePointOperation::Restore).Name;
        std::ofstream(dir / "point") << restorePoint;
    });
    std::ifstream(dir / "point") >> restorePoint;
    // The current database kept as a restore point, then the chosen one put back.
    const auto undone = RunStep(paths, timing, [&] {
        Require(TDataUndo::Undo(dtmSQL(), restorePoint, YesToEverything()));
    });
    const auto backedUp =
        RunStep(paths, timing, [&] { Require(TDataExport::Backup(dtmSQL(), backup, {})); });
    MeasureInChild([&] {
        std::ifstream in = OpenForReading(backup);
        std::ofstream out(text, std::ios::binary);
        TLZMADeCompressReader().DecompressStreamOrThrow(in, out);
        return 0;
    });
    const double textMiB = static_cast<double>(fs::file_size(text)) / kMiB;
    const bool withXz = std::system("command -v xz >/dev/null 2>&1") == 0;
    std::optional<Step> xz;
    if (withXz) {
        const std::optional<Measurement> measured = MeasureInChild([&] {
            return bench::RunProgram({"xz", "--format=lzma", kXzLevel2, "-c"}, text,
                                     dir / "backup.lzma");
        });
        if (measured) {
            xz = Step{measured->seconds, measured->peakMiB};
        }
    }
    const auto restored = RunStep(paths, timing, [&] {
        Require(TDataRestore::RestoreBackup(dtmSQL(), backup, YesToEverything()));
    });
    const std::int64_t restoredPersons = Persons(paths);
    const auto exported =
        RunStep(paths, timing, [&] { Require(TDataExport::ExportReport(dtmSQL(), report, {})); });
    if (const std::string keep = line.Text("--keep-packages", ""); !keep.empty()) {
        fs::create_directories(keep);
        for (const fs::path& package : {backup, report}) {
            fs::copy_file(package, fs::path(keep) / package.filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
    const Received receivedSteps = ReceiveTwice(paths, timing, report);
    const auto& received = receivedSteps.allNew;
    const auto& receivedAgain = receivedSteps.allReplaced;
    const std::int64_t receivedPersons = Persons(paths);

    std::vector<NamedStep> steps = {
        {"open-only", "program folder opened only", opened},
        {"list-root-first", "root and subordinates, first", listedFirst},
        {"list-root-again", "root and subordinates, again", listedAgain},
        {"name-search", "name search", searched},
        {"load-person", "LoadPerson of one person", personLoaded},
        {"cp-database", "cp of the database file",
         copied ? std::optional<Step>(Step{copied->seconds, copied->peakMiB}) : std::nullopt},
        {"cp-sync-database", "cp and sync of the database file",
         copiedAndSynced
             ? std::optional<Step>(Step{copiedAndSynced->seconds, copiedAndSynced->peakMiB})
             : std::nullopt},
        {"restore-point", "restore point made", pointMade},
        {"undo", "undo (keep current, put back)", undone},
        {"backup", "backup", backedUp}};
    if (withXz) {
        steps.push_back({"xz-backup-text", "xz on the backup's XML text", xz});
    }
    steps.insert(steps.end(),
                 {{"restore", "restore", restored},
                  {"report-export", "report export", exported},
                  {"receive-new", "receive (all new)", received},
                  {"receive-replaced", "receive again (all replaced)", receivedAgain}});
    const bool complete = opened && listedFirst && listedAgain && searched && personLoaded &&
                          copied && copiedAndSynced && pointMade && undone && backedUp &&
                          (!withXz || xz) && restored && exported && received && receivedAgain;
    if (line.Flag("--tsv")) {
        PrintTsv(steps, persons, textMiB);
    } else {
        std::printf(
            "%d persons (%lld restored, %lld received), backup %.1f MiB, XML text %.1f MiB\n",
            persons, static_cast<long long>(restoredPersons),
            static_cast<long long>(receivedPersons),
            static_cast<double>(fs::file_size(backup)) / kMiB, textMiB);
        for (const NamedStep& named : steps) {
            Print(named, textMiB);
        }
        if (!withXz) {
            std::printf("xz: not found\n");
        }
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return complete ? 0 : 1;
}
