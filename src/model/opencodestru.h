// The code table manager: every code table of the program under its key (table name followed
// by mode, letter case ignored). The fixed tables come from the code table file; the
// organisation table "B01" is built per mode by a builder that the data module installs;
// further tables are filled by their callers.
#pragma once

#include "model/opencodetable.h"
#include "model/orgtablemode.h"
#include "model/setcodes.h"

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace osmir {

// Whether GetTable rebuilds an organisation table that exists already. A missing one is built
// either way; the fixed tables never change.
enum class TableReload {
    Keep,    // as it was last built
    Rebuild, // by the builder, from the organisations as they are now; every bound tree redraws
};

class TOpenCodeStru {
public:
    // Writes the node elements of a table below its root element "xml".
    using TTableFiller = std::function<void(std::string_view key, pugi::xml_node root)>;
    // Writes the node elements of the organisation table of a mode into an emptied root.
    using TOrgTableBuilder = std::function<void(std::string_view mode, pugi::xml_node root)>;

    // The organisation table is named by the organisation set's code.
    static constexpr std::string_view kOrgTableName = kOrgSet;

    TOpenCodeStru() = default;
    // With the fixed tables of the file (see LoadFixedTables); a file that cannot be read
    // throws EInfoSetError naming it, with the cause nested.
    explicit TOpenCodeStru(const std::filesystem::path& codeTableFile);
    TOpenCodeStru(const TOpenCodeStru&) = delete;
    TOpenCodeStru& operator=(const TOpenCodeStru&) = delete;

    // Every section of the compressed code table file as a fixed table, in file order. A missing
    // file gives no tables; an unreadable one throws (EFileError, ETextConversionError).
    void LoadFixedTables(const std::filesystem::path& codeTableFile);
    // One fixed table from the lines of its section, one node per line in order. A second
    // section of the same name is ignored: the first one is the table.
    void AddFixedTable(std::string_view name, const std::vector<std::string>& lines);

    // For "B01": the organisation table of the mode (OrgTableModeText), built when missing or
    // rebuilt on request; none while no builder is installed. For any other name: the table
    // under name + mode (the fixed tables have the empty mode).
    TOpenCodeTable* GetTable(std::string_view name, std::string_view mode, TableReload reload);
    // The organisation table of the mode, as GetTable gives it.
    TOpenCodeTable* GetOrgTable(OrgTableMode mode, TableReload reload);
    // Without a filler: the table under the key, or none. With one: creates the table when
    // missing, lets the filler write into its root (the previous nodes are still there), then
    // rebuilds it.
    TOpenCodeTable* GetCustomTable(std::string_view key, const TTableFiller& fill = nullptr);

    void SetOrgTableBuilder(TOrgTableBuilder builder);

    // Every table in the order it was made.
    std::vector<const TOpenCodeTable*> Tables() const;

private:
    TOpenCodeTable* Find(std::string_view key) const;
    TOpenCodeTable& Create(std::string key);

    std::vector<std::unique_ptr<TOpenCodeTable>> tables_;
    std::unordered_map<std::string, TOpenCodeTable*> tablesByUpperKey_;
    TOrgTableBuilder orgTableBuilder_;
};

// The program's code tables in force (see ProcessWide); throws std::logic_error while there are
// none.
TOpenCodeStru& CodeTables();

} // namespace osmir
