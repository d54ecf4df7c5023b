// The sets and fields of the local field definitions.
#include "datamodule/declaredschema.h"

#include "base/asciicase.h"
#include "datamodule/schemamismatcherror.h"
#include "model/commonstru.h"
#include "model/psnstru.h"

#include <algorithm>
#include <stdexcept>

namespace osmir {

namespace {

// Holds the local set and field names as the source of SQL identifiers. The constructor copies
// them from the document and refuses a name that is not a plain ASCII identifier; afterwards
// callers pass a foreign name to RequireSet or RequireField and write the returned local spelling
// into their statement. Set codes must match exactly, while field names match in either letter
// case.
bool IsPlainIdentifier(std::string_view name) {
    // The ranges are spelled out because std::isalpha depends on the locale and could let other
    // letters through.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !name.empty() && (letter(name.front()) || name.front() == '_') &&
           std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || digit(c) || c == '_'; });
}

const std::string& PlainIdentifier(const std::string& name) {
    if (!IsPlainIdentifier(name)) {
        throw std::invalid_argument("字段定义中的名称不能用作表名或列名: \"" + name + "\"");
    }
    return name;
}

std::unique_ptr<TDeclaredSchema::Set> CopySet(const TCommonStru& set) {
    std::vector<std::string> fields;
    fields.reserve(static_cast<std::size_t>(set.FieldCount()));
    for (int i = 0; i < set.FieldCount(); ++i) {
        fields.push_back(PlainIdentifier(set.GetField(i).GetFieldName()));
    }
    return std::make_unique<TDeclaredSchema::Set>(PlainIdentifier(set.SetCode()), set.GetOrder(),
                                                  std::move(fields));
}

} // namespace

TDeclaredSchema::Set::Set(std::string code, std::string order, std::vector<std::string> fields)
    : code_(std::move(code)), order_(std::move(order)), fields_(std::move(fields)) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // emplace keeps the first entry, so of two names that differ only in letter case the
        // earlier field is found.
        fieldsByUpperName_.emplace(UpperAscii(fields_[i]), i);
    }
}

const std::string* TDeclaredSchema::Set::FindField(std::string_view fieldName) const {
    const auto found = fieldsByUpperName_.find(UpperAscii(fieldName));
    return found == fieldsByUpperName_.end() ? nullptr : &fields_[found->second];
}

const std::string& TDeclaredSchema::Set::RequireField(std::string_view fieldName) const {
    const std::string* field = FindField(fieldName);
    if (field == nullptr) {
        throw ESchemaMismatchError("信息集\"" + code_ + "\"没有定义字段\"" +
                                   std::string(fieldName) + "\"");
    }
    return *field;
}

TDeclaredSchema::TDeclaredSchema(const TPsnStru& localSchema) {
    for (int i = 0; i < localSchema.SetCount(); ++i) {
        sets_.push_back(CopySet(localSchema.GetSet(i)));
        // The pointer stays valid while sets_ grows: the vector moves its unique_ptrs, not the
        // sets they own.
        personSets_.push_back(sets_.back().get());
    }
    // The organisation set goes into sets_ alone: RequireSet finds it, but code that walks
    // PersonSets to delete a person's rows does not touch it.
    if (const TCommonStru* orgSet = localSchema.OrgSet()) {
        sets_.push_back(CopySet(*orgSet));
    }
}

const TDeclaredSchema::Set& TDeclaredSchema::RequireSet(std::string_view setCode) const {
    const auto found = std::find_if(sets_.begin(), sets_.end(),
                                    [setCode](const auto& set) { return set->Code() == setCode; });
    if (found == sets_.end()) {
        throw ESchemaMismatchError("没有定义信息集\"" + std::string(setCode) + "\"");
    }
    return **found;
}

} // namespace osmir
