// The code table manager.
#include "model/opencodestru.h"

#include "base/asciicase.h"
#include "base/processwide.h"
#include "model/codetableline.h"
#include "model/infoseterror.h"
#include "stream/edmeminifile.h"

#include <exception>
#include <utility>

namespace osmir {

namespace {

// Rebuilds also when filling fails, so that the nodes never refer to removed elements.
template <typename Fill> void FillAndRebuild(TOpenCodeTable& table, Fill&& fill) {
    // The filler writes straight into the live document, so each element it has added by the time
    // it throws is still below the root when the exception arrives here.
    try {
        fill(table.Root());
    } catch (...) {
        // Those elements become the table's nodes and the listeners are called as after a success.
        // The table stays registered with this partial content, and a later GetTable with Keep
        // returns it without running the builder again.
        table.Rebuild();
        throw;
    }
    table.Rebuild();
}

} // namespace

TOpenCodeStru::TOpenCodeStru(const std::filesystem::path& codeTableFile) {
    try {
        LoadFixedTables(codeTableFile);
    } catch (const std::exception&) {
        // Failures derived from std::exception are wrapped here; anything else thrown passes
        // through unchanged.
        std::throw_with_nested(
            EInfoSetError("the code tables \"" + codeTableFile.string() + "\" cannot be read"));
    }
}

void TOpenCodeStru::LoadFixedTables(const std::filesystem::path& codeTableFile) {
    const TEDMemIniFile file(codeTableFile, true);
    for (const std::string& section : file.ReadSections()) {
        AddFixedTable(section, file.ReadSectionValues(section));
    }
}

void TOpenCodeStru::AddFixedTable(std::string_view name, const std::vector<std::string>& lines) {
    // The comparison ignores letter case. Without this check Create would add a second table to
    // tables_, while the index went on pointing to the first.
    if (Find(name) != nullptr) {
        return;
    }
    FillAndRebuild(Create(std::string(name)), [&lines](pugi::xml_node root) {
        for (const std::string& line : lines) {
            AppendCodeTableNode(root, ParseCodeTableLine(line));
        }
    });
}

TOpenCodeTable* TOpenCodeStru::GetTable(std::string_view name, std::string_view mode,
                                        TableReload reload) {
    // Name and mode are joined without a separator: "B01" with mode "2" gives "B012", the same key
    // a fixed table of that name would have.
    std::string key = std::string(name) + std::string(mode);
    if (name != kOrgTableName) {
        return Find(key);
    }
    // This comes before the lookup, so without a builder even an organisation table that already
    // exists is not returned.
    if (!orgTableBuilder_) {
        return nullptr;
    }
    TOpenCodeTable* table = Find(key);
    if (table != nullptr && reload == TableReload::Keep) {
        return table;
    }
    if (table == nullptr) {
        table = &Create(std::move(key));
    }
    // Until the rebuild the table's nodes still refer to the elements removed here, so a builder
    // must work on the root it is given and not on those nodes.
    table->ClearNodeElements();
    FillAndRebuild(*table, [this, mode](pugi::xml_node root) { orgTableBuilder_(mode, root); });
    return table;
}

TOpenCodeTable* TOpenCodeStru::GetOrgTable(OrgTableMode mode, TableReload reload) {
    return GetTable(kOrgTableName, OrgTableModeText(mode), reload);
}

TOpenCodeTable* TOpenCodeStru::GetCustomTable(std::string_view key, const TTableFiller& fill) {
    TOpenCodeTable* table = Find(key);
    if (!fill) {
        return table;
    }
    if (table == nullptr) {
        table = &Create(std::string(key));
    }
    // Nothing is cleared first, so a filler that writes a complete set has to empty the root
    // itself. If it repeats an existing code, FindNode gives the earlier element's node.
    FillAndRebuild(*table, [&fill, key](pugi::xml_node root) { fill(key, root); });
    return table;
}

void TOpenCodeStru::SetOrgTableBuilder(TOrgTableBuilder builder) {
    orgTableBuilder_ = std::move(builder);
}

std::vector<const TOpenCodeTable*> TOpenCodeStru::Tables() const {
    std::vector<const TOpenCodeTable*> tables;
    tables.reserve(tables_.size());
    for (const auto& table : tables_) {
        tables.push_back(table.get());
    }
    return tables;
}

TOpenCodeTable* TOpenCodeStru::Find(std::string_view key) const {
    const auto found = tablesByUpperKey_.find(UpperAscii(key));
    return found == tablesByUpperKey_.end() ? nullptr : found->second;
}

TOpenCodeTable& TOpenCodeStru::Create(std::string key) {
    // Taken before the next line moves the key away.
    std::string upperKey = UpperAscii(key);
    // Each table lives in its own allocation, so the pointers in the index and those handed to
    // callers stay valid when the vector grows.
    TOpenCodeTable& table = *tables_.emplace_back(std::make_unique<TOpenCodeTable>(std::move(key)));
    tablesByUpperKey_.emplace(std::move(upperKey), &table);
    return table;
}

TOpenCodeStru& CodeTables() {
    return ProcessWide<TOpenCodeStru>::Required("the code tables have not been loaded");
}

} // namespace osmir
