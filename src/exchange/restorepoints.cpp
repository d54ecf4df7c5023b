// Restore points of the database.
#include "exchange/restorepoints.h"

#include "base/errorchain.h"
#include "datamodule/dtmsql.h"
#include "exchange/restorepointerror.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <regex>
#include <system_error>
#include <utility>

namespace osmir {

namespace {

// Keeps copies of the database file in one folder, where the file name alone records when and
// before what each was taken. Make writes a copy and then prunes; PutBack keeps the current
// content as an undo copy, replaces the content and prunes last. List, Find and Prune rely on
// Parse, so a file whose name it rejects is neither shown nor counted among the kept ones. The
// object holds only the folder path, and List reads the directory afresh.
struct OperationWords {
    RestorePointOperation operation;
    std::string_view name;
    std::string_view caption;
};

// Searched both ways: by operation in WordsOf, which dereferences the result unchecked, so every
// enumerator needs a row, and by name in Parse. Names may hold only small letters and hyphens to
// fit Parse's pattern, and changing one makes files already written under it drop out of the list.
constexpr std::array<OperationWords, 5> kOperations = {{
    {RestorePointOperation::Restore, "restore", "信息恢复"},
    {RestorePointOperation::Receive, "receive", "信息接收"},
    {RestorePointOperation::OrgImport, "org-import", "机构导入"},
    {RestorePointOperation::Init, "init", "系统初始化"},
    {RestorePointOperation::Undo, "undo", "撤销"},
}};

const OperationWords& WordsOf(RestorePointOperation operation) {
    return *std::find_if(
        kOperations.begin(), kOperations.end(),
        [operation](const OperationWords& words) { return words.operation == operation; });
}

constexpr std::string_view kExtension = ".db";
// A copy being written: hidden, and not of the listed form.
constexpr std::string_view kPartPrefix = ".";
constexpr std::string_view kPartSuffix = ".part";

// Pads with zeros on the left: 7 at width 2 gives "07". The max keeps the count from going
// negative, so a number wider than asked is kept whole.
std::string PaddedNumber(int value, int width) {
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))),
                       '0') +
           text;
}

// Must stay in step with the pattern in Parse, since Write dereferences the parsed name unchecked.
// The first copy of a second carries no number; a second one, taken before an undo, is
// "20261221-074512-2-undo.db".
std::string NameOf(const CivilTime& time, int sequence, RestorePointOperation operation) {
    std::string name = PaddedNumber(time.date.year, 4) + PaddedNumber(time.date.month, 2) +
                       PaddedNumber(time.date.day, 2) + "-" + PaddedNumber(time.hour, 2) +
                       PaddedNumber(time.minute, 2) + PaddedNumber(time.second, 2);
    if (sequence > 1) {
        name += "-" + std::to_string(sequence);
    }
    return name + "-" + std::string(RestorePointOperationName(operation)) + std::string(kExtension);
}

// Arrays compare element by element, so the year decides first and the sequence last. Sequences
// compare as numbers, putting 10 after 2, which sorting the names as text would not.
auto OrderKey(const TRestorePoint& point) {
    const CivilTime& t = point.Time;
    return std::array<int, 7>{t.date.year, t.date.month, t.date.day,    t.hour,
                              t.minute,    t.second,     point.Sequence};
}

std::string Quoted(const std::filesystem::path& path) {
    return DiagnosticQuote(path.string());
}

} // namespace

std::string_view RestorePointOperationName(RestorePointOperation operation) {
    return WordsOf(operation).name;
}

std::string_view RestorePointOperationCaption(RestorePointOperation operation) {
    return WordsOf(operation).caption;
}

std::string TRestorePoint::TimeText() const {
    return PaddedNumber(Time.date.year, 4) + "-" + PaddedNumber(Time.date.month, 2) + "-" +
           PaddedNumber(Time.date.day, 2) + " " + PaddedNumber(Time.hour, 2) + ":" +
           PaddedNumber(Time.minute, 2) + ":" + PaddedNumber(Time.second, 2);
}

TRestorePoints::TRestorePoints(std::filesystem::path folder) : folder_(std::move(folder)) {}

TRestorePoints TRestorePoints::ForDatabaseFile(const std::filesystem::path& databaseFile) {
    return TRestorePoints(databaseFile.parent_path() / "restore");
}

TRestorePoints TRestorePoints::Of(const TSQLiteDatabase& database) {
    return ForDatabaseFile(database.FileName());
}

TRestorePoint TRestorePoints::KeepBefore(TdtmSQL& dataModule, RestorePointOperation operation) {
    return Of(dataModule.Database()).Make(dataModule.Database(), operation);
}

TRestorePoint TRestorePoints::Make(const TSQLiteDatabase& database,
                                   RestorePointOperation operation) const {
    TRestorePoint point = Write(database, operation);
    Prune();
    return point;
}

std::optional<TRestorePoint> TRestorePoints::Parse(const std::filesystem::path& file) {
    static const std::regex pattern(
        R"(^(\d{4})(\d{2})(\d{2})-(\d{2})(\d{2})(\d{2})(?:-([1-9]\d{0,5}))?-([a-z-]+)\.db$)");
    const std::string name = file.filename().string();
    std::smatch match;
    if (!std::regex_match(name, match, pattern)) {
        return std::nullopt;
    }
    // The groups read here hold digits only, six at most, so stoi neither fails nor overflows.
    const auto number = [&match](std::size_t group) { return std::stoi(match[group].str()); };
    TRestorePoint point;
    point.Time =
        CivilTime{CivilDate{number(1), number(2), number(3)}, number(4), number(5), number(6)};
    point.Sequence = match[7].matched ? number(7) : 1;
    const auto* const words = std::find_if(
        kOperations.begin(), kOperations.end(),
        [&match](const OperationWords& candidate) { return candidate.name == match[8].str(); });
    // The pattern checks only the digits, so the ranges are checked here. A written "-1" is
    // refused because NameOf leaves the first number out, which keeps one spelling for each
    // sequence. A second of 60 passes.
    const CivilTime& t = point.Time;
    if (words == kOperations.end() || (point.Sequence == 1 && match[7].matched) ||
        t.date.month < 1 || t.date.month > 12 || t.date.day < 1 || t.date.day > 31 || t.hour > 23 ||
        t.minute > 59 || t.second > 60) {
        return std::nullopt;
    }
    point.Operation = words->operation;
    point.Name = name;
    point.File = file;
    return point;
}

std::vector<TRestorePoint> TRestorePoints::List() const {
    std::vector<TRestorePoint> points;
    // A folder that does not exist yet sets this code and gives an empty loop, so the list is
    // empty and nothing is thrown.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError)) {
            continue;
        }
        if (auto point = Parse(entry.path())) {
            point->Size = entry.file_size(entryError);
            points.push_back(std::move(*point));
        }
    }
    std::sort(points.begin(), points.end(), [](const TRestorePoint& a, const TRestorePoint& b) {
        return OrderKey(a) > OrderKey(b);
    });
    return points;
}

std::optional<TRestorePoint> TRestorePoints::Find(std::string_view name) const {
    for (TRestorePoint& point : List()) {
        if (point.Name == name) {
            return std::move(point);
        }
    }
    return std::nullopt;
}

TRestorePoint TRestorePoints::Write(const TSQLiteDatabase& database,
                                    RestorePointOperation operation) const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_)) {
        throw ERestorePointError(
            "the restore point folder " + Quoted(folder_) +
            " cannot be made: " + (error ? error.message() : "another file has its name"));
    }
    // Numbered after every restore point of the same second, so that names stay unique and
    // the newest sorts first.
    const CivilTime now = Clock::Now();
    // One above the highest number of this second, not a count: with 1 and 3 present the next is
    // 4, so a gap left by a removed file is not refilled.
    int sequence = 1;
    for (const TRestorePoint& existing : List()) {
        if (existing.Time == now) {
            sequence = std::max(sequence, existing.Sequence + 1);
        }
    }
    const std::string name = NameOf(now, sequence, operation);
    const std::filesystem::path file = folder_ / name;
    const std::filesystem::path part =
        folder_ / (std::string(kPartPrefix) + name + std::string(kPartSuffix));
    std::filesystem::remove(part, error);
    try {
        database.CopyTo(part);
        std::filesystem::rename(part, file);
    } catch (const std::exception&) {
        // The error code overload does not throw on a failed removal, so the copy's own failure is
        // the one that gets nested.
        std::filesystem::remove(part, error);
        std::throw_with_nested(ERestorePointError("the database " + Quoted(database.FileName()) +
                                                  " cannot be copied into the restore point " +
                                                  Quoted(file)));
    }
    TRestorePoint point = *Parse(file);
    point.Size = std::filesystem::file_size(file, error);
    return point;
}

// A failure to drop an old restore point leaves one more than kKept; the next one tries again.
// Partial copies that an interrupted run left behind go as well, with their journals.
void TRestorePoints::Prune() const {
    const std::vector<TRestorePoint> points = List();
    std::error_code error;
    // List is sorted newest first, so the entries from index kKept on are the oldest: of seven,
    // those at 5 and 6 go.
    for (std::size_t i = kKept; i < points.size(); ++i) {
        std::filesystem::remove(points[i].File, error);
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        // The suffix is looked for anywhere, not just at the end, so
        // ".20261221-074512-restore.db.part-journal" is caught too. The text between prefix and
        // suffix must parse as a restore point, which spares other hidden files.
        const std::size_t suffix = name.find(kPartSuffix);
        if (name.starts_with(kPartPrefix) && suffix != std::string::npos &&
            Parse(name.substr(kPartPrefix.size(), suffix - kPartPrefix.size()))) {
            std::error_code removeError;
            std::filesystem::remove(entry.path(), removeError);
        }
    }
}

// Pruning waits until the content is replaced: with five copies kept and the oldest chosen, the
// undo copy makes six, and pruning earlier would delete the very file to be read. When Write
// throws, ReplaceContent has not run.
TRestorePoint TRestorePoints::PutBack(TdtmSQL& dataModule, const TRestorePoint& point) const {
    TRestorePoint kept = Write(dataModule.Database(), RestorePointOperation::Undo);
    dataModule.ReplaceContent(point.File);
    Prune();
    return kept;
}

} // namespace osmir
