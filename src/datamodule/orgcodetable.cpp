// The organisation code table "B01".
#include "datamodule/orgcodetable.h"

#include "datamodule/dtmsql.h"
#include "model/opencodestru.h"
#include "model/orgtablemode.h"
#include "model/setcodes.h"

#include <array>
#include <span>

namespace osmir {

namespace {

// Fills an XML root with the organisation tree read through the data module, then appends fixed
// nodes chosen by the mode's text. The fixed nodes are constant arrays, handed out as spans
// without copying, and a mode without any gets an empty span. Installing registers a callback, so
// nothing is read until the code table manager asks for a table.
struct PseudoNode {
    std::string_view code;
    std::string_view caption;
};

constexpr std::array<PseudoNode, 2> kServingAndRetired = {{
    {kOtherOrgsCode, "其他现职人员"},
    {kRetiredStaffCode, "离退人员"},
}};
constexpr std::array<PseudoNode, 1> kOtherUnits = {{{kOtherOrgsCode, "其它单位"}}};

std::span<const PseudoNode> PseudoNodesOf(std::string_view mode) {
    if (mode == OrgTableModeText(OrgTableMode::MainTree)) {
        return kServingAndRetired;
    }
    if (mode == OrgTableModeText(OrgTableMode::Picker)) {
        return kOtherUnits;
    }
    return {};
}

// The value goes in with its length and need not end in a null character; the name is a C string
// and must.
void SetAttribute(pugi::xml_node node, const char* name, std::string_view value) {
    node.append_attribute(name).set_value(value.data(), value.size());
}

// Pseudo organisations stand at the top and can be picked; they have no search code.
void AppendPseudoNode(pugi::xml_node root, const PseudoNode& pseudo) {
    pugi::xml_node node = root.append_child("node");
    SetAttribute(node, "Code", pseudo.code);
    SetAttribute(node, "SupCode", "");
    SetAttribute(node, "Caption", pseudo.caption);
    SetAttribute(node, "CanChoose", "1");
    SetAttribute(node, kOrgTypeField.data(), kLegalPersonUnit);
    SetAttribute(node, "B0114", pseudo.code);
}

} // namespace

void BuildOrgCodeTable(TdtmSQL& dataModule, std::string_view mode, pugi::xml_node root) {
    // The tree is written first because nodes are appended: the pseudo organisations have to come
    // last.
    dataModule.BuildOrgTreeXml(root);
    for (const PseudoNode& pseudo : PseudoNodesOf(mode)) {
        AppendPseudoNode(root, pseudo);
    }
}

void InstallOrgCodeTable(TOpenCodeStru& codeTables, TdtmSQL& dataModule) {
    // The callback holds a reference to the data module and runs after this function has returned.
    codeTables.SetOrgTableBuilder([&dataModule](std::string_view mode, pugi::xml_node root) {
        BuildOrgCodeTable(dataModule, mode, root);
    });
}

} // namespace osmir
