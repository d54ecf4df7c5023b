// The names that recur all over the program: the codes of the information sets, the keys that
// tie rows to a person or an organisation, the organisation fields the tree is built from, and
// the special organisation codes. Each set is a table of the database and an s:Table of the
// field definitions; a field is named by its column. Ordinary fields ("A0101") are written where
// they are used, and so are the names in SQL text: a statement, its parameters and the columns
// read back from its result by name spell out their tables and columns. Every constant views a
// whole string literal, so its data() is a terminated string for the interfaces that take one.
#pragma once

#include <string_view>

namespace osmir {

// Information sets of a person; the ones marked "one row" hold at most one row per person.
inline constexpr std::string_view kBaseRecordSet = "A01";     // base record, one row
inline constexpr std::string_view kPostsSet = "A02";          // posts held
inline constexpr std::string_view kQualificationsSet = "A06"; // professional qualifications
inline constexpr std::string_view kEducationSet = "A08";      // education and degrees
inline constexpr std::string_view kTrainingSet = "A11";       // training
inline constexpr std::string_view kRewardsSet = "A14Z3";      // rewards and punishments
inline constexpr std::string_view kEntrySet = "A29";          // entry (unit, service), one row
inline constexpr std::string_view kRetirementSet = "A31";     // retirement, one row
inline constexpr std::string_view kContactSet = "A37";        // contact details, one row
inline constexpr std::string_view kPhotoSet = "A57";          // photo, one row
inline constexpr std::string_view kFamilySet = "A60";         // family members
inline constexpr std::string_view kAssessmentsSet = "A61";    // annual assessments

// The organisations: a set of the package documents kept apart from the person sets, and the
// organisation code table built from them.
inline constexpr std::string_view kOrgSet = "B01";

// The person key, a GUID text: every row of every person set carries it, and it is the only key
// of the one-row sets.
inline constexpr std::string_view kPersonKey = "A0000";

// The row keys of the multi-row sets, GUID texts like the person key.
inline constexpr std::string_view kPostKey = "A0200";
inline constexpr std::string_view kQualificationKey = "A0600";
inline constexpr std::string_view kEducationKey = "A0800";
inline constexpr std::string_view kTrainingKey = "A1100";
inline constexpr std::string_view kRewardKey = "A14Z300";
inline constexpr std::string_view kFamilyMemberKey = "A6000";
inline constexpr std::string_view kAssessmentKey = "A6100";

// The organisation's code, its key: base-36 segments of three characters joined by ".", a
// child's code being its parent's code, "." and one more segment.
inline constexpr std::string_view kOrgKey = "B0111";
// The parent's code; empty for a top-level organisation.
inline constexpr std::string_view kOrgParentField = "B0121";
// The organisation's type, one of the three below.
inline constexpr std::string_view kOrgTypeField = "B0194";

inline constexpr std::string_view kLegalPersonUnit = "1";    // 法人单位
inline constexpr std::string_view kInternalDepartment = "2"; // 内设机构
inline constexpr std::string_view kOrgGroup = "3";           // 机构分组, cannot be picked

// Pseudo organisations, never rows of B01. "XXX" is the organisation of a post (A0201) outside
// the managed tree: "其它单位" in the organisation picker, and in the main window's tree
// "其他现职人员", the serving staff without a current post in the tree. "YYY" is "离退人员" there,
// the retired staff.
inline constexpr std::string_view kOtherOrgsCode = "XXX";
inline constexpr std::string_view kRetiredStaffCode = "YYY";

} // namespace osmir
