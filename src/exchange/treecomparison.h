// What the organisation comparison shows before a receive goes on: the database's tree, the
// package's tree with the state of each node, and the explanation under them.
#pragma once

#include <string_view>

namespace osmir {

class TOpenCode;

struct TTreeComparison {
    static constexpr std::string_view kNewOrganisationsExplanation =
        "数据包中存在库中不存在的机构节点（您可以在上方两棵机构树中看到），您可以选择“继续”接收，"
        "此时软件会自动接收创建相应的机构节点。接收完成后，请确认新增的机构与同级其他机构编码是否"
        "匹配。您也可以点击“取消”放弃接收。";
    static constexpr std::string_view kUnmergeableExplanation =
        "由于数据包中存在无法合并的机构，软件无法接收您所选择的数据包。\n"
        "注：如果数据包中的某个机构可以在库中找到，但机构类型或编码不匹配，则为无法合并机构。";

    // Not const: a window that shows them listens to their rebuilds.
    TOpenCode& DatabaseTree; // the code table "B01" mode "1"
    TOpenCode& PackageTree;  // the code table "match"
    // With an unmergeable organisation the receive cannot go on, whatever the answer.
    bool HasUnmergeable = false;

    std::string_view Explanation() const {
        return HasUnmergeable ? kUnmergeableExplanation : kNewOrganisationsExplanation;
    }
};

} // namespace osmir
