// The codes of the program's code tables for the synthetic data.
#include "syntheticcodes.h"

#include "syntheticrandom.h"

#include <stdexcept>

namespace osmir::synthetic {

// Reads codes from the fixed code tables for the generators. Pick draws from the list that
// Choosable filters once per table and prefix and then keeps, while Has and Caption look up a
// single code. Table stands under all of them and throws for an unknown table, so data that does
// not fit the tables stops the run.
SyntheticCodes::SyntheticCodes(const std::filesystem::path& codeTableFile) {
    tables_.LoadFixedTables(codeTableFile);
}

const TOpenCodeTable& SyntheticCodes::Table(std::string_view table) const {
    const TOpenCodeTable* found = tables_.GetTable(table, "", TableReload::Keep);
    if (found == nullptr) {
        throw std::runtime_error("the code table file has no table " + std::string(table));
    }
    return *found;
}

const std::vector<std::string>& SyntheticCodes::Choosable(std::string_view table,
                                                          std::string_view prefix) const {
    const std::string key = std::string(table) + '/' + std::string(prefix);
    const auto cached = choosable_.find(key);
    if (cached != choosable_.end()) {
        return cached->second;
    }
    const TOpenCodeTable& codes = Table(table);
    std::vector<std::string> choosable;
    for (std::size_t i = 0; i < codes.NodeCount(); ++i) {
        const TNodeInfos& node = codes.GetNode(i);
        // An empty prefix matches every code, so the choosable flag alone decides then.
        if (node.GetCanChoose() == "1" && node.GetCode().starts_with(prefix)) {
            choosable.emplace_back(node.GetCode());
        }
    }
    // Throws before anything is cached, and so spares Pick a draw from an empty list.
    if (choosable.empty()) {
        throw std::runtime_error("code table " + std::string(table) +
                                 " has no choosable code beginning with \"" + std::string(prefix) +
                                 "\"");
    }
    // Callers may keep the returned reference: unordered_map leaves its elements in place when
    // later entries make it grow.
    return choosable_.emplace(key, std::move(choosable)).first->second;
}

std::string SyntheticCodes::Pick(SyntheticRandom& random, std::string_view table,
                                 std::string_view prefix) const {
    return random.Pick(std::span<const std::string>(Choosable(table, prefix)));
}

bool SyntheticCodes::Has(std::string_view table, std::string_view code) const {
    // A missing code gives false, but a missing table still throws.
    return Table(table).FindNode(code) != nullptr;
}

std::string SyntheticCodes::Caption(std::string_view table, std::string_view code) const {
    const TNodeInfos* node = Table(table).FindNode(code);
    if (node == nullptr) {
        throw std::runtime_error("code table " + std::string(table) + " has no code " +
                                 std::string(code));
    }
    return std::string(node->GetCaption());
}

} // namespace osmir::synthetic
