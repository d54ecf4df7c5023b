// One node of a code table in memory.
#include "model/nodeinfos.h"

#include "base/asciicase.h"
#include "base/pinyin.h"

namespace osmir {

// Wraps one XML element: attributes are read from and written to it directly, whereas both search
// keys are computed once here from the caption and do not follow later changes to it. AppendChild
// links nodes into a tree by plain pointers and owns none of them.
TNodeInfos::TNodeInfos(pugi::xml_node element)
    : element_(element), pinYin_(GetPinyinInitials(GetCaption())),
      upperCaption_(UpperAscii(GetCaption())) {}

std::string_view TNodeInfos::GetAttr(const char* name) const {
    return element_.attribute(name).value();
}

void TNodeInfos::SetAttr(const char* name, std::string_view value) {
    pugi::xml_attribute attribute = element_.attribute(name);
    if (!attribute) {
        attribute = element_.append_attribute(name);
    }
    attribute.set_value(value.data(), value.size());
}

void TNodeInfos::AppendChild(TNodeInfos& child) {
    // The child must not be linked elsewhere yet: its nextSibling_ is not reset, so an old link
    // would carry foreign nodes into this chain.
    child.parent_ = this;
    if (lastChild_ == nullptr) {
        firstChild_ = &child;
    } else {
        lastChild_->nextSibling_ = &child;
    }
    lastChild_ = &child;
}

} // namespace osmir
