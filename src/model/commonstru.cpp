// Information sets: schema, row states, moving rows between memory, controls and the document.
#include "model/commonstru.h"

#include "base/stringhelper.h"
#include "base/xmlchars.h"
#include "model/boundcontrol.h"
#include "model/infoseterror.h"
#include "model/packagenames.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "model/xmllookup.h"

#include <algorithm>
#include <stdexcept>

namespace osmir {

using package::kDataTable;
using package::kRow;

namespace {

// Holds one information set as two lists of shared row objects: working_, which edits change, and
// committed_, which CancelChanges goes back to. LoadSchema comes first, because rows are sized and
// addressed by the fields it finds. LoadRows or LoadRowsFrom then turns row attributes into
// values, and ReadFromControls and WriteToControls exchange values with the bound controls.
// PostRow commits the current row and AcceptChanges the whole set. StoreRows writes working_ to
// the document, whether its rows were posted or not.
constexpr char kSchemaTable[] = "s:Table";

bool IsRowElement(pugi::xml_node node) {
    return node.type() == pugi::node_element && xml::SameName(node.name(), kRow);
}

// A z:row belongs to the person (or organisation) when its key attribute equals the id exactly.
bool BelongsTo(pugi::xml_node row, std::string_view keyName, std::string_view id) {
    // A missing attribute reads as "", so a row without the key matches no real id.
    return std::string_view(xml::AttributeNamed(row, keyName).value()) == id;
}

// Binary values are held as bytes and stored as Base64; a stored text that does not decode
// is kept as it stands.
std::string DecodeStoredValue(const TFieldInfo& field, const char* stored) {
    if (field.GetDataType() != TDataType::atblb) {
        return stored;
    }
    try {
        return TStringHelper::Base64Decode(stored);
    } catch (const std::invalid_argument&) {
        // Held as plain bytes from here on, the text is Base64-encoded by SetStoredValue when the
        // row is next stored.
        return stored;
    }
}

// A text value is stored without the characters XML cannot carry (a NUL among them, which
// would end the attribute's text); returns how many were left out.
std::size_t SetStoredValue(pugi::xml_attribute attribute, const TFieldInfo& field,
                           const std::string& value) {
    if (field.GetDataType() == TDataType::atblb) {
        const std::string encoded = TStringHelper::Base64Encode(value);
        attribute.set_value(encoded.data(), encoded.size());
        // Base64 uses only characters that XML can carry, so nothing is ever left out.
        return 0;
    }
    // Tested first so that only a value that needs stripping is copied; the value in memory keeps
    // its characters either way.
    if (!HasXmlForbiddenChars(value)) {
        attribute.set_value(value.data(), value.size());
        return 0;
    }
    std::string stored = value;
    const std::size_t removed = StripXmlForbiddenChars(stored);
    attribute.set_value(stored.data(), stored.size());
    return removed;
}

} // namespace

TCommonStru::TCommonStru(TPsnStru& document, std::string setCode)
    : document_(document), setCode_(std::move(setCode)) {}

TCommonStru::~TCommonStru() = default;

std::string_view TCommonStru::KeyFieldName() const {
    // The attribute that ties a row to its owner; LoadRowsOf and StoreRows both select rows by it.
    return setCode_ == kOrgSet ? kOrgKey : kPersonKey;
}

// Brings the set back to its state without a schema. The two lookups hold raw pointers to the
// objects that fields_ owns, so they must be emptied along with it.
void TCommonStru::ForgetFields() {
    // Rows are laid out by the fields, so they go with them.
    working_.clear();
    committed_.clear();
    fieldsByControl_.clear();
    fieldsByName_.clear();
    fields_.clear();
    schemaTable_ = {};
    isSimple_ = false;
}

// Without a table for this set code the set stays empty, with no fields and isSimple_ false. Any
// rows held before are lost in either case.
void TCommonStru::LoadSchema() {
    ForgetFields();
    schemaTable_ = xml::FindTableById(document_.SchemaSection(), kSchemaTable, setCode_);
    if (!schemaTable_) {
        return;
    }
    for (pugi::xml_node element : schemaTable_.children()) {
        if (element.type() != pugi::node_element) {
            continue;
        }
        // The size is read before the new element goes in, so the first field gets index 0 and
        // Index() equals the position in fields_. Rows rely on this to find a field's value.
        // Elements are held by pointer, so the addresses kept in the lookups survive when the
        // vector grows.
        auto& field = fields_.emplace_back(
            std::make_unique<TFieldInfo>(*this, static_cast<int>(fields_.size()), element));
        fieldsByName_.emplace(xml::FoldedName(field->GetFieldName()), field.get());
        if (!field->GetControlName().empty()) {
            fieldsByControl_.emplace_back(xml::FoldedName(field->GetControlName()), field.get());
        }
    }
    // FindFieldByControl searches by halving and needs this order. Being stable, the sort leaves
    // fields that share a control name in schema order, so the first of them is found.
    std::stable_sort(fieldsByControl_.begin(), fieldsByControl_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    isSimple_ = xml::AttributeText(schemaTable_, "a:s") == "simple";
}

TFieldInfo& TCommonStru::GetField(int index) const {
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it as
    // well.
    return *fields_.at(static_cast<std::size_t>(index));
}

TFieldInfo* TCommonStru::FindField(std::string_view fieldName) const {
    const auto found = fieldsByName_.find(xml::FoldedName(fieldName));
    return found == fieldsByName_.end() ? nullptr : found->second;
}

// For callers that cannot go on without the field: throws where FindField returns null.
TFieldInfo& TCommonStru::FieldByName(std::string_view fieldName) const {
    TFieldInfo* field = FindField(fieldName);
    if (field == nullptr) {
        throw EInfoSetError("找不到列\"" + std::string(fieldName) + "\"");
    }
    return *field;
}

TFieldInfo* TCommonStru::FindFieldByControl(std::string_view controlName) const {
    const std::string key = xml::FoldedName(controlName);
    const auto found =
        std::lower_bound(fieldsByControl_.begin(), fieldsByControl_.end(), key,
                         [](const auto& entry, const std::string& k) { return entry.first < k; });
    return (found == fieldsByControl_.end() || found->first != key) ? nullptr : found->second;
}

std::string TCommonStru::GetOrder() const {
    return xml::AttributeText(schemaTable_, "a:order");
}

TValueStru* TCommonStru::CurrentRow() const {
    // rowIndex_ is used as an index only after Eof() has ruled out a missing current row.
    return Eof() ? nullptr : working_[static_cast<std::size_t>(rowIndex_)].get();
}

TValueStru& TCommonStru::GetRow(int index) const {
    return *working_.at(static_cast<std::size_t>(index));
}

TValueStru& TCommonStru::GetCommittedRow(int index) const {
    return *committed_.at(static_cast<std::size_t>(index));
}

void TCommonStru::Append() {
    // The new row goes only into working_; PostRow or AcceptChanges brings it into committed_, and
    // until then CancelChanges drops it.
    working_.push_back(std::make_shared<TValueStru>(fields_.size()));
    Last();
    modified_ = true;
}

bool TCommonStru::DeleteRow(DeletedRows deleted) {
    if (Eof()) {
        Last();
        return false;
    }
    const auto position = working_.begin() + rowIndex_;
    // A copy of the shared pointer, not a reference: the erase below would otherwise leave nothing
    // valid to search committed_ for.
    const Row row = *position;
    row->State = TRowState::Deleted;
    working_.erase(position);
    // Unless discarded, a committed row stays in committed_ marked Deleted, and CancelChanges can
    // restore it. A new row was never there and is gone at once.
    if (deleted == DeletedRows::Discard) {
        std::erase(committed_, row);
    }
    Last();
    return true;
}

void TCommonStru::PostRow() {
    if (!Eof()) {
        const Row& row = working_[static_cast<std::size_t>(rowIndex_)];
        // Only a new row is added to committed_. A row posted earlier is already there as the same
        // object, and adding it again would duplicate it.
        if (row->State == TRowState::New) {
            row->State = TRowState::Unchanged;
            committed_.push_back(row);
        }
        row->AcceptValues();
    }
    modified_ = true;
}

void TCommonStru::AcceptChanges() {
    std::erase_if(committed_, [](const Row& row) { return row->State == TRowState::Deleted; });
    for (const Row& row : working_) {
        row->AcceptValues();
        if (row->State == TRowState::New) {
            row->State = TRowState::Unchanged;
        }
    }
    // Copies the pointers, not the rows: both lists share the same objects, so a later edit shows
    // in both and only the old values can undo it.
    committed_ = working_;
    modified_ = true;
}

void TCommonStru::CancelChanges() {
    std::erase_if(working_, [](const Row& row) { return row->State == TRowState::New; });
    for (const Row& row : committed_) {
        if (row->State == TRowState::Deleted) {
            row->State = TRowState::Unchanged;
        }
        row->RevertValues();
    }
    // Takes order as well as content from committed_, so a deleted row returns to its former
    // place.
    working_ = committed_;
}

void TCommonStru::ClearData(DeletedRows deleted) {
    for (const Row& row : working_) {
        // New rows are left alone because no other list holds them; clearing working_ drops them.
        if (row->State != TRowState::New) {
            row->State = TRowState::Deleted; // kept by the committed list
        }
    }
    working_.clear();
    if (deleted == DeletedRows::Discard) {
        committed_.clear();
    }
}

bool TCommonStru::IsRowUnchanged() const {
    const TValueStru* row = CurrentRow();
    return row == nullptr || row->IsUnchanged();
}

bool TCommonStru::AreBoundFieldsUnchanged() const {
    const TValueStru* row = CurrentRow();
    if (row == nullptr) {
        return true;
    }
    return std::all_of(fields_.begin(), fields_.end(), [row](const auto& field) {
        const TValueInfo& info = row->Values[static_cast<std::size_t>(field->Index())];
        // A field without a control name never counts as changed here, even if its value differs.
        return field->GetControlName().empty() || info.Value == info.OldValue;
    });
}

TValueInfo* TCommonStru::GetValueInfo(int fieldIndex) const {
    TValueStru* row = CurrentRow();
    return row == nullptr ? nullptr : &row->Values.at(static_cast<std::size_t>(fieldIndex));
}

void TCommonStru::ReadFromControls() {
    for (const auto& field : fields_) {
        // A code field is skipped because its display text is the caption: reading it back would
        // put the caption where the code belongs.
        if (field->Control() != nullptr && !field->IsKeyLocked() &&
            field->GetDataType() != TDataType::atcod) {
            field->SetValue(ReadControlText(*field->Control()));
        }
    }
}

void TCommonStru::WriteToControls() const {
    for (const auto& field : fields_) {
        field->ShowInControl();
    }
}

// Finds the field for an attribute, trying the same position first. StoreRow can skip a field,
// which shifts those after it: with fields A, 1B and C, attribute 1 is C, the candidate 1B does
// not match, and the lookup by name finds C.
TFieldInfo* TCommonStru::FieldForAttribute(int position, std::string_view attributeName) const {
    // Rows are written in schema order, so the field at the attribute's position is the
    // likely match; the index serves rows written otherwise.
    if (position < FieldCount()) {
        TFieldInfo* candidate = fields_[static_cast<std::size_t>(position)].get();
        if (xml::SameName(candidate->GetFieldName(), attributeName)) {
            return candidate;
        }
    }
    return FindField(attributeName);
}

void TCommonStru::LoadRows(std::string_view personId) {
    LoadRowsOf(xml::FindTableById(document_.DataSection(), kDataTable, setCode_), personId);
}

void TCommonStru::LoadRowsFrom(pugi::xml_node table) {
    LoadRowsOf(table, "");
}

// Replaces all rows, unposted ones included. An empty id takes every row of the table, and a null
// table leaves the set empty.
void TCommonStru::LoadRowsOf(pugi::xml_node table, std::string_view personId) {
    working_.clear();
    committed_.clear();
    const std::string_view key = KeyFieldName();
    for (pugi::xml_node row = table.first_child(); row; row = row.next_sibling()) {
        if (IsRowElement(row) && (personId.empty() || BelongsTo(row, key, personId))) {
            LoadRow(row);
        }
    }
}

void TCommonStru::LoadRow(pugi::xml_node row) {
    // Append moves to the new row, and PostRow at the end depends on it still being the current
    // one.
    Append();
    TValueStru& values = *working_.back();
    int position = 0;
    for (pugi::xml_attribute attribute = row.first_attribute(); attribute;
         attribute = attribute.next_attribute(), ++position) {
        // An attribute that no field claims is ignored, so StoreRows will not write it again.
        if (const TFieldInfo* field = FieldForAttribute(position, attribute.name())) {
            values.Values[static_cast<std::size_t>(field->Index())].Value =
                DecodeStoredValue(*field, attribute.value());
        }
    }
    // Every earlier row is accepted and committed, so posting this one accepts the changes.
    PostRow();
}

// Replaces the stored rows of one owner, or all rows for an empty id, and returns how many
// characters were left out. The key is not filled in here: a row has to carry the id in its key
// field already, or LoadRows will not find it under that id.
std::size_t TCommonStru::StoreRows(std::string_view personId) const {
    pugi::xml_node data = document_.DataSectionForWriting();
    pugi::xml_node table = xml::FindTableById(data, kDataTable, setCode_);
    if (!table) {
        table = data.append_child(kDataTable.data());
        table.append_attribute("id").set_value(setCode_.c_str());
    } else if (personId.empty()) {
        table.remove_children();
    } else {
        const std::string_view key = KeyFieldName();
        for (pugi::xml_node row = table.last_child(); row;) {
            // Fetched before the removal, since a removed node no longer leads to its siblings.
            const pugi::xml_node previous = row.previous_sibling();
            if (IsRowElement(row) && BelongsTo(row, key, personId)) {
                table.remove_child(row);
            }
            row = previous;
        }
    }
    std::size_t removed = 0;
    // Deleted rows are no longer in working_, so they disappear from the document here. The rows
    // written go after those of other owners.
    for (const Row& row : working_) {
        removed += StoreRow(table, *row);
    }
    return removed;
}

std::size_t TCommonStru::StoreRow(pugi::xml_node table, const TValueStru& row) const {
    pugi::xml_node element = table.append_child(kRow.data());
    std::size_t removed = 0;
    for (const auto& field : fields_) {
        // A descriptor whose name is no XML name cannot become an attribute: written, it would
        // make a file that no reader accepts.
        if (!xml::IsXmlName(field->GetFieldName())) {
            continue;
        }
        // Attributes follow schema order, which lets FieldForAttribute usually match at the first
        // try.
        removed += SetStoredValue(element.append_attribute(field->GetFieldName().c_str()), *field,
                                  row.Values[static_cast<std::size_t>(field->Index())].Value);
    }
    return removed;
}

} // namespace osmir
