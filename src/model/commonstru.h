// One information set of a package document: its fields, read from the schema, and its rows,
// each row in two lists: the working rows as edited and the committed rows as last accepted.
#pragma once

#include "model/fieldinfo.h"
#include "model/valueinfo.h"
#include "model/valuestru.h"

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace osmir {

class TPsnStru;

// What becomes of the rows that DeleteRow and ClearData take out of the working rows. A row
// that was New is freed either way: it never was among the committed rows.
enum class DeletedRows {
    // They stay among the committed rows, marked Deleted: AcceptChanges frees them,
    // CancelChanges brings them back as Unchanged.
    Keep,
    // They leave the committed rows as well and are freed; no CancelChanges brings them back.
    Discard,
};

// The rows: the working rows are what the set holds now, in order, each New or Unchanged; the
// committed rows are the rows as last accepted, each Unchanged or Deleted. An Unchanged row is in
// both lists (the same object), a New one only among the working rows, a Deleted one only among
// the committed rows. RowIndex points into the working rows. The row operations throw nothing
// but std::bad_alloc.
class TCommonStru {
public:
    TCommonStru(TPsnStru& document, std::string setCode);
    ~TCommonStru();
    TCommonStru(const TCommonStru&) = delete;
    TCommonStru& operator=(const TCommonStru&) = delete;

    // The package document the set belongs to.
    TPsnStru& Document() const { return document_; }
    const std::string& SetCode() const { return setCode_; }
    bool IsSimple() const { return isSimple_; }
    // False after creation; set by Append, PostRow and AcceptChanges (and by callers directly),
    // cleared by the data module once it has stored or loaded the set.
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    // The current row: an index into the working rows. Any value may be set; outside
    // 0 .. RowCount() - 1 there is no current row (Eof), and the operations on the current row
    // see none.
    int RowIndex() const { return rowIndex_; }
    void SetRowIndex(int rowIndex) { rowIndex_ = rowIndex; }
    // The attribute that carries a row's owner: kOrgKey for organisations, else kPersonKey.
    std::string_view KeyFieldName() const;

    // Rebuilds the fields from the set's s:Table in the document's schema.
    void LoadSchema();

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TFieldInfo& GetField(int index) const;
    TFieldInfo* FindField(std::string_view fieldName) const;
    // As FindField; a missing field throws EInfoSetError 找不到列"name".
    TFieldInfo& FieldByName(std::string_view fieldName) const;
    TFieldInfo* FindFieldByControl(std::string_view controlName) const;
    std::string GetOrder() const;

    int RowCount() const { return static_cast<int>(working_.size()); }
    // Navigation only moves RowIndex: First to 0, Next one on (past the last row is Eof),
    // Last to the last row, or to 0 when there are no rows (Eof then).
    void First() { rowIndex_ = 0; }
    void Next() { ++rowIndex_; }
    void Last() { rowIndex_ = working_.empty() ? 0 : RowCount() - 1; }
    // No current row: RowIndex is below 0 or not below RowCount.
    bool Eof() const { return rowIndex_ < 0 || rowIndex_ >= RowCount(); }
    // The current working row, or none when Eof.
    TValueStru* CurrentRow() const;
    TValueStru& GetRow(int index) const;
    // The committed rows, which also hold the rows deleted since the last acceptance.
    int CommittedRowCount() const { return static_cast<int>(committed_.size()); }
    TValueStru& GetCommittedRow(int index) const;

    // Adds a New row, one empty value pair per field, at the end of the working rows only and
    // makes it current (Last); sets Modified. The data module stores the working rows whose values
    // are all accepted, so a row whose values were set is posted or accepted before a save.
    void Append();
    // Takes the current row out of the working rows, marked Deleted, and moves to the last row;
    // `deleted` says whether it stays among the committed rows. Returns false, having only moved
    // to the last row, when there is no current row. Leaves Modified as it is.
    bool DeleteRow(DeletedRows deleted);
    // Accepts the current row: each of its values becomes its accepted value, and a New row
    // becomes Unchanged and is appended to the committed rows. Without a current row it changes
    // no row. Sets Modified in either case.
    void PostRow();
    // Accepts every change: the Deleted rows are freed, every working row's values become its
    // accepted values and its New rows Unchanged; the committed rows become the working rows.
    // RowIndex stays. Sets Modified.
    void AcceptChanges();
    // Undoes every change since the last acceptance: the New rows are freed, the Deleted rows
    // become Unchanged again, every committed row gets back its accepted values, and the working
    // rows become the committed rows. RowIndex stays (it may be Eof afterwards); Modified stays.
    void CancelChanges();
    // Empties the working rows: New rows are freed, the others are marked Deleted; `deleted` says
    // whether they stay among the committed rows. Discard empties the committed rows, the rows
    // deleted before included, and leaves the set without any row. RowIndex stays, so the set is
    // Eof; Modified stays.
    void ClearData(DeletedRows deleted);
    // True when there is no current row or every value of it equals its accepted value; the
    // second looks only at the fields that have a control name.
    bool IsRowUnchanged() const;
    bool AreBoundFieldsUnchanged() const;
    // The current row's value pair of the field, none when Eof.
    TValueInfo* GetValueInfo(int fieldIndex) const;

    void ReadFromControls();
    void WriteToControls() const;

    // Rows of one person (of every person for an empty id) from the data section into memory,
    // and from memory into the data section, replacing that person's rows there. A text value
    // is stored without the characters that XML cannot carry (base/xmlchars.h); StoreRows
    // returns how many it left out.
    void LoadRows(std::string_view personId);
    std::size_t StoreRows(std::string_view personId) const;
    // Every row of `table`, a data table of this set read apart from its document, into memory
    // as LoadRows reads them.
    void LoadRowsFrom(pugi::xml_node table);

private:
    using Row = std::shared_ptr<TValueStru>;

    void ForgetFields();
    TFieldInfo* FieldForAttribute(int position, std::string_view attributeName) const;
    void LoadRowsOf(pugi::xml_node table, std::string_view personId);
    void LoadRow(pugi::xml_node row);
    std::size_t StoreRow(pugi::xml_node table, const TValueStru& row) const;

    TPsnStru& document_;
    std::string setCode_;
    bool isSimple_ = false;
    bool modified_ = false;
    int rowIndex_ = 0;
    pugi::xml_node schemaTable_;
    std::vector<std::unique_ptr<TFieldInfo>> fields_;
    std::unordered_map<std::string, TFieldInfo*> fieldsByName_;        // folded name, first wins
    std::vector<std::pair<std::string, TFieldInfo*>> fieldsByControl_; // sorted by folded name
    // A row is in the working list, the committed list or both; it is freed with its last list.
    std::vector<Row> working_;
    std::vector<Row> committed_;
};

} // namespace osmir
