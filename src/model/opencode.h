// A code table: its nodes as a small XML document below the root element "xml", and what is
// built from them on every rebuild: the nodes in load order with a case-insensitive index by
// code, the parent/child links, the search space. Listeners (tree frames) are called on rebuild.
#pragma once

#include "model/mathspace.h"
#include "model/nodeinfos.h"

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace osmir {

class TOpenCode {
public:
    // Called after every rebuild, with the rebuilt table.
    using TListener = std::function<void(TOpenCode& table)>;

    TOpenCode();
    TOpenCode(const TOpenCode&) = delete;
    TOpenCode& operator=(const TOpenCode&) = delete;

    // The root element "xml"; its child elements are the nodes. After changing them, Rebuild.
    pugi::xml_node Root() const { return document_.document_element(); }
    // Removes every node element (the nodes in memory stay until Rebuild).
    void ClearNodeElements();
    // Recreates the nodes from the elements, links them, rebuilds the search space and calls
    // the listeners in registration order.
    void Rebuild();

    // The node with that code, letter case ignored; none when missing.
    TNodeInfos* FindNode(std::string_view code);
    const TNodeInfos* FindNode(std::string_view code) const;
    // All nodes in load order.
    std::size_t NodeCount() const { return nodes_.size(); }
    TNodeInfos& GetNode(std::size_t index) { return nodes_.at(index); }
    const TNodeInfos& GetNode(std::size_t index) const { return nodes_.at(index); }
    // The top-level nodes in load order: those without a parent code, or whose parent is unknown.
    const std::vector<TNodeInfos*>& Roots() const { return roots_; }
    // The last top-level node whose parent code is empty; none when there is no such node.
    TNodeInfos* RootNode() const { return rootNode_; }

    // The nodes that can be chosen whose upper-cased caption or pinyin initials contain the text
    // (which the caller passes in upper case), in load order; all choosable nodes for an empty
    // text. One-character searches are cached until the next rebuild and narrow later searches.
    void Search(std::string_view text, TCodeMatches& results);
    const TMathSpace& SearchSpace() const { return searchSpace_; }

    // Registers a listener unless the owner already has one.
    void AddListener(const void* owner, TListener callback);
    // Removes the owner's listener.
    void UnbindTree(const void* owner);
    std::size_t ListenerCount() const { return listeners_.size(); }

    // The tree widget the table is currently drawn into, or none; the core never looks into it.
    void* Tree() const { return tree_; }
    void SetTree(void* tree) { tree_ = tree; }

private:
    void CreateNodes();
    void LinkNodes();
    void BuildChoosableEntry();
    void NotifyListeners();
    TNodeInfos* Lookup(std::string_view code) const;
    using TListeners = std::vector<std::pair<const void*, TListener>>;
    TListeners::const_iterator FindListener(const void* owner) const;

    pugi::xml_document document_;
    std::vector<TNodeInfos> nodes_; // reserved to size before filling: addresses stay put
    std::unordered_map<std::string, TNodeInfos*> nodesByUpperCode_;
    std::vector<TNodeInfos*> roots_;
    TNodeInfos* rootNode_ = nullptr;
    TMathSpace searchSpace_;
    TListeners listeners_;
    void* tree_ = nullptr;
};

} // namespace osmir
