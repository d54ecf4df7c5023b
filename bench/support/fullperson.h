// A program folder of 10,000 synthetic persons for the registration form's benchmarks, one of
// whom has every row slot of the sheet filled, and the program model on it.
#pragma once

#include "base/apppaths.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace osmir {
class TProgramModel;
} // namespace osmir

namespace osmir::bench {

inline constexpr int kFullPersonFolderPersons = 10000;

class FullPersonFolder {
public:
    // Fills a fresh folder with the shipped files the form reads and a database of synthetic
    // persons (a few seconds), starts the program model on it and stores one person again with
    // every row slot filled (std::runtime_error when no person has a row in every set).
    FullPersonFolder();
    // Stops the model and removes the folder.
    ~FullPersonFolder();
    FullPersonFolder(const FullPersonFolder&) = delete;
    FullPersonFolder& operator=(const FullPersonFolder&) = delete;

    const AppPaths& Paths() const { return paths_; }
    const std::string& FullPerson() const { return fullPerson_; }
    // Every person in the database, in key order.
    const std::vector<std::string>& Persons() const { return persons_; }

private:
    std::filesystem::path dir_;
    AppPaths paths_;
    std::unique_ptr<TProgramModel> model_;
    std::string fullPerson_;
    std::vector<std::string> persons_;
};

// The rows of every set of the document in force, and the persons in the database, as a
// benchmark's counters name them.
int RowsInCurrentDocument();

} // namespace osmir::bench
