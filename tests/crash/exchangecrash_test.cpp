// Restore and receive of a large package killed with SIGKILL at random moments: whatever the
// moment, the database must pass its integrity check and hold either every person of the
// package or the persons it held before, each with all of its rows or none, and the operation
// run again must go to the end and leave every person of the package.
//
// One uninterrupted run is timed first, watching when the rollback journal exists (from the
// first change to the commit, and again while a restore compacts the file). Every run to be
// killed is watched the same way, and the kills come by turns anywhere in the run, inside the
// write and after the commit: a random delay from the start, the first change or the commit,
// within the length of that stretch of the timed run. The delays are drawn from a seed
// (OSMIR_CRASH_SEED); OSMIR_CRASH_KILLS changes their number. Where each kill landed and the
// count of each are printed.
#include "childprocess.h"
#include "databasestate.h"
#include "support/osmirctl.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace osmir {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;
using test::ChildProcess;
using test::DatabaseState;
using test::Quoted;

constexpr unsigned long kDefaultSeed = 20240917;
constexpr unsigned long kDefaultKills = 20;
// Fewer kills than this inside the write would leave the point of the test unproven.
constexpr int kLeastKillsDuringTheWrite = 3;
constexpr auto kPollInterval = std::chrono::milliseconds(1);

// The package: its organisation tree, and its persons (a photo for one in twenty). At this size
// one run takes about two seconds, most of it writing.
constexpr std::string_view kPackageTree = "--units 40 --seed 11";
constexpr std::string_view kPackagePersons = "--persons 3000 --photos 0.05";

struct CrashCase {
    std::string_view operation;
    std::string_view packageName;
    std::string_view packageOption; // of osmir_synth
    // The program folder the operation runs on, before: for a restore other persons in another
    // tree, for a receive no persons in the package's tree.
    std::string_view targetData;
    bool inThePackageTree;
};

// Names the case in the test's name and in failure messages.
void PrintTo(const CrashCase& crashCase, std::ostream* out) {
    *out << crashCase.operation;
}

const CrashCase kCases[] = {
    {"restore", "package.vqdb", "--backup", "--persons 60 --units 8 --seed 5", false},
    {"receive", "package.vqup", "--report", "--persons 0", true},
};

unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text == nullptr || *text == '\0' ? fallback : std::stoul(text);
}

fs::path DatabaseOf(const fs::path& home) {
    return AppPaths(home).DatabaseFile();
}

fs::path JournalOf(const fs::path& home) {
    return DatabaseOf(home).string() + "-journal";
}

void Synthesise(const fs::path& home, const std::string& arguments) {
    const test::RunResult result = test::RunShell(std::string(OSMIR_SYNTH) + " --home " +
                                                  Quoted(home) + " " + arguments + " 2>&1");
    ASSERT_EQ(result.exitCode, 0) << arguments << ":\n" << result.output;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

struct Span {
    double begin = 0;
    double end = 0;
};

// A kill `delay` seconds after a moment of the run: its start, the first change to the
// database (its journal appears) or the commit (the journal goes).
struct KillPlan {
    enum class Mark { kStart, kFirstChange, kCommit };
    Mark from = Mark::kStart;
    double delay = 0;
};
constexpr std::array<const char*, 3> kMarkNames = {"the start", "the first change", "the commit"};

struct WatchedRun {
    double seconds = 0; // to the end or the kill
    int status = 0;
    std::vector<Span> journal; // while the rollback journal existed
};

// Runs the child, noting when the journal beside the database appears and goes, to its end or,
// with a plan, until the kill the plan asks for.
WatchedRun RunWatched(const std::vector<std::string>& argv, const fs::path& journal,
                      const fs::path& log, const std::optional<KillPlan>& plan = std::nullopt) {
    WatchedRun run;
    const auto start = Clock::now();
    const auto elapsed = [&start] { return Seconds(Clock::now() - start).count(); };
    std::optional<double> mark;
    if (plan && plan->from == KillPlan::Mark::kStart) {
        mark = 0;
    }
    ChildProcess child(argv, log);
    bool open = false;
    while (!child.HasEnded()) {
        if (fs::exists(journal) != open) {
            open = !open;
            if (open) {
                run.journal.push_back({elapsed(), 0});
            } else {
                run.journal.back().end = elapsed();
            }
            const KillPlan::Mark reached =
                open ? KillPlan::Mark::kFirstChange : KillPlan::Mark::kCommit;
            if (plan && !mark && plan->from == reached) {
                mark = elapsed();
            }
        }
        if (mark && elapsed() >= *mark + plan->delay) {
            child.Kill();
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    run.status = child.Wait();
    run.seconds = elapsed();
    if (open) {
        run.journal.back().end = run.seconds;
    }
    return run;
}

// Where a kill landed, seen from what it left: the state before with the journal left behind
// means that the write was under way, the package's persons with the journal that the
// compaction after the commit was.
enum class Landing {
    kBeforeTheWrite,
    kDuringTheWrite,
    kAfterTheCommit,
    kWhileCompacting,
    kAfterTheEnd, // the run had ended by itself
};
constexpr std::array<const char*, 5> kLandingNames = {
    "before the write", "during the write", "after the commit", "while compacting after the commit",
    "after the end"};

Landing LandingOf(int status, bool journalLeft, bool unchanged) {
    if (WIFEXITED(status)) {
        return Landing::kAfterTheEnd;
    }
    if (unchanged) {
        return journalLeft ? Landing::kDuringTheWrite : Landing::kBeforeTheWrite;
    }
    return journalLeft ? Landing::kWhileCompacting : Landing::kAfterTheCommit;
}

const char* NameOf(Landing landing) {
    return kLandingNames[static_cast<std::size_t>(landing)];
}

// Of every three kills one comes anywhere in the run, one inside the write and one after the
// commit, each at a time drawn within the stretch of the uninterrupted run.
KillPlan PlanKill(unsigned long kill, const WatchedRun& timed, std::mt19937& random) {
    const Span& write = timed.journal.front();
    const std::array<KillPlan, 3> stretches = {{
        {KillPlan::Mark::kStart, timed.seconds},
        {KillPlan::Mark::kFirstChange, write.end - write.begin},
        {KillPlan::Mark::kCommit, timed.seconds - write.end},
    }};
    KillPlan plan = stretches[kill % stretches.size()];
    plan.delay = std::uniform_real_distribution(0.0, plan.delay)(random);
    return plan;
}

class ExchangeCrash : public ::testing::TestWithParam<CrashCase> {
protected:
    std::vector<std::string> Command(const fs::path& home) const {
        return {OSMIR_OSMIRCTL,    "--home", home.string(), std::string(GetParam().operation),
                package_.string(), "--yes"};
    }

    std::string CommandLine() const {
        return std::string(GetParam().operation) + " " + Quoted(package_) + " --yes";
    }

    test::TempDir work_;
    test::TempProgramFolder source_;
    test::TempProgramFolder prepared_;
    const fs::path package_ = work_ / std::string(GetParam().packageName);
    const fs::path run_ = work_ / "run";
    const fs::path log_ = work_ / "run.log";
};

TEST_P(ExchangeCrash, AKilledRunLeavesAllOrNothingAndTheNextRunEndsWithAll) {
    const CrashCase& crashCase = GetParam();
    const unsigned long seed = EnvironmentNumber("OSMIR_CRASH_SEED", kDefaultSeed);
    const unsigned long kills = EnvironmentNumber("OSMIR_CRASH_KILLS", kDefaultKills);
    SCOPED_TRACE("OSMIR_CRASH_SEED=" + std::to_string(seed) + " replays this run");

    const std::string tree(kPackageTree);
    ASSERT_NO_FATAL_FAILURE(Synthesise(
        source_.Dir(), std::string(kPackagePersons) + " " + tree + " " +
                           std::string(crashCase.packageOption) + " " + Quoted(package_)));
    ASSERT_NO_FATAL_FAILURE(
        Synthesise(prepared_.Dir(), std::string(crashCase.targetData) +
                                        (crashCase.inThePackageTree ? " " + tree : "")));
    const DatabaseState everything = DatabaseState::Read(DatabaseOf(source_.Dir()));
    const DatabaseState before = DatabaseState::Read(DatabaseOf(prepared_.Dir()));
    ASSERT_FALSE(everything == before) << "the package would change nothing";

    CopyFolder(prepared_.Dir(), run_);
    const WatchedRun timed = RunWatched(Command(run_), JournalOf(run_), log_);
    ASSERT_TRUE(WIFEXITED(timed.status) && WEXITSTATUS(timed.status) == 0)
        << "the uninterrupted " << crashCase.operation << " failed";
    const DatabaseState uninterrupted = DatabaseState::Read(DatabaseOf(run_));
    ASSERT_TRUE(uninterrupted == everything) << uninterrupted.FirstDifference(everything);
    ASSERT_FALSE(timed.journal.empty()) << "the uninterrupted run was not seen writing";
    const Span& write = timed.journal.front();
    std::printf("%.*s of %lld persons: %.2f s, writing from %.2f s to %.2f s\n",
                static_cast<int>(crashCase.operation.size()), crashCase.operation.data(),
                static_cast<long long>(everything.Persons()), timed.seconds, write.begin,
                write.end);

    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::array<int, kLandingNames.size()> landed{};
    for (unsigned long kill = 0; kill < kills; ++kill) {
        const KillPlan plan = PlanKill(kill, timed, random);
        const char* mark = kMarkNames[static_cast<std::size_t>(plan.from)];
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + ", " + std::to_string(plan.delay) +
                     " s after " + mark);
        CopyFolder(prepared_.Dir(), run_);
        const WatchedRun killed = RunWatched(Command(run_), JournalOf(run_), log_, plan);
        const int status = killed.status;
        const bool journalLeft = fs::exists(JournalOf(run_));
        ASSERT_EQ(test::IntegrityCheck(DatabaseOf(run_)), "ok");
        const DatabaseState state = DatabaseState::Read(DatabaseOf(run_));
        ASSERT_TRUE(state == before || state == everything)
            << state.Persons() << " persons, before " << before.Persons() << ", in the package "
            << everything.Persons()
            << "; against the package: " << state.FirstDifference(everything);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            ASSERT_TRUE(state == everything) << state.FirstDifference(everything);
        }
        const Landing landing = LandingOf(status, journalLeft, state == before);
        ++landed[static_cast<std::size_t>(landing)];
        std::printf("  kill %lu, %.3f s after %s (at %.3f s): %s\n", kill + 1, plan.delay, mark,
                    killed.seconds, NameOf(landing));
        std::fflush(stdout);

        const test::RunResult again = test::RunOsmirctl(CommandLine(), run_);
        ASSERT_EQ(again.exitCode, 0) << again.output;
        const DatabaseState recovered = DatabaseState::Read(DatabaseOf(run_));
        ASSERT_TRUE(recovered == everything) << recovered.FirstDifference(everything);
    }
    std::printf("%.*s, seed %lu, %lu kills:", static_cast<int>(crashCase.operation.size()),
                crashCase.operation.data(), seed, kills);
    for (std::size_t i = 0; i < landed.size(); ++i) {
        std::printf("%s %d %s", i == 0 ? "" : ",", landed[i], kLandingNames[i]);
    }
    std::printf("\n");
    EXPECT_GE(landed[static_cast<std::size_t>(Landing::kDuringTheWrite)], kLeastKillsDuringTheWrite)
        << "the kills missed the write; the package is too small for this machine";
}

INSTANTIATE_TEST_SUITE_P(Operations, ExchangeCrash, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CrashCase>& named) {
                             return std::string(named.param.operation);
                         });

} // namespace
} // namespace osmir
