// One information set of a package document: its fields, read from the schema, and its rows,
// each row in two lists: the working rows as edited and the committed rows as last accepted.
#pragma once

#include "model/fieldinfo.h"
#include "model/valueinfo.h"
#include "model/valuestru.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace osmir {

class TPsnStru;

class TCommonStru {
public:
    TCommonStru(TPsnStru& document, std::string setCode);
    ~TCommonStru();
    TCommonStru(const TCommonStru&) = delete;
    TCommonStru& operator=(const TCommonStru&) = delete;

    const std::string& SetCode() const { return setCode_; }
    bool IsSimple() const { return isSimple_; }
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    int RowIndex() const { return rowIndex_; }
    void SetRowIndex(int rowIndex) { rowIndex_ = rowIndex; }
    // The attribute that carries a row's owner: "B0111" for organisations, else "A0000".
    const std::string& KeyFieldName() const;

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
    void First() { rowIndex_ = 0; }
    void Next() { ++rowIndex_; }
    void Last() { rowIndex_ = working_.empty() ? 0 : RowCount() - 1; }
    bool Eof() const { return rowIndex_ < 0 || rowIndex_ >= RowCount(); }
    // The current working row, or none when Eof.
    TValueStru* CurrentRow() const;
    TValueStru& GetRow(int index) const;
    // The committed rows, which also hold the rows deleted since the last acceptance.
    int CommittedRowCount() const { return static_cast<int>(committed_.size()); }
    TValueStru& GetCommittedRow(int index) const;

    void Append();
    bool DeleteRow(bool discard);
    void PostRow();
    void AcceptChanges();
    void CancelChanges();
    void ClearData(bool all);
    bool IsRowUnchanged() const;
    bool AreBoundFieldsUnchanged() const;
    TValueInfo* GetValueInfo(int fieldIndex) const;

    void ReadFromControls();
    void WriteToControls() const;

    // Rows of one person (of every person for an empty id) from the data section into memory,
    // and from memory into the data section, replacing that person's rows there.
    void LoadRows(std::string_view personId);
    void StoreRows(std::string_view personId) const;

private:
    using Row = std::shared_ptr<TValueStru>;

    void ForgetFields();
    TFieldInfo* FieldForAttribute(int position, std::string_view attributeName) const;
    void LoadRow(pugi::xml_node row);
    void StoreRow(pugi::xml_node table, const TValueStru& row) const;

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
