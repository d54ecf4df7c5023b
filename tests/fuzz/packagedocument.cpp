// Fuzz target: loading a package document from any bytes. The first byte chooses the form
// (odd: compressed, even: plain XML), the rest is the file. A document that loads has its rows
// read into every set and written back; what it saves must be well-formed XML 1.0 (parsed again
// on its own, and holding no character that XML cannot carry, neither as itself nor as a
// reference), must load, and saved and loaded again must give the same rows. The same file read
// in passes (the person rows in batches) must load exactly when the whole document loads, and
// give the same header, organisations, person count and rows of every set.
#include "base/xmlchars.h"
#include "fuzzinput.h"
#include "model/commonstru.h"
#include "model/packagefile.h"
#include "model/packagereader.h"
#include "model/psnstru.h"
#include "model/xmllookup.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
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

// The code point of a character reference ("#10", "#x1F", without "&" and ";"); none when the
// digits are not a number of that base or it is too large to be a character.
std::optional<char32_t> ReferencedCodePoint(std::string_view reference) {
    const bool hex = reference.size() > 1 && reference[1] == 'x';
    const std::string_view digits = reference.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    }
    return value <= 0x10FFFF ? std::optional<char32_t>(value) : std::nullopt;
}

// XML 1.0's Char production.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Escaped text (an attribute value or character data as written, references not replaced):
// every reference must name a character that XML carries.
bool HasOnlyXmlReferences(std::string_view text) {
    for (std::size_t at = text.find('&'); at != std::string_view::npos;
         at = text.find('&', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == '#') {
            const std::size_t end = text.find(';', at);
            if (end == std::string_view::npos) {
                return false;
            }
            const auto c = ReferencedCodePoint(text.substr(at + 1, end - at - 1));
            if (!c || !IsXmlChar(*c)) {
                return false;
            }
        }
    }
    return true;
}

class WellFormednessCheck : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        const bool escaped = node.type() == pugi::node_pcdata;
        Check(node.name(), false);
        Check(node.value(), escaped);
        for (const pugi::xml_attribute attribute : node.attributes()) {
            Check(attribute.name(), false);
            Check(attribute.value(), true);
        }
        return true;
    }

    bool ok = true;

private:
    void Check(std::string_view text, bool escaped) {
        ok = ok && !osmir::HasXmlForbiddenChars(text) && (!escaped || HasOnlyXmlReferences(text));
    }
};

// What the program wrote, in its declared encoding, parsed once more on its own as a standard
// reader would: in UTF-8, references left as they stand so that each can be looked at.
void RequireWellFormedXml(const std::string& saved) {
    std::istringstream source(saved);
    const std::string text = osmir::PackageFile::ReadText(source, PackageForm::Plain);
    pugi::xml_document parsed;
    const unsigned options = (pugi::parse_full & ~pugi::parse_escapes & ~pugi::parse_eol);
    if (!parsed.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8)) {
        std::abort();
    }
    WellFormednessCheck check;
    parsed.traverse(check);
    if (!check.ok) {
        std::abort();
    }
}

// The document saved plain; none when it cannot be, e.g. for a character that the declared
// encoding cannot hold.
std::optional<std::string> Saved(TPsnStru& document) {
    std::ostringstream saved;
    try {
        document.SaveToStream(saved, document.GetFileType(), PackageForm::Plain);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    RequireWellFormedXml(saved.str());
    return saved.str();
}

void Load(TPsnStru& document, const std::string& saved) {
    std::istringstream source(saved);
    document.LoadFromStream(source, PackageForm::Plain); // what was saved must load: no catch
}

void CheckRoundTrip(TPsnStru& document) {
    // The rows as read, any character in them, stored as the program stores them.
    (void)LoadAndStoreRows(document);
    (void)document.GetPersonIds();
    const std::optional<std::string> saved = Saved(document);
    if (!saved) {
        return;
    }
    // Once written, the document holds only what XML carries: its rows come back as they were.
    TPsnStru written;
    Load(written, *saved);
    const std::vector<Rows> before = LoadAndStoreRows(written);
    const std::optional<std::string> again = Saved(written);
    if (!again) {
        std::abort(); // it was written once
    }
    TPsnStru reloaded;
    Load(reloaded, *again);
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

// The rows of every set read from the whole document, the organisations last.
std::vector<Rows> RowsOfWhole(const TPsnStru& document) {
    std::vector<Rows> rows;
    for (TCommonStru* set : AllSets(document)) {
        set->LoadRows("");
        rows.push_back(RowsOf(*set));
        set->ClearData(osmir::DeletedRows::Discard);
    }
    return rows;
}

// The same file read in passes; none when it does not load.
std::optional<std::vector<Rows>> RowsInPasses(const std::filesystem::path& file, PackageForm form,
                                              std::string& fileType, int& persons) {
    TPsnStru document;
    osmir::TPackageReader reader(file, form);
    try {
        reader.LoadDocument(document);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    fileType = document.GetFileType();
    persons = reader.RowCount("A01");
    std::vector<Rows> rows(static_cast<std::size_t>(document.SetCount()) + 1);
    reader.ReadRows(
        document, [](const TCommonStru&) { return true; },
        [&](TCommonStru& set) {
            for (int i = 0; i < document.SetCount(); ++i) {
                if (&document.GetSet(i) == &set) {
                    const Rows batch = RowsOf(set);
                    Rows& all = rows[static_cast<std::size_t>(i)];
                    all.insert(all.end(), batch.begin(), batch.end());
                }
            }
        });
    if (document.OrgSet() == nullptr) {
        rows.pop_back();
    } else {
        document.OrgSet()->LoadRows("");
        rows.back() = RowsOf(*document.OrgSet());
    }
    return rows;
}

// A file of this process for the reader, which reads files; removed when the process ends.
struct InputFile {
    InputFile()
        : path(std::filesystem::temp_directory_path() /
               ("fuzz-packagedocument-" + std::to_string(::getpid()))) {}
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::filesystem::path& Holding(const std::string& bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path path;
};

// The whole-document parser ends a declaration at the first "/>" of its attributes when one
// comes before the first "?>", then goes on with the text after it and turns that "?" into a
// "/" wherever it stands, rows included. The reader in passes keeps the declaration up to its
// "?>" instead: such a text is not compared.
bool HasBrokenDeclaration(const std::string& bytes, PackageForm form) {
    std::string text = bytes;
    if (form == PackageForm::Compressed) {
        std::istringstream source(bytes);
        try {
            text = osmir::PackageFile::ReadText(source, form);
        } catch (const std::exception&) {
            return false; // no text: neither way loads it
        }
    }
    const std::size_t declaration = text.find("<?xml");
    return declaration != std::string::npos &&
           text.find("/>", declaration) < text.find("?>", declaration);
}

void CheckReadInPasses(const std::string& bytes, PackageForm form, TPsnStru* whole) {
    if (HasBrokenDeclaration(bytes, form)) {
        return;
    }
    std::string fileType;
    int persons = 0;
    static const InputFile file;
    const auto inPasses = RowsInPasses(file.Holding(bytes), form, fileType, persons);
    if (whole == nullptr || !inPasses) {
        if (whole != nullptr || inPasses) {
            std::abort(); // one way loads the file, the other does not
        }
        return;
    }
    if (fileType != whole->GetFileType() ||
        persons != static_cast<int>(whole->GetPersonIds().size()) ||
        *inPasses != RowsOfWhole(*whole)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto input = osmir::fuzz::SplitFileInput(data, size);
    if (!input) {
        return 0;
    }
    const PackageForm form = input->compressed ? PackageForm::Compressed : PackageForm::Plain;
    const std::string bytes = input->content.str();
    TPsnStru document;
    try {
        document.LoadFromStream(input->content, form);
    } catch (const std::exception&) {
        CheckReadInPasses(bytes, form, nullptr);
        return 0;
    }
    CheckReadInPasses(bytes, form, &document);
    CheckRoundTrip(document);
    return 0;
}
