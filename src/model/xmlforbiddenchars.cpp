// Taking the characters XML cannot carry out of a document.
#include "model/xmlforbiddenchars.h"

#include "base/xmlchars.h"

#include <string>

namespace osmir::xml {

namespace {

// Rewrites the text only when it holds such a character: nearly every value is left alone.
template <typename Holder> std::size_t Clean(Holder holder) {
    const char* text = holder.value();
    if (!HasXmlForbiddenChars(text)) {
        return 0;
    }
    std::string cleaned(text);
    const std::size_t removed = StripXmlForbiddenChars(cleaned);
    holder.set_value(cleaned.c_str());
    return removed;
}

class Cleaner : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        removed += Clean(node);
        for (pugi::xml_attribute attribute : node.attributes()) {
            removed += Clean(attribute);
        }
        return true;
    }

    std::size_t removed = 0;
};

} // namespace

std::size_t DropForbiddenChars(pugi::xml_document& document) {
    Cleaner cleaner;
    document.traverse(cleaner);
    return cleaner.removed;
}

} // namespace osmir::xml
