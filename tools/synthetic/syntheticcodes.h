// The codes of the program's code tables for the synthetic data: codes drawn from a table's
// choosable nodes, and the captions the program would show beside them.
#pragma once

#include "model/opencodestru.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace osmir::synthetic {

class SyntheticRandom;

class SyntheticCodes {
public:
    // The fixed tables of a code table file (Db/encode.db).
    explicit SyntheticCodes(const std::filesystem::path& codeTableFile);

    // A choosable code of the table whose code begins with the prefix (any for an empty one).
    // Throws std::runtime_error when the table has none: the data would not fit the program.
    std::string Pick(SyntheticRandom& random, std::string_view table,
                     std::string_view prefix = {}) const;
    bool Has(std::string_view table, std::string_view code) const;
    // The caption of a code; throws when the table lacks it.
    std::string Caption(std::string_view table, std::string_view code) const;
    // The choosable codes of the table beginning with the prefix, in table order.
    const std::vector<std::string>& Choosable(std::string_view table,
                                              std::string_view prefix = {}) const;

private:
    const TOpenCodeTable& Table(std::string_view table) const;

    mutable TOpenCodeStru tables_;
    // By table name and prefix, made on first use.
    mutable std::unordered_map<std::string, std::vector<std::string>> choosable_;
};

} // namespace osmir::synthetic
