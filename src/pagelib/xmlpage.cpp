// The page document: reading it, its template, and the values of each page set.
#include "pagelib/xmlpage.h"

#include "base/asciicase.h"
#include "base/jlcut.h"
#include "base/stringhelper.h"
#include "base/textcodec.h"

#include <QByteArray>

#include <charconv>
#include <exception>
#include <limits>
#include <optional>

namespace osmir::pagelib {

namespace {

constexpr std::string_view kTemplateFailure = "读取模板失败！";

// The first match wins. Without one the result is a null node, which pugixml lets callers search
// and read like an empty element.
pugi::xml_node ChildNamed(const pugi::xml_node& parent, std::string_view name) {
    for (const pugi::xml_node& child : parent.children()) {
        if (child.type() == pugi::node_element && EqualsIgnoringAsciiCase(child.name(), name)) {
            return child;
        }
    }
    return {};
}

// A missing attribute comes back null and its value() reads as "", so callers cannot tell it from
// an empty one.
pugi::xml_attribute AttributeNamed(const pugi::xml_node& node, std::string_view name) {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (EqualsIgnoringAsciiCase(attribute.name(), name)) {
            return attribute;
        }
    }
    return {};
}

// The element's own text: its text and character-data children, not those of its elements.
std::string OwnText(const pugi::xml_node& element) {
    std::string text;
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

// The whole text must be the number: "12" gives 12, while "", "12a", " 12", "+12" and values
// beyond 64 bits give none.
std::optional<std::int64_t> Decimal(std::string_view text) {
    std::int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// "button" and "export": a number's bits, anything else none.
std::uint32_t Bits(const pugi::xml_node& data, std::string_view name) {
    const std::optional<std::int64_t> value = Decimal(AttributeNamed(data, name).value());
    // The cast keeps the low 32 bits: "3" sets the two lowest, "-1" sets all of them.
    return value ? static_cast<std::uint32_t>(*value) : 0;
}

QString ToQt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

std::string PageTextToUtf8(std::string_view text) {
    // A text is UTF-8 when it reads as UTF-8: GBK text almost never does. Characters that GBK
    // lacks (rare name characters) keep a UTF-8 text UTF-8; a round trip through GBK would take
    // such a text for GBK and garble it.
    if (IsValidUtf8(text)) {
        return std::string(text);
    }
    return GbkToUtf8(text);
}

bool TXmlPage::LoadPage(std::string_view text) {
    errorText_.clear();
    // These handles point into document_'s tree, which load_buffer discards. Clearing them before
    // anything can fail leaves no handle to the previous page's nodes after an early return.
    data_ = {};
    cell_ = {};
    pageCount_ = 0;
    pageIndex_ = 0;
    buttons_ = 0;
    exports_ = 0;
    std::string utf8;
    try {
        utf8 = PageTextToUtf8(text);
    } catch (const ETextConversionError& error) {
        errorText_ = error.what();
        return false;
    }
    // A value of blanks alone is kept; the indentation between elements is not.
    const pugi::xml_parse_result parsed = document_.load_buffer(
        utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
        pugi::encoding_utf8);
    if (!parsed) {
        errorText_ = std::string("page document: ") + parsed.description();
        return false;
    }
    const pugi::xml_node root = document_.document_element();
    data_ = ChildNamed(root, "data");
    cell_ = ChildNamed(root, "cell");
    // Only `data` is tested here; a missing `cell` is left to LoadTemplate, which reports it with
    // the template message.
    if (!data_) {
        errorText_ = "page document: no <data>";
        return false;
    }
    const std::string_view muti = AttributeNamed(data_, "muti").value();
    // A missing or empty "muti" counts as 0, the form in which fields hold their values
    // themselves. "x", "-1" and counts beyond int are refused.
    const std::optional<std::int64_t> count = muti.empty() ? 0 : Decimal(muti);
    if (!count || *count < 0 || *count > std::numeric_limits<int>::max()) {
        errorText_ = "page document: \"muti\" is not a page-set count";
        return false;
    }
    pageCount_ = static_cast<int>(*count);
    buttons_ = Bits(data_, "button");
    exports_ = Bits(data_, "export");
    // Runs last, so when only the template fails, the fields, the count and the button and export
    // bits can still be read although the result is false.
    return LoadTemplate();
}

bool TXmlPage::LoadTemplate() {
    template_ = {};
    if (!cell_) {
        errorText_ = kTemplateFailure;
        return false;
    }
    try {
        // Indentation before a character-data section makes no node, because the parse flags keep
        // blanks only where they are an element's sole child. The section is therefore the first
        // child and its value is the template as it stands; plain text, or an empty `cell`, takes
        // the base64 branch.
        const pugi::xml_node section = cell_.first_child();
        if (section && section.type() != pugi::node_pcdata) {
            template_ = ParsePageTemplate(section.value());
        } else {
            template_ = ParsePageTemplate(TStringHelper::Base64Decode(cell_.text().get()));
        }
    } catch (const std::exception& error) {
        errorText_ = std::string(kTemplateFailure) + "\n" + error.what();
        return false;
    }
    return true;
}

// Looks only at direct children of `data`, and the first field of a name hides later ones.
pugi::xml_node TXmlPage::FindField(std::string_view name) const {
    for (const pugi::xml_node& field : data_.children()) {
        if (field.type() == pugi::node_element && EqualsIgnoringAsciiCase(field.name(), "f") &&
            EqualsIgnoringAsciiCase(AttributeNamed(field, "n").value(), name)) {
            return field;
        }
    }
    return {};
}

// `kind` is set as soon as the field is found, but `value` only when the result is true.
bool TXmlPage::FindValue(std::string_view name, std::string& value, std::string& kind) const {
    const pugi::xml_node field = FindField(name);
    if (!field) {
        return false;
    }
    kind = AttributeNamed(field, "att").value();
    if (pageCount_ == 0) {
        value = OwnText(field);
        return true;
    }
    int index = 0;
    for (const pugi::xml_node& child : field.children()) {
        // The index moves on for elements alone, whatever their names, so text between them takes
        // no place. With children "a" and "b", page index 1 gives "b" and index 2 gives false.
        if (child.type() == pugi::node_element && index++ == pageIndex_) {
            value = OwnText(child);
            return true;
        }
    }
    return false;
}

// The steps depend on their order: the receiver gets the value as stored, then base64 is undone,
// and only then can the formatter read the text of an "imgcut". Kinds are compared with letter
// case, unlike names; a value of any other kind is shown as stored.
QString TXmlPage::GetValue(std::string_view name) {
    std::string value;
    std::string kind;
    if (!FindValue(name, value, kind)) {
        return {};
    }
    if (progressReceiver_) {
        progressReceiver_(ToQt(value));
    }
    if (kind == "img" || kind == "imgcut") {
        value = PageTextToUtf8(TStringHelper::Base64Decode(value));
    }
    if (kind == "cut" || kind == "imgcut") {
        TJLCut cut;
        // When the formatter refuses the text, the value stays as it was and is shown without the
        // layout.
        if (cut.FormatText(value)) {
            value = cut.GetText();
        }
    }
    return ToQt(value);
}

// The field's kind is not looked at and the progress receiver is not called.
QImage TXmlPage::GetPicture(std::string_view name) const {
    std::string value;
    std::string kind;
    if (!FindValue(name, value, kind) || value.empty()) {
        return {};
    }
    const std::string bytes = TStringHelper::Base64Decode(value);
    // fromRawData does not copy, so `bytes` must outlive the array; it does, as the image is
    // decoded within this statement.
    return QImage::fromData(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void TXmlPage::StopProgress(int /*flag*/) {
    // An empty receiver is what GetValue tests for before calling it.
    progressReceiver_ = nullptr;
}

} // namespace osmir::pagelib
