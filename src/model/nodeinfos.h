// One node of a code table in memory: the XML element that holds its attributes, plus the tree
// links and search keys its table computes when it is rebuilt.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace osmir {

class TOpenCode;

class TNodeInfos {
public:
    explicit TNodeInfos(pugi::xml_node element);

    pugi::xml_node Element() const { return element_; }

    // Attribute values; empty when the attribute is missing. A view stays valid until that
    // attribute is set again or the table's document changes.
    std::string_view GetCode() const { return GetAttr("Code"); }
    std::string_view GetSupCode() const { return GetAttr("SupCode"); }
    std::string_view GetCaption() const { return GetAttr("Caption"); }
    std::string_view GetCanChoose() const { return GetAttr("CanChoose"); }
    std::string_view GetSearchCode() const { return GetAttr("SearchCode"); }
    std::string_view GetMatchCode() const { return GetAttr("MatchCode"); }
    std::string_view GetMatchInfo() const { return GetAttr("MatchInfo"); }
    std::string_view GetAttr(const char* name) const;

    void SetMatchCode(std::string_view value) { SetAttr("MatchCode", value); }
    void SetMatchInfo(std::string_view value) { SetAttr("MatchInfo", value); }

    // Upper-case pinyin initials of the caption.
    const std::string& PinYin() const { return pinYin_; }
    // The caption with its ASCII letters in upper case: what searches compare against.
    const std::string& UpperCaption() const { return upperCaption_; }

    TNodeInfos* Parent() const { return parent_; }
    TNodeInfos* FirstChild() const { return firstChild_; }
    TNodeInfos* NextSibling() const { return nextSibling_; }

    // The matching node of another table, set while comparing organisation trees.
    TNodeInfos* MatchedNode() const { return matchedNode_; }
    void SetMatchedNode(TNodeInfos* node) { matchedNode_ = node; }

    // The check box state of the node in a tree.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }

private:
    friend class TOpenCode; // links the nodes when it rebuilds

    void SetAttr(const char* name, std::string_view value);
    void AppendChild(TNodeInfos& child);

    pugi::xml_node element_;
    std::string pinYin_;
    std::string upperCaption_;
    TNodeInfos* parent_ = nullptr;
    TNodeInfos* firstChild_ = nullptr;
    TNodeInfos* lastChild_ = nullptr; // end of the child chain, so appending stays cheap
    TNodeInfos* nextSibling_ = nullptr;
    TNodeInfos* matchedNode_ = nullptr;
    bool checked_ = false;
};

} // namespace osmir
