// Reading a package in passes.
#include "model/packagereader.h"

#include "model/commonstru.h"
#include "model/infoseterror.h"
#include "model/packagefile.h"
#include "model/packagescanner.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "model/xmllookup.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace osmir {

namespace {

// A batch holds at most this many rows or bytes of row text.
constexpr std::size_t kBatchRows = 1000;
constexpr std::size_t kBatchBytes = 16 * 1024 * 1024;

constexpr std::string_view kRow = "z:row";
constexpr std::string_view kBatchStart = "<rs:Table>";
constexpr std::string_view kBatchEnd = "</rs:Table>";

// Collects the content of one table at a time and parses it in batches cut between its
// children, with the options that parse a whole document: a row reads as it reads there, and
// what would not parse there does not parse here. Only the first table of an id gives rows.
class RowBatches {
public:
    using TParsed = std::function<void(std::string_view tableId, pugi::xml_node table)>;

    explicit RowBatches(TParsed parsed) : parsed_(std::move(parsed)) {}

    void Add(std::string_view tableId, bool first, std::string_view text, bool element) {
        const bool full = elements_ >= kBatchRows || text_.size() >= kBatchBytes;
        if (tableId != tableId_ || first != first_ || (element && full)) {
            Flush();
            tableId_ = tableId;
            first_ = first;
        }
        text_ += text;
        elements_ += element ? 1 : 0;
    }

    void Flush() {
        if (text_.size() == kBatchStart.size()) {
            return;
        }
        text_ += kBatchEnd;
        pugi::xml_document batch;
        const pugi::xml_parse_result result = batch.load_buffer_inplace(
            text_.data(), text_.size(), TPsnStru::kParseOptions, pugi::encoding_utf8);
        if (!result) {
            throw EInfoSetError(std::string("XML error: ") + result.description() +
                                " in data table " + tableId_);
        }
        if (first_) {
            parsed_(tableId_, batch.first_child());
        }
        text_.assign(kBatchStart);
        elements_ = 0;
    }

private:
    TParsed parsed_;
    std::string tableId_;
    bool first_ = false;
    std::string text_{kBatchStart};
    std::size_t elements_ = 0;
};

// One pass over the file: the skeleton (when wanted) and the rows in parsed batches.
void Pass(const std::filesystem::path& file, PackageForm form, std::string* skeleton,
          const RowBatches::TParsed& parsed, const TFileProgress& progress) {
    std::string unused;
    RowBatches batches(parsed);
    TPackageScanner scanner(skeleton != nullptr ? *skeleton : unused,
                            [&](std::string_view tableId, bool first, std::string_view text,
                                bool element) { batches.Add(tableId, first, text, element); });
    PackageFile::ReadBlocks(
        file, form,
        [&](std::string_view block) {
            scanner.Write(block);
            if (skeleton == nullptr) {
                unused.clear();
            }
        },
        progress);
    scanner.Finish();
    batches.Flush();
}

int RowElements(pugi::xml_node table) {
    int rows = 0;
    for (pugi::xml_node row = table.first_child(); row; row = row.next_sibling()) {
        rows += row.type() == pugi::node_element && xml::SameName(row.name(), kRow) ? 1 : 0;
    }
    return rows;
}

} // namespace

TPackageReader::TPackageReader(std::filesystem::path file, PackageForm form)
    : file_(std::move(file)), form_(form) {}

void TPackageReader::LoadDocument(TPsnStru& document, const TFileProgress& progress) {
    std::string skeleton;
    std::map<std::string, int> counts;
    std::vector<std::string> order;
    Pass(
        file_, form_, &skeleton,
        [&](std::string_view tableId, pugi::xml_node table) {
            const int rows = RowElements(table);
            int& counted = counts[xml::FoldedName(tableId)];
            if (counted == 0 && rows > 0) {
                order.push_back(xml::FoldedName(tableId));
            }
            counted += rows;
        },
        progress);
    document.LoadFromText(std::move(skeleton));
    rowCounts_ = std::move(counts);
    rowOrder_ = std::move(order);
}

bool TPackageReader::RowsComeFirst(const TPsnStru& document, std::string_view setCode) const {
    const std::string table = xml::FoldedName(setCode);
    if (std::find(rowOrder_.begin(), rowOrder_.end(), table) == rowOrder_.end()) {
        return true; // no row to meet
    }
    for (const std::string& id : rowOrder_) {
        if (id == table) {
            return true;
        }
        for (int i = 0; i < document.SetCount(); ++i) {
            if (xml::FoldedName(document.GetSet(i).SetCode()) == id) {
                return false;
            }
        }
    }
    return true;
}

int TPackageReader::RowCount(std::string_view setCode) const {
    const auto found = rowCounts_.find(xml::FoldedName(setCode));
    return found == rowCounts_.end() ? 0 : found->second;
}

void TPackageReader::ReadRows(TPsnStru& document, const TWanted& wanted, const TBatch& batch,
                              const TFileProgress& progress) const {
    // The sets that read a table: those whose code is its id, case aside (a schema may name a
    // set twice; each reads the same table, as a lookup by id finds it for each).
    std::map<std::string, std::vector<TCommonStru*>> sets;
    for (int i = 0; i < document.SetCount(); ++i) {
        TCommonStru& set = document.GetSet(i);
        sets[xml::FoldedName(set.SetCode())].push_back(&set);
    }
    Pass(
        file_, form_, nullptr,
        [&](std::string_view tableId, pugi::xml_node table) {
            const auto found = sets.find(xml::FoldedName(tableId));
            if (found == sets.end()) {
                return;
            }
            for (TCommonStru* set : found->second) {
                if (!wanted(*set)) {
                    continue;
                }
                set->LoadRowsFrom(table);
                if (set->RowCount() > 0) {
                    batch(*set);
                }
                set->ClearData(DeletedRows::Discard);
            }
        },
        progress);
}

std::string TPackageReader::PersonName(std::string_view personId) const {
    std::optional<std::string> name;
    Pass(
        file_, form_, nullptr,
        [&](std::string_view tableId, pugi::xml_node table) {
            if (name || !xml::SameName(tableId, kBaseRecordSet)) {
                return;
            }
            for (pugi::xml_node row = table.first_child(); row; row = row.next_sibling()) {
                if (xml::SameName(row.name(), kRow) &&
                    xml::AttributeText(row, kPersonKey) == personId) {
                    name = xml::AttributeText(row, "A0101");
                    return;
                }
            }
        },
        nullptr);
    return name.value_or("");
}

} // namespace osmir
