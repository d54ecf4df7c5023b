// A code table: nodes, links, search space and listeners.
#include "model/opencode.h"

#include "base/asciicase.h"
#include "base/textcodec.h"

#include <algorithm>
#include <iterator>

namespace osmir {

namespace {

bool IsOneCharacter(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    std::size_t position = 0;
    NextCodePoint(text, position);
    return position == text.size();
}

bool IsSelfOrAncestor(const TNodeInfos& node, const TNodeInfos* candidate) {
    for (; candidate != nullptr; candidate = candidate->Parent()) {
        if (candidate == &node) {
            return true;
        }
    }
    return false;
}

bool Matches(const TNodeInfos& node, std::string_view text) {
    return node.UpperCaption().find(text) != std::string::npos ||
           node.PinYin().find(text) != std::string::npos;
}

} // namespace

TOpenCode::TOpenCode() {
    document_.append_child("xml");
}

// Changes the document through a node handle, which the compiler cannot see.
void TOpenCode::ClearNodeElements() { // NOLINT(readability-make-member-function-const)
    Root().remove_children();
}

void TOpenCode::Rebuild() {
    searchSpace_.Clear();
    CreateNodes();
    LinkNodes();
    // Before the listeners, so that a listener that searches sees the whole table.
    BuildChoosableEntry();
    NotifyListeners();
}

void TOpenCode::CreateNodes() {
    nodesByUpperCode_.clear();
    roots_.clear();
    rootNode_ = nullptr;
    nodes_.clear();
    const auto elements = Root().children();
    const auto isElement = [](pugi::xml_node child) { return child.type() == pugi::node_element; };
    nodes_.reserve(static_cast<std::size_t>(std::ranges::count_if(elements, isElement)));
    nodesByUpperCode_.reserve(nodes_.capacity());
    for (const pugi::xml_node element : elements) {
        if (isElement(element)) {
            TNodeInfos& node = nodes_.emplace_back(element);
            nodesByUpperCode_.try_emplace(UpperAscii(node.GetCode()), &node);
        }
    }
}

// A node under a parent that is itself or one of its descendants would form a cycle and never
// be reached from the top level; such a node is treated as top-level like one with an unknown
// parent.
void TOpenCode::LinkNodes() {
    for (TNodeInfos& node : nodes_) {
        const std::string_view supCode = node.GetSupCode();
        TNodeInfos* parent = supCode.empty() ? nullptr : FindNode(supCode);
        if (parent != nullptr && !IsSelfOrAncestor(node, parent)) {
            parent->AppendChild(node);
            continue;
        }
        roots_.push_back(&node);
        if (supCode.empty()) {
            rootNode_ = &node;
        }
    }
}

void TOpenCode::BuildChoosableEntry() {
    TCodeMatches choosable;
    for (TNodeInfos& node : nodes_) {
        if (node.GetCanChoose() == "1") {
            choosable.push_back(TCodeMatch{std::string(node.GetCode()), &node});
        }
    }
    searchSpace_.SetAll(std::move(choosable));
}

// A listener may unbind itself or others while being called: each owner still registered when
// its turn comes is called, through a copy of its callback.
void TOpenCode::NotifyListeners() {
    std::vector<const void*> owners;
    owners.reserve(listeners_.size());
    std::ranges::transform(listeners_, std::back_inserter(owners),
                           [](const auto& listener) { return listener.first; });
    for (const void* owner : owners) {
        const auto found = FindListener(owner);
        if (found != listeners_.end()) {
            const TListener callback = found->second;
            callback(*this);
        }
    }
}

TNodeInfos* TOpenCode::Lookup(std::string_view code) const {
    const auto found = nodesByUpperCode_.find(UpperAscii(code));
    return found == nodesByUpperCode_.end() ? nullptr : found->second;
}

TNodeInfos* TOpenCode::FindNode(std::string_view code) {
    return Lookup(code);
}

const TNodeInfos* TOpenCode::FindNode(std::string_view code) const {
    return Lookup(code);
}

void TOpenCode::Search(std::string_view text, TCodeMatches& results) {
    results.clear();
    if (text.empty()) {
        results = searchSpace_.All();
        return;
    }
    if (const TCodeMatches* cached = searchSpace_.Find(text)) {
        results = *cached;
        return;
    }
    for (const TCodeMatch& candidate : searchSpace_.CandidatesFor(text)) {
        const TNodeInfos& node = *candidate.Node;
        if (node.GetCanChoose() != "0" && Matches(node, text)) {
            results.push_back(candidate);
        }
    }
    if (IsOneCharacter(text)) {
        searchSpace_.Add(std::string(text), results);
    }
}

TOpenCode::TListeners::const_iterator TOpenCode::FindListener(const void* owner) const {
    return std::ranges::find_if(listeners_,
                                [owner](const auto& listener) { return listener.first == owner; });
}

void TOpenCode::AddListener(const void* owner, TListener callback) {
    if (FindListener(owner) == listeners_.end()) {
        listeners_.emplace_back(owner, std::move(callback));
    }
}

void TOpenCode::UnbindTree(const void* owner) {
    std::erase_if(listeners_, [owner](const auto& listener) { return listener.first == owner; });
}

} // namespace osmir
