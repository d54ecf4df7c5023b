// The checks a save of the organisation editor runs first: the first rule the record breaks,
// with its message and the control to focus, or none.
#pragma once

#include "org/orgedittexts.h"
#include "org/orgtype.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
class TdtmSQL;
class TNodeInfos;
} // namespace osmir

namespace osmir::org {

// The type radio group, focused by the refusals about the type.
inline constexpr std::string_view kTypeRadioGroup = "rzrdgrp1";

// An organisation beside the record in the tree, against which its name and unit code must
// differ.
struct TOrgSibling {
    std::string caption;    // B0101
    std::string searchCode; // B0114
};

// The siblings in tree order: of a new record the children of the node it is added under
// (`editNode`), of an edited one the other children of its node's parent (none at the top).
// None without a node (the first organisation).
std::vector<TOrgSibling> SiblingsForValidation(const TNodeInfos* editNode, bool isNew);

// The record as the editor holds it.
struct TOrgValidationInput {
    std::optional<OrgType> type; // the radio group's choice
    TOrgEditTexts edits;
    bool isNew = false;
    std::string code;       // B0111 of the record
    std::string parentCode; // B0121 of the record
    std::vector<TOrgSibling> siblings;
};

// What the database says about the record.
struct TOrgFacts {
    std::string parentType; // the parent's stored B0194; empty without a parent
    bool hasSubUnits{};     // a legal-person unit lies below the code (HasSubUnits)
    bool hasPosts{};        // some post (A02) names the code as its organisation
};

TOrgFacts ReadOrgFacts(TdtmSQL& dataModule, std::string_view code, std::string_view parentCode);

// How a refusal is shown.
enum class OrgRefusalBox {
    Notice,      // the notice box (caption "提示", information icon, on top)
    Application, // the application's message box with an OK button (caption "提示")
};

struct TOrgRefusal {
    std::string message;
    std::string focus; // the control's component name: kTypeRadioGroup or an edit
    OrgRefusalBox box = OrgRefusalBox::Notice;

    bool operator==(const TOrgRefusal&) const = default;
};

// The first rule the record breaks, none when it may be saved.
std::optional<TOrgRefusal> ValidateOrganisation(const TOrgValidationInput& input,
                                                const TOrgFacts& facts);
// The same with the facts read from the data module's database.
std::optional<TOrgRefusal> ValidateOrganisation(TdtmSQL& dataModule,
                                                const TOrgValidationInput& input);

} // namespace osmir::org
