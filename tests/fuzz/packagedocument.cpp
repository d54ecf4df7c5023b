// Fuzz target: loading a package document from any bytes. The first byte chooses the form
// (odd: compressed, even: plain XML), the rest is the file. A document that loads has its rows
// read into every set and written back; saved and loaded again it must give the same rows.
#include "fuzzinput.h"
#include "model/commonstru.h"
#include "model/psnstru.h"
#include "model/xmllookup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using osmir::PackageForm;
using osmir::TCommonStru;
using osmir::TPsnStru;

using Rows = std::vector<std::vector<std::string>>;

std::vector<TCommonStru*> AllSets(const TPsnStru& document) {
    std::vector<TCommonStru*> sets;
    sets.reserve(static_cast<std::size_t>(document.SetCount()) + 1);
    for (int i = 0; i < document.SetCount(); ++i) {
        sets.push_back(&document.GetSet(i));
    }
    if (document.OrgSet() != nullptr) {
        sets.push_back(document.OrgSet());
    }
    return sets;
}

Rows RowsOf(const TCommonStru& set) {
    Rows rows;
    for (int r = 0; r < set.RowCount(); ++r) {
        std::vector<std::string>& values = rows.emplace_back();
        for (const auto& value : set.GetRow(r).Values) {
            values.push_back(value.Value);
        }
    }
    return rows;
}

// Rows are written one attribute per field name, so they can come back the same only when no
// two fields share a name (a field without an XML name is never written).
bool HasDistinctFieldNames(const TCommonStru& set) {
    std::set<std::string> names;
    for (int f = 0; f < set.FieldCount(); ++f) {
        const std::string& name = set.GetField(f).GetFieldName();
        if (!name.empty() && !names.insert(osmir::xml::FoldedName(name)).second) {
            return false;
        }
    }
    return true;
}

// Every set's rows from the data section, stored back in the form the program writes.
std::vector<Rows> LoadAndStoreRows(const TPsnStru& document) {
    std::vector<Rows> rows;
    for (TCommonStru* set : AllSets(document)) {
        set->LoadRows("");
        set->StoreRows("");
        rows.push_back(RowsOf(*set));
    }
    return rows;
}

void CheckRoundTrip(TPsnStru& document) {
    const std::vector<Rows> before = LoadAndStoreRows(document);
    (void)document.GetPersonIds();
    std::ostringstream saved;
    try {
        document.SaveToStream(saved, document.GetFileType(), PackageForm::Plain);
    } catch (const std::exception&) {
        return; // e.g. a character that the declared encoding cannot hold
    }
    TPsnStru reloaded;
    std::istringstream source(saved.str());
    reloaded.LoadFromStream(source, PackageForm::Plain); // what was saved must load: no catch
    const std::vector<TCommonStru*> sets = AllSets(reloaded);
    if (sets.size() != before.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < sets.size(); ++i) {
        sets[i]->LoadRows("");
        if (HasDistinctFieldNames(*sets[i]) && RowsOf(*sets[i]) != before[i]) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto input = osmir::fuzz::SplitFileInput(data, size);
    if (!input) {
        return 0;
    }
    TPsnStru document;
    try {
        document.LoadFromStream(input->content,
                                input->compressed ? PackageForm::Compressed : PackageForm::Plain);
    } catch (const std::exception&) {
        return 0;
    }
    CheckRoundTrip(document);
    return 0;
}
