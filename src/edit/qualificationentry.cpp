// The professional qualifications entry.
#include "edit/qualificationentry.h"

#include "base/datehelper.h"
#include "base/stringhelper.h"
#include "edit/celltexts.h"
#include "model/commonstru.h"
#include "model/fieldinfo.h"
#include "model/setcodes.h"

#include <utility>

namespace osmir::edit {

namespace {

// Keeps a person's qualification rows in step with a list of lines and the boxes bound to the set.
// Adding, saving and deleting work on the set's current row, so they depend on where SelectLine,
// Add or the loops have left it. They share newRowPending_: Add raises it, SelectLine and Save
// drop it, and Add and Delete read it before touching the rows. Save does not call Check, so a
// caller that wants the checks runs Check first.
constexpr std::string_view kName = "A0602";
constexpr std::string_view kObtained = "A0604";

TQualificationLine LineOfCurrentRow(const TCommonStru& set) {
    return {set.FieldByName("A0601").GetDisplayText(), set.FieldByName(kName).GetValue(),
            set.FieldByName(kObtained).GetValue(), set.FieldByName("A0607").GetDisplayText(),
            set.FieldByName("A0611").GetValue()};
}

} // namespace

std::string LatestQualification(TCommonStru& qualifications) {
    std::string name;
    std::string date;
    for (int row = 0; row < qualifications.RowCount(); ++row) {
        qualifications.SetRowIndex(row);
        const std::string& obtained = qualifications.FieldByName(kObtained).GetValue();
        // Text comparison orders dates written year first at equal width: 201003, 201506, 201201
        // give the second row's name. While no name is held yet the next row is taken whatever its
        // date, so a first row without a date still counts.
        if (name.empty() || obtained > date) {
            name = qualifications.FieldByName(kName).GetValue();
            date = obtained;
        }
    }
    qualifications.First();
    return name;
}

TQualificationEntry::TQualificationEntry(TCommonStru& qualifications, std::string personId)
    : qualifications_(qualifications), personId_(std::move(personId)) {}

std::vector<TQualificationLine> TQualificationEntry::LoadList() {
    if (qualifications_.RowCount() == 0) {
        Add();
    }
    std::vector<TQualificationLine> lines;
    for (int row = 0; row < qualifications_.RowCount(); ++row) {
        qualifications_.SetRowIndex(row);
        lines.push_back(LineOfCurrentRow(qualifications_));
    }
    qualifications_.First();
    return lines;
}

void TQualificationEntry::SelectLine(int line) {
    newRowPending_ = false;
    qualifications_.SetRowIndex(line);
}

TQualificationEntry::AddResult TQualificationEntry::Add() {
    // One unsaved row at a time: newRowPending_ is a single flag and could not tell two apart.
    if (newRowPending_) {
        return AddResult::Refused;
    }
    qualifications_.Append();
    qualifications_.FieldByName(kPersonKey).SetValue(personId_);
    qualifications_.FieldByName(kQualificationKey).SetValue(TStringHelper::NewId());
    newRowPending_ = true;
    // RowCount includes the row just appended: 1 means the set was empty before, 2 or more that
    // the list needs another line.
    return qualifications_.RowCount() > 1 ? AddResult::AddedWithNewLine : AddResult::Added;
}

std::optional<TQualificationRefusal> TQualificationEntry::Check(std::string_view qualification,
                                                                std::string_view obtained) {
    if (IsBlank(qualification)) {
        return TQualificationRefusal{"专业技术资格不能为空！", "btn_A0601"};
    }
    // Malformed, today or later.
    if (!obtained.empty() && TDateHelper::CheckDate(obtained, true) != 0) {
        return TQualificationRefusal{"获得资格日期输入不正确！", "btn_A0604"};
    }
    return std::nullopt;
}

int TQualificationEntry::Save() {
    qualifications_.ReadFromControls();
    // The boxes are read before the row is accepted; the other way round, PostRow would accept the
    // old values and ChangedSinceSaved would report the new ones as unsaved.
    qualifications_.PostRow();
    newRowPending_ = false;
    return qualifications_.RowIndex();
}

TQualificationEntry::DeleteResult TQualificationEntry::Delete() {
    // The pending row stays in the set and stays pending, so a following Add is still refused
    // until Save or SelectLine.
    if (newRowPending_) {
        return DeleteResult::BoxesEmptied;
    }
    qualifications_.DeleteRow(DeletedRows::Discard);
    return DeleteResult::RowDeleted;
}

bool TQualificationEntry::ChangedSinceSaved() const {
    return !qualifications_.AreBoundFieldsUnchanged();
}

} // namespace osmir::edit
