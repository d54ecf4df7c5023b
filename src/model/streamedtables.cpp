// Writing a package with streamed person tables.
#include "model/streamedtables.h"

#include "model/commonstru.h"
#include "model/packagenames.h"
#include "model/xmldeclaration.h"
#include "model/xmllookup.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace osmir {

using package::kDataTable;

namespace {

constexpr std::string_view kEndTag = "</rs:Table>";
// Stands where a streamed table's rows go. The document holds no processing instruction
// otherwise (it is loaded without them), so it cannot come out of any other node.
constexpr const char* kRowsMark = "osmir-streamed-rows";

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& text) : text_(text) {}
    void write(const void* data, std::size_t size) override {
        text_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& text_;
};

void Write(EncodingXmlWriter& writer, std::string_view text) {
    writer.write(text.data(), text.size());
}

} // namespace

TStreamedTables::TStreamedTables(pugi::xml_document& document, pugi::xml_node dataSection,
                                 std::vector<TCommonStru*> sets, TBatches batches)
    : data_(dataSection), sets_(std::move(sets)), batches_(std::move(batches)),
      encoding_(xml::DeclaredEncoding(document)) {
    std::vector<pugi::xml_node> marks;
    pugi::xml_node before = data_.first_child();
    // `before` stays the table that was first at the start, so each new table lands after the ones
    // put in earlier: sets A02 and A06 ahead of an existing A01 give A02, A06, A01. In an empty
    // section it stays null and appending keeps the same order.
    for (const TCommonStru* set : sets_) {
        if (xml::FindTableById(data_, kDataTable, set->SetCode())) {
            throw std::logic_error("the data section holds the streamed table " + set->SetCode());
        }
        pugi::xml_node table = before ? data_.insert_child_before(kDataTable.data(), before)
                                      : data_.append_child(kDataTable.data());
        table.append_attribute("id").set_value(set->SetCode().c_str());
        // The node gives the table content, so that it is serialised with a separate start and end
        // tag around a text that can be searched for.
        table.append_child(pugi::node_pi).set_name(kRowsMark);
        marks.push_back(table);
    }
    std::string text;
    StringWriter writer(text);
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // The placeholders exist only for the serialisation. The section must be free of them again
    // before WriteRows, which lets StoreRows create the table anew.
    for (const pugi::xml_node& table : marks) {
        data_.remove_child(table);
    }

    // The mark starts with the start tag's ">" and runs through the end tag, so a cut leaves
    // `id="A02"` as the end of a piece and the element can still be closed either way.
    const std::string mark = std::string("><?") + kRowsMark + "?>" + std::string(kEndTag);
    std::size_t start = 0;
    // Searching on from the last cut ties mark i to set i, as both follow the order of insertion.
    // Two sets give three pieces.
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        const std::size_t at = text.find(mark, start);
        if (at == std::string::npos) {
            throw std::logic_error("the serialised document lacks a streamed table's place");
        }
        pieces_.push_back(text.substr(start, at - start));
        start = at + mark.size();
    }
    pieces_.push_back(text.substr(start));
}

std::size_t TStreamedTables::Produce(const EncodingXmlWriter::Sink& sink) {
    EncodingXmlWriter writer(encoding_, sink);
    std::size_t dropped = 0;
    Write(writer, pieces_.front());
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        // Lives across all batches of the set, so the start tag is closed once, however many
        // batches follow.
        bool anyRow = false;
        dropped += WriteRows(*sets_[i], writer, anyRow);
        // An empty table is written as an empty element, as the whole document would give it.
        Write(writer, anyRow ? kEndTag : std::string_view("/>"));
        Write(writer, pieces_[i + 1]);
    }
    writer.Finish();
    return dropped;
}

std::size_t TStreamedTables::WriteRows(TCommonStru& set, EncodingXmlWriter& writer, bool& anyRow) {
    std::size_t dropped = 0;
    // Runs once per batch, while the set holds that batch's rows.
    batches_(set, [&] {
        dropped += set.StoreRows("");
        // The data section held no table of the set: StoreRows appended one.
        const pugi::xml_node table = data_.last_child();
        for (pugi::xml_node row = table.first_child(); row; row = row.next_sibling()) {
            // The ">" waits for the first real row: batches without rows write nothing and leave
            // Produce free to close the element with "/>".
            if (!anyRow) {
                Write(writer, ">");
                anyRow = true;
            }
            row.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
        }
        // Keeps one batch at a time in the document, and makes the next batch's table the last
        // child again.
        data_.remove_child(table);
    });
    return dropped;
}

} // namespace osmir
