// Restore points: consistent copies of the database file (TSQLiteDatabase::CopyTo) taken before
// every operation that replaces or merges its organisations and persons (restore, receive,
// organisation import, initialisation) and before an undo, kept in the folder "restore" beside
// the database file. The last five are kept. A copy is written under a temporary name and renamed
// into place, so that a half-written one is never listed. The file name says when and before
// what it was taken: "20261221-074512-restore.db", with "-2", "-3" … after the time for later
// ones within the same second.
#pragma once

#include "base/clock.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {

class TdtmSQL;
class TSQLiteDatabase;

enum class RestorePointOperation { Restore, Receive, OrgImport, Init, Undo };

// The operation's word in a restore point's name: "restore", "receive", "org-import", "init",
// "undo".
std::string_view RestorePointOperationName(RestorePointOperation operation);
// The operation as the user knows it: "信息恢复", "信息接收", "机构导入", "系统初始化", "撤销".
std::string_view RestorePointOperationCaption(RestorePointOperation operation);

struct TRestorePoint {
    std::string Name; // the file name
    std::filesystem::path File;
    RestorePointOperation Operation = RestorePointOperation::Restore;
    CivilTime Time;
    int Sequence = 1; // 2, 3 … for later restore points within the same second
    std::uintmax_t Size = 0;

    // "2026-12-21 07:45:12".
    std::string TimeText() const;
};

class TRestorePoints {
public:
    static constexpr std::size_t kKept = 5;

    explicit TRestorePoints(std::filesystem::path folder);
    // The restore points of the database file: the folder "restore" beside it.
    static TRestorePoints ForDatabaseFile(const std::filesystem::path& databaseFile);
    static TRestorePoints Of(const TSQLiteDatabase& database);

    const std::filesystem::path& Folder() const { return folder_; }

    // The restore point taken before an operation on the data module's database. Throws
    // ERestorePointError, with the failure nested, when it cannot be written; nothing is
    // listed then.
    static TRestorePoint KeepBefore(TdtmSQL& dataModule, RestorePointOperation operation);

    // Copies the database into a new restore point, then drops the oldest beyond kKept. Outside
    // a transaction. Throws ERestorePointError.
    TRestorePoint Make(const TSQLiteDatabase& database, RestorePointOperation operation) const;
    // Every restore point of the folder, newest first; files of other names are not listed.
    std::vector<TRestorePoint> List() const;
    std::optional<TRestorePoint> Find(std::string_view name) const;
    // The name as a restore point, or none when it names none.
    static std::optional<TRestorePoint> Parse(const std::filesystem::path& file);

    // Puts the restore point's copy back into the data module's database, after keeping the
    // current content as a restore point "undo", which is returned; the chosen one is not
    // dropped to make room for it. Throws ERestorePointError when the current content cannot
    // be kept (nothing changed then), ESQLiteException when the copy cannot be put back (the
    // database is left as it was).
    TRestorePoint PutBack(TdtmSQL& dataModule, const TRestorePoint& point) const;

private:
    TRestorePoint Write(const TSQLiteDatabase& database, RestorePointOperation operation) const;
    void Prune() const;

    std::filesystem::path folder_;
};

} // namespace osmir
