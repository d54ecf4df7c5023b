// Package documents: loading, binding the sections, the header, and saving.
#include "model/psnstru.h"

#include "model/infoseterror.h"
#include "model/packagefile.h"
#include "model/packagenames.h"
#include "model/setcodes.h"
#include "model/xmlforbiddenchars.h"
#include "model/xmllookup.h"

namespace osmir {

using package::kDataSection;
using package::kDataTable;
using package::kRow;

namespace {

constexpr std::string_view kSchemaSection = "s:Schema";
constexpr std::string_view kHeaderSection = "fl:file";

// An empty root gives an empty node back instead of an error, which lets BindSections run on a
// document without a root. The name is copied into a string because append_child wants it
// null-terminated.
pugi::xml_node ChildOrAppended(pugi::xml_node root, std::string_view name) {
    pugi::xml_node child = xml::ChildNamed(root, name);
    if (!child && root) {
        child = root.append_child(std::string(name).c_str());
    }
    return child;
}

} // namespace

// An empty document exists from the start, so RequireRoot can ask it for its root before any load.
TPsnStru::TPsnStru() : document_(std::make_unique<pugi::xml_document>()) {}

TPsnStru::~TPsnStru() {
    // The sets refer to the document's nodes: they go first.
    sets_.clear();
    orgSet_.reset();
}

void TPsnStru::LoadFromFile(const std::filesystem::path& fileName, PackageForm form,
                            const TFileProgress& progress) {
    // The text is read in full before Parse touches any member, so a file that cannot be read
    // changes nothing here.
    Parse(PackageFile::ReadText(fileName, form, progress));
}

void TPsnStru::LoadFromStream(std::istream& source, PackageForm form,
                              const TFileProgress& progress) {
    Parse(PackageFile::ReadText(source, form, progress));
}

void TPsnStru::LoadFromText(std::string utf8Text) {
    Parse(std::move(utf8Text));
}

// Builds the new text and document beside the old ones and swaps them in only after the parse
// succeeded. The text sits on the heap because the in-place parse leaves nodes pointing into its
// buffer: moving the pointer leaves that buffer where it is.
void TPsnStru::Parse(std::string utf8Text) {
    auto text = std::make_unique<std::string>(std::move(utf8Text));
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = document->load_buffer_inplace(
        text->data(), text->size(), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        throw EInfoSetError(std::string("XML error: ") + result.description() + " at offset " +
                            std::to_string(result.offset));
    }
    // The sets refer to nodes of the old document, so they go before it does.
    sets_.clear();
    orgSet_.reset();
    // The lookup belongs to the package loaded before; a caller that needs one has to set it again
    // after each load.
    personNames_ = nullptr;
    // The old document is released before the old text that its nodes point into.
    document_ = std::move(document);
    text_ = std::move(text);
    BindSections();
}

// Finds the three sections under the root and makes one set for each element of the schema. A
// missing header or data section is appended and will be saved with the document, while a missing
// schema stays empty and gives no sets. Earlier set objects are destroyed, so pointers and
// references to them end here.
void TPsnStru::BindSections() {
    const pugi::xml_node root = document_->document_element();
    schema_ = xml::ChildNamed(root, kSchemaSection);
    header_ = ChildOrAppended(root, kHeaderSection);
    data_ = ChildOrAppended(root, kDataSection);

    sets_.clear();
    orgSet_.reset();
    for (pugi::xml_node table : schema_.children()) {
        if (table.type() != pugi::node_element) {
            continue;
        }
        std::string id = xml::AttributeText(table, "id");
        // The comparison is exact, case included. If the schema names the organisation set twice,
        // the later one replaces the earlier; other repeated ids each get a set of their own.
        if (id == kOrgSet) {
            orgSet_ = std::make_unique<TCommonStru>(*this, std::move(id));
        } else {
            sets_.push_back(std::make_unique<TCommonStru>(*this, std::move(id)));
        }
    }
    // The schemas are read only once the whole list of sets is built, the organisations last.
    for (const auto& set : sets_) {
        set->LoadSchema();
    }
    if (orgSet_) {
        orgSet_->LoadSchema();
    }
}

// The copy takes the place of the old schema, or becomes the root's first child when there was
// none. The sets are then rebuilt, so set pointers taken earlier no longer hold; the header, the
// data section and the person name lookup stay.
void TPsnStru::AdoptSchema(const TPsnStru& definitions) {
    pugi::xml_node root = RequireRoot();
    const pugi::xml_node copy = schema_ ? root.insert_copy_before(definitions.schema_, schema_)
                                        : root.prepend_copy(definitions.schema_);
    // Copying an empty node yields an empty node. The check comes before the old schema is
    // removed, so definitions without a schema leave this document unchanged.
    if (!copy) {
        throw EInfoSetError("the field definitions hold no schema");
    }
    // When there was no old schema this removes nothing.
    root.remove_child(schema_);
    BindSections();
}

std::size_t TPsnStru::SaveToFile(const std::filesystem::path& fileName, std::string_view fileType,
                                 PackageForm form, const TFileProgress& progress) {
    // The type is set before the characters are dropped, so that its own text is cleaned too. Both
    // steps change the document in memory, and the change stays after saving.
    SetFileType(fileType);
    const std::size_t dropped = xml::DropForbiddenChars(*document_);
    PackageFile::WriteDocument(*document_, fileName, form, progress);
    return dropped;
}

std::size_t TPsnStru::SaveToStream(std::ostream& dest, std::string_view fileType, PackageForm form,
                                   const TFileProgress& progress) {
    SetFileType(fileType);
    const std::size_t dropped = xml::DropForbiddenChars(*document_);
    PackageFile::WriteDocument(*document_, dest, form, progress);
    return dropped;
}

// Does the part of a streamed save that must happen once, before any text is produced. Here
// `dropped` covers only the document in memory; the streamed rows are counted by Produce.
TStreamedTables TPsnStru::PrepareStreamed(std::string_view fileType,
                                          const std::vector<TCommonStru*>& sets,
                                          const TStreamedTables::TBatches& batches,
                                          std::size_t& dropped) {
    SetFileType(fileType);
    dropped = xml::DropForbiddenChars(*document_);
    return {*document_, DataSectionForWriting(), sets, batches};
}

std::size_t TPsnStru::SaveToFileStreamed(const std::filesystem::path& fileName,
                                         std::string_view fileType, PackageForm form,
                                         const std::vector<TCommonStru*>& sets,
                                         const TStreamedTables::TBatches& batches,
                                         const TFileProgress& progress) {
    std::size_t dropped = 0;
    TStreamedTables tables = PrepareStreamed(fileType, sets, batches, dropped);
    std::size_t droppedInRows = 0; // of the last text produced: each gives the same
    // The producer may run more than once, so the count is assigned and not added up: with 3
    // characters dropped in the rows, two runs still give 3.
    PackageFile::WriteText(
        [&](const EncodingXmlWriter::Sink& sink) { droppedInRows = tables.Produce(sink); },
        fileName, form, progress);
    // With 2 characters dropped from the document and 3 from the rows, the result is 5.
    return dropped + droppedInRows;
}

std::size_t TPsnStru::SaveToStreamStreamed(std::ostream& dest, std::string_view fileType,
                                           PackageForm form, const std::vector<TCommonStru*>& sets,
                                           const TStreamedTables::TBatches& batches,
                                           const TFileProgress& progress) {
    std::size_t dropped = 0;
    TStreamedTables tables = PrepareStreamed(fileType, sets, batches, dropped);
    std::size_t droppedInRows = 0;
    PackageFile::WriteText(
        [&](const EncodingXmlWriter::Sink& sink) { droppedInRows = tables.Produce(sink); }, dest,
        form, progress);
    return dropped + droppedInRows;
}

// The guard for methods that write: a document that was never loaded has no root element to hold a
// section.
pugi::xml_node TPsnStru::RequireRoot() const {
    const pugi::xml_node root = document_->document_element();
    if (!root) {
        throw EInfoSetError("the package document holds no document yet");
    }
    return root;
}

// A load has already bound or appended this section, so an empty data_ means there is no root, and
// RequireRoot throws.
pugi::xml_node TPsnStru::DataSectionForWriting() {
    if (!data_) {
        data_ = ChildOrAppended(RequireRoot(), kDataSection);
    }
    return data_;
}

TCommonStru* TPsnStru::FindSet(std::string_view setCode) const {
    for (const auto& set : sets_) {
        if (set->SetCode() == setCode) {
            return set.get();
        }
    }
    return nullptr;
}

// An index out of range throws std::out_of_range; a negative one does too, since the cast turns it
// into a huge value.
TCommonStru& TPsnStru::GetSet(int index) const {
    return *sets_.at(static_cast<std::size_t>(index));
}

// Repeated keys are kept, and a row without the key adds an empty string, so the result has one
// entry for each row. After TPackageReader::LoadDocument the person rows are not in the document
// and are not listed.
std::vector<std::string> TPsnStru::GetPersonIds() const {
    std::vector<std::string> ids;
    const pugi::xml_node table = xml::FindTableById(data_, kDataTable, kBaseRecordSet);
    for (pugi::xml_node row : table.children()) {
        if (row.type() == pugi::node_element && xml::SameName(row.name(), kRow)) {
            ids.push_back(xml::AttributeText(row, kPersonKey));
        }
    }
    return ids;
}

// The rows in memory are searched first, and the lookup is asked only when none of them has the
// id. A matching row with an empty name ends the search with that empty name.
std::string TPsnStru::GetPersonName(std::string_view personId) const {
    const pugi::xml_node table = xml::FindTableById(data_, kDataTable, "A01");
    for (pugi::xml_node row : table.children()) {
        if (row.type() == pugi::node_element && xml::SameName(row.name(), kRow) &&
            xml::AttributeText(row, "A0000") == personId) {
            return xml::AttributeText(row, "A0101");
        }
    }
    return personNames_ ? personNames_(personId) : std::string();
}

std::string TPsnStru::HeaderText(std::string_view name) const {
    return xml::AttributeText(header_, name);
}

// All header setters pass through here, so before a load each of them throws from RequireRoot.
void TPsnStru::SetHeaderText(std::string_view name, std::string_view value) {
    if (!header_) {
        header_ = ChildOrAppended(RequireRoot(), kHeaderSection);
    }
    xml::SetAttributeText(header_, name, value);
}

// clang-format off
std::string TPsnStru::GetFileType() const { return HeaderText("a:type"); }
std::string TPsnStru::GetLinkPsn() const { return HeaderText("a:linkpsn"); }
std::string TPsnStru::GetLinkTel() const { return HeaderText("a:linktel"); }
std::string TPsnStru::GetB0111() const { return HeaderText("a:b0111"); }
std::string TPsnStru::GetOrgName() const { return HeaderText("a:orgname"); }
std::string TPsnStru::GetOrgId() const { return HeaderText("a:orgid"); }
std::string TPsnStru::GetB0194() const { return HeaderText("a:b0194"); }
// Each save calls this with its own fileType, so a type set by hand lasts only until the next
// save.
void TPsnStru::SetFileType(std::string_view value) { SetHeaderText("a:type", value); }
void TPsnStru::SetLinkPsn(std::string_view value) { SetHeaderText("a:linkpsn", value); }
void TPsnStru::SetLinkTel(std::string_view value) { SetHeaderText("a:linktel", value); }
void TPsnStru::SetB0111(std::string_view value) { SetHeaderText("a:b0111", value); }
void TPsnStru::SetOrgName(std::string_view value) { SetHeaderText("a:orgname", value); }
void TPsnStru::SetOrgId(std::string_view value) { SetHeaderText("a:orgid", value); }
void TPsnStru::SetB0194(std::string_view value) { SetHeaderText("a:b0194", value); }
// clang-format on

} // namespace osmir
