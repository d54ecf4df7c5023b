// The common part of the registration sheet's set handlers: moves the values of one
// information set between the set and the sheet's named cells, finds cells by name, reports a
// refused rule and puts the cursor on the cell that broke it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace osmir {
class TCommonStru;
class TFieldInfo;
} // namespace osmir

namespace osmir::edit {

class TCellIndex;
class TSheet;
class TSheetMessages;

class TBaseCommon {
public:
    // The registration form's edit-finish handler for the resume cell: gets the text and the
    // approval code, gives back the text to show (laid out for the cell).
    using TResumeEditFinish = std::function<std::string(const std::string& text, int approval)>;
    static constexpr int kResumeApprovalCode = 99;

    // Binds the sheet, the index of its named cells and the host that shows messages; all of
    // them outlive the handler. RowEmpty starts true.
    TBaseCommon(TSheet& cell, const TCellIndex& index, TSheetMessages& messages);
    TBaseCommon(const TBaseCommon&) = delete;
    TBaseCommon& operator=(const TBaseCommon&) = delete;
    ~TBaseCommon();

    // The registration form's raw resume text and the resume cell's font size; given to the A01
    // handler only, absent (null) on the others.
    void BindResume(std::string& resumeText, int& resumeFontSize);
    std::string* ResumeText() const { return resumeText_; }
    int* ResumeFontSize() const { return resumeFontSize_; }
    // Without one the resume cell shows the text unchanged.
    void SetResumeEditFinish(TResumeEditFinish finish);

    TSheet& Cell() const { return cell_; }
    // The set the handler works on; the form assigns it before every use. Stru() throws
    // std::logic_error while none is assigned.
    void SetStru(TCommonStru& stru) { stru_ = &stru; }
    TCommonStru& Stru() const;

    // The cell found by the last lookup by name; -1, -1 after a lookup that found nothing.
    int CurCol() const { return curCol_; }
    int CurRow() const { return curRow_; }
    // The row examined last by a row check was blank.
    bool RowEmpty() const { return rowEmpty_; }

    // A single-row set: every cell whose name begins with the set code into row 0 (the code of
    // a cell when it has one, else its text); "JL" of A01 takes the raw resume text.
    void ReadFromGrid();
    // A multi-row set: the cells named field + "_" + rowIndex into that row, which must exist.
    void ReadRowFromGrid(int rowIndex);
    // Every row of the set into its cells, showing the hidden template rows that get a value.
    void WriteToGrid();
    // Shows a code field with its caption field in one cell; true when the name is a paired
    // cell's.
    bool WritePairedCell(std::string_view name);

    void SetNamedText(std::string_view name, std::string text);
    void SetNamedCode(std::string_view name, std::string code);
    // The text as shown, empty for an unknown name; both set CurCol and CurRow.
    std::string GetNamedText(std::string_view name);
    std::string GetNamedCode(std::string_view name);

    void SetRowIndex(int index) const;
    static bool IsMultiRowSet(std::string_view setCode);
    void ShowError(const std::string& text);

protected:
    // A rule refused the cell: the message, then the cursor on the cell. Always false, so that
    // a check can return it.
    bool Refuse(std::string_view cellName, const std::string& message);
    void SetRowEmpty(bool empty) { rowEmpty_ = empty; }

    // Field + "_" + row: the cell of the field in a row of a multi-row set.
    static std::string RowCellName(std::string_view field, int row);
    // Text and code of the field's cell in the row.
    std::string RowText(std::string_view field, int row);
    std::string RowCode(std::string_view field, int row);
    // Every cell of the fields in the row is empty, blanks counting as text.
    bool AreRowCellsEmpty(std::initializer_list<std::string_view> fields, int row);

    // The multi-row save: every row slot that its check accepts is read, keyed when its key
    // is empty, completed by `completeRow` and posted; a blank slot is passed over; the first
    // refused row ends the save with false.
    bool SaveRowSlots(int rowSlots, std::string_view keyField,
                      const std::function<bool(int)>& checkRow,
                      const std::function<void(int)>& completeRow);

    // The current row's value of the set's field; empty when the set has no such field.
    std::string FieldValue(std::string_view field) const;
    void SetFieldValue(std::string_view field, std::string value) const;

    // The base record A01 of the set's own document, at its first row; its summary fields
    // are written there and posted. Throws std::logic_error when the document has no A01.
    TCommonStru& BaseRecord() const;
    void SetBaseRecordField(std::string_view field, std::string value) const;
    void PostBaseRecord() const;

private:
    std::string FinishResumeEdit(const std::string& text) const;
    void ShowRowsOfValue(std::string_view name);

    TSheet& cell_;
    const TCellIndex& index_;
    TSheetMessages& messages_;
    std::string* resumeText_ = nullptr;
    int* resumeFontSize_ = nullptr;
    TResumeEditFinish resumeEditFinish_;
    TCommonStru* stru_ = nullptr;
    int curCol_ = -1;
    int curRow_ = -1;
    bool rowEmpty_ = true;
};

} // namespace osmir::edit
