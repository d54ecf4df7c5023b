// The sets and fields of the local field definitions, the only names the data module writes into
// SQL text. A document loaded from a received package brings its own schema; its set and field
// names are looked up here and replaced by the local spelling, or refused.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace osmir {

class TPsnStru;

class TDeclaredSchema {
public:
    class Set {
    public:
        Set(std::string code, std::string order, std::vector<std::string> fields);

        const std::string& Code() const { return code_; }
        // The set's "a:order" text, appended to the statement that reads its rows.
        const std::string& Order() const { return order_; }
        // The declared spelling of the field, letter case ignored; none when not declared.
        const std::string* FindField(std::string_view fieldName) const;
        // As FindField; throws ESchemaMismatchError when the field is not declared.
        const std::string& RequireField(std::string_view fieldName) const;

    private:
        std::string code_;
        std::string order_;
        std::vector<std::string> fields_;
        std::unordered_map<std::string, std::size_t> fieldsByUpperName_;
    };

    // A copy of the sets and fields of the document, which holds the local field definitions.
    // Throws std::invalid_argument for a set or field name that is not a plain SQL identifier.
    explicit TDeclaredSchema(const TPsnStru& localSchema);

    // The declared set of that code (exact); throws ESchemaMismatchError when there is none.
    const Set& RequireSet(std::string_view setCode) const;

    // Every declared set except the organisations, in schema order.
    const std::vector<const Set*>& PersonSets() const { return personSets_; }

private:
    std::vector<std::unique_ptr<Set>> sets_;
    std::vector<const Set*> personSets_;
};

} // namespace osmir
