// What a database holds of organisations and persons, in a form that does not depend on the
// record keys (a receive gives every person fresh ones): for every person table, each person's
// name, identity card number and number of rows there, the rows that belong to no person, and
// the organisations. Two states are equal when the same persons have the same rows everywhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace osmir::test {

class DatabaseState {
public:
    // Opening the file rolls back what a killed writer left unfinished, as every opener does.
    static DatabaseState Read(const std::filesystem::path& databaseFile);

    std::int64_t Persons() const { return persons_; }
    bool operator==(const DatabaseState& other) const = default;

    // The first line in which the two differ, for a failure message.
    std::string FirstDifference(const DatabaseState& other) const;

private:
    std::int64_t persons_ = 0;
    std::vector<std::string> lines_; // sorted
};

// The lines of "PRAGMA integrity_check", "ok" alone for a sound file.
std::string IntegrityCheck(const std::filesystem::path& databaseFile);

} // namespace osmir::test
