// Reading the page template. Every element and attribute is checked against the format, so that
// a misspelt name is an error at once instead of a page printed without its box.
#include "pagelib/pagetemplate.h"

#include "base/textcodec.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace osmir::pagelib {

namespace {

// Turns the XML text of a page template into a TPageTemplate. ParsePageTemplate brings the bytes
// to UTF-8, parses them and checks the root, then goes down through ReadPage and ReadItem to a
// reader for each kind of item, which checks the attribute names before it fetches a value. The
// small helpers for numbers, flags, choices and boxes either return a checked value or leave
// through Refuse, so callers need no error test of their own. The nodes passed around are handles
// into the document that ParsePageTemplate holds and are valid only while it runs.
std::string Where(const pugi::xml_node& node) {
    return "<" + std::string(node.name()) + "> at offset " + std::to_string(node.offset_debug());
}

// [[noreturn]] lets functions such as Flag and ReadItem end in this call without a return value.
// The offset counts in the UTF-8 text that was parsed, so it can differ from the position in a
// template that came in another encoding.
[[noreturn]] void Refuse(const pugi::xml_node& node, const std::string& what) {
    throw EPageTemplateError("page template: " + what + " in " + Where(node));
}

void CheckAttributes(const pugi::xml_node& node, std::initializer_list<std::string_view> known) {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (std::ranges::find(known, std::string_view(attribute.name())) == known.end()) {
            Refuse(node, "unknown attribute \"" + std::string(attribute.name()) + "\"");
        }
    }
}

double ParseNumber(const pugi::xml_node& node, std::string_view name, std::string_view text) {
    double value = 0.0;
    const char* const end = text.data() + text.size();
    // from_chars ignores the locale, so the decimal sign is a dot everywhere. It stops at the
    // first character it cannot use: "12mm" gives 12 with `stop` at the "m", which the test of
    // `stop` against `end` then refuses. It also reads "inf" and "nan", hence the isfinite test.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        Refuse(node,
               "\"" + std::string(name) + "\" is not a number: \"" + std::string(text) + "\"");
    }
    return value;
}

double Number(const pugi::xml_node& node, const char* name, double fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    // The fallback is for an absent attribute only; one that is present but empty goes to
    // ParseNumber and is refused.
    return attribute ? ParseNumber(node, name, attribute.value()) : fallback;
}

double RequiredNumber(const pugi::xml_node& node, const char* name) {
    if (!node.attribute(name)) {
        Refuse(node, "missing \"" + std::string(name) + "\"");
    }
    // The attribute is known to exist here, so the 0.0 is never returned.
    return Number(node, name, 0.0);
}

double NonNegative(const pugi::xml_node& node, const char* name, double fallback) {
    const double value = Number(node, name, fallback);
    if (value < 0.0) {
        Refuse(node, "\"" + std::string(name) + "\" is negative");
    }
    return value;
}

bool Flag(const pugi::xml_node& node, const char* name) {
    // pugixml gives an empty string for an absent attribute, so absent and empty both mean false.
    // Words such as "true" are refused.
    const std::string_view value = node.attribute(name).value();
    if (value.empty() || value == "0") {
        return false;
    }
    if (value == "1") {
        return true;
    }
    Refuse(node, "\"" + std::string(name) + "\" is neither 0 nor 1");
}

// One of `choices`, by its index; `fallback` when the attribute is absent.
template <std::size_t N>
std::size_t Choice(const pugi::xml_node& node, const char* name,
                   const std::array<std::string_view, N>& choices, std::size_t fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        return fallback;
    }
    const auto* const found = std::ranges::find(choices, std::string_view(attribute.value()));
    if (found == choices.end()) {
        Refuse(node, "unknown " + std::string(name) + " \"" + attribute.value() + "\"");
    }
    // Callers cast this index to an enum or compare it with a number, so the order of `choices`
    // carries meaning.
    return static_cast<std::size_t>(found - choices.begin());
}

QRectF Box(const pugi::xml_node& node) {
    const QRectF box(RequiredNumber(node, "x"), RequiredNumber(node, "y"),
                     RequiredNumber(node, "w"), RequiredNumber(node, "h"));
    // Only the size is limited; x and y may be negative.
    if (box.width() <= 0.0 || box.height() <= 0.0) {
        Refuse(node, "the box has no area");
    }
    return box;
}

TBorderSides Border(const pugi::xml_node& node) {
    TBorderSides sides;
    // The letters may come in any order and may repeat: "lr", "rl" and "lrl" give the same two
    // sides. An absent attribute gives no side.
    for (const char side : std::string_view(node.attribute("border").value())) {
        switch (side) {
        case 'l':
            sides.left = true;
            break;
        case 't':
            sides.top = true;
            break;
        case 'r':
            sides.right = true;
            break;
        case 'b':
            sides.bottom = true;
            break;
        default:
            Refuse(node, "unknown border side \"" + std::string(1, side) + "\"");
        }
    }
    return sides;
}

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QColor Colour(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        // The invalid colour stands for "none", as in TTemplateRect::fill.
        return {};
    }
    const std::string_view text = attribute.value();
    const QColor colour = QColor::fromString(Text(attribute.value()));
    // QColor also understands names such as "red" and other lengths of hex number; the tests of
    // length and first character leave only #rrggbb. The length is tested first, so front() is
    // never called on an empty text.
    if (text.size() != 7 || text.front() != '#' || !colour.isValid()) {
        Refuse(node, "\"" + std::string(name) + "\" is not a colour #rrggbb");
    }
    return colour;
}

QSizeF PaperSize(const pugi::xml_node& node) {
    const std::string_view paper = node.attribute("paper").value();
    if (paper.empty() || paper == "A4") {
        // Width comes first, in upright position; ReadPage turns the paper if asked to.
        return {210.0, 297.0};
    }
    if (paper == "A3") {
        return {297.0, 420.0};
    }
    if (paper == "B5") {
        return {176.0, 250.0};
    }
    // "148x210" splits at index 3 into 148 and 210 millimetres. "148x" leaves an empty second
    // half, which ParseNumber refuses.
    const std::size_t by = paper.find('x');
    if (by == std::string_view::npos) {
        Refuse(node, "unknown paper \"" + std::string(paper) + "\"");
    }
    const QSizeF size(ParseNumber(node, "paper", paper.substr(0, by)),
                      ParseNumber(node, "paper", paper.substr(by + 1)));
    if (size.width() <= 0.0 || size.height() <= 0.0) {
        Refuse(node, "the paper has no area");
    }
    return size;
}

QMarginsF Margins(const pugi::xml_node& node) {
    const pugi::xml_attribute attribute = node.attribute("margins");
    if (!attribute) {
        return {20.0, 20.0, 20.0, 20.0};
    }
    std::vector<double> values;
    std::string_view rest = attribute.value();
    // Each turn takes the text up to the next blank. Two blanks in a row give an empty word, which
    // is skipped, so "10  15 10 15" still yields four values.
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        const std::string_view word = rest.substr(0, blank);
        if (!word.empty()) {
            values.push_back(ParseNumber(node, "margins", word));
        }
        // The last word has no blank after it. Without this case npos + 1 would wrap to 0, `rest`
        // would stay the same and the loop would never end.
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    // An attribute that is present but empty yields no values and is refused here, while an absent
    // one has already returned the default of 20 on each side.
    if (values.size() != 4 || std::ranges::any_of(values, [](double v) { return v < 0.0; })) {
        Refuse(node, "\"margins\" needs four lengths: left top right bottom");
    }
    return {values[0], values[1], values[2], values[3]};
}

std::vector<TTextPart> TextParts(const pugi::xml_node& node) {
    std::vector<TTextPart> parts;
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            // Under pugixml's default parse flags, white space alone between two elements makes no
            // node and so no part. Text with other characters in it keeps its blanks, and CDATA is
            // taken as it stands.
            parts.push_back({TTextPart::Kind::Literal, Text(child.value()), {}});
            break;
        case pugi::node_element:
            if (std::string_view(child.name()) == "field") {
                CheckAttributes(child, {"name"});
                const std::string name = child.attribute("name").value();
                // An absent name reads as empty, so both cases are caught by one test.
                if (name.empty() || child.first_child()) {
                    Refuse(child, "a field reference needs a name and nothing inside");
                }
                parts.push_back({TTextPart::Kind::Field, {}, name});
            } else if (std::string_view(child.name()) == "br") {
                CheckAttributes(child, {});
                if (child.first_child()) {
                    Refuse(child, "a line break holds nothing");
                }
                parts.push_back({TTextPart::Kind::LineBreak, {}, {}});
            } else {
                Refuse(child, "unknown element inside a text box");
            }
            break;
        default:
            break;
        }
    }
    return parts;
}

// The order must match THorizontalAlign, as ReadText casts the index: "right" is at 2, which is
// THorizontalAlign::Right.
constexpr std::array<std::string_view, 3> kAligns{"left", "center", "right"};
// The order must match TVerticalAlign in the same way. ReadText passes 1 as the fallback, so an
// absent "valign" means middle.
constexpr std::array<std::string_view, 3> kValigns{"top", "middle", "bottom"};

TTemplateText ReadText(const pugi::xml_node& node) {
    CheckAttributes(node, {"x", "y", "w", "h", "font", "size", "bold", "align", "valign", "wrap",
                           "shrink", "minsize", "columns", "border", "pen", "padding"});
    TTemplateText text;
    text.box = Box(node);
    // An absent font keeps the family TTemplateText starts with; an empty one is refused instead
    // of being treated as absent.
    if (const pugi::xml_attribute font = node.attribute("font")) {
        text.family = Text(font.value());
        if (text.family.isEmpty()) {
            Refuse(node, "\"font\" is empty");
        }
    }
    // The fallbacks here and for "minsize", "pen" and "padding" are the values the struct starts
    // with, so those defaults are kept in the header alone.
    text.pointSize = Number(node, "size", text.pointSize);
    text.minPointSize = Number(node, "minsize", text.minPointSize);
    // Both sizes are checked even when "shrink" is off.
    if (text.pointSize <= 0.0 || text.minPointSize <= 0.0) {
        Refuse(node, "a font size must be above 0");
    }
    text.bold = Flag(node, "bold");
    text.align = static_cast<THorizontalAlign>(Choice(node, "align", kAligns, 0));
    text.valign = static_cast<TVerticalAlign>(Choice(node, "valign", kValigns, 1));
    text.wrap = Flag(node, "wrap");
    text.shrink = Flag(node, "shrink");
    text.columns = Flag(node, "columns");
    text.border = Border(node);
    text.pen = NonNegative(node, "pen", text.pen);
    text.padding = NonNegative(node, "padding", text.padding);
    text.parts = TextParts(node);
    return text;
}

void CheckEmpty(const pugi::xml_node& node) {
    // White space alone makes no node under the default parse flags, so a line break between the
    // start and end tags is accepted.
    if (node.first_child()) {
        Refuse(node, "unexpected content");
    }
}

TTemplateLine ReadLine(const pugi::xml_node& node) {
    CheckAttributes(node, {"x1", "y1", "x2", "y2", "pen"});
    CheckEmpty(node);
    // The members are filled in the order TTemplateLine declares them. The 0.2 replaces the
    // struct's own initial value, so a new default pen has to be set in both places.
    return {QLineF(RequiredNumber(node, "x1"), RequiredNumber(node, "y1"),
                   RequiredNumber(node, "x2"), RequiredNumber(node, "y2")),
            NonNegative(node, "pen", 0.2)};
}

TTemplateRect ReadRect(const pugi::xml_node& node) {
    CheckAttributes(node, {"x", "y", "w", "h", "pen", "fill"});
    CheckEmpty(node);
    // As in ReadLine, the order is that of the struct's members, and the pen default given here is
    // the one that counts.
    return {Box(node), NonNegative(node, "pen", 0.0), Colour(node, "fill")};
}

std::optional<QSizeF> Aspect(const pugi::xml_node& node) {
    const std::string_view aspect = node.attribute("aspect").value();
    if (aspect.empty()) {
        // Without an aspect the picture keeps the image's own proportion.
        return std::nullopt;
    }
    const std::size_t colon = aspect.find(':');
    if (colon == std::string_view::npos) {
        Refuse(node, "\"aspect\" is not W:H");
    }
    // "4:3" becomes a size of 4 by 3, of which only the proportion matters. In "4:3:2" the second
    // half is "3:2", which ParseNumber refuses at the colon.
    const QSizeF size(ParseNumber(node, "aspect", aspect.substr(0, colon)),
                      ParseNumber(node, "aspect", aspect.substr(colon + 1)));
    if (size.width() <= 0.0 || size.height() <= 0.0) {
        Refuse(node, "\"aspect\" needs two numbers above 0");
    }
    return size;
}

TTemplatePicture ReadPicture(const pugi::xml_node& node) {
    CheckAttributes(node, {"x", "y", "w", "h", "field", "aspect", "border", "pen"});
    CheckEmpty(node);
    TTemplatePicture picture;
    picture.box = Box(node);
    picture.field = node.attribute("field").value();
    // An absent field reads as an empty string, so this covers both.
    if (picture.field.empty()) {
        Refuse(node, "a picture needs its \"field\"");
    }
    picture.aspect = Aspect(node);
    picture.border = Border(node);
    picture.pen = NonNegative(node, "pen", picture.pen);
    return picture;
}

TTemplateItem ReadItem(const pugi::xml_node& node) {
    // Names are compared exactly, so "Text" is not "text". ReadPage hands over element nodes only,
    // and each reader's result converts to the variant's matching alternative.
    const std::string_view name = node.name();
    if (name == "text") {
        return ReadText(node);
    }
    if (name == "line") {
        return ReadLine(node);
    }
    if (name == "rect") {
        return ReadRect(node);
    }
    if (name == "picture") {
        return ReadPicture(node);
    }
    Refuse(node, "unknown element");
}

// ReadPage compares the index with 1, so "landscape" must stay second.
constexpr std::array<std::string_view, 2> kOrientations{"portrait", "landscape"};

TTemplatePage ReadPage(const pugi::xml_node& node) {
    CheckAttributes(node, {"paper", "orientation", "margins"});
    TTemplatePage page;
    page.paperSize = PaperSize(node);
    if (Choice(node, "orientation", kOrientations, 0) == 1) {
        // Swaps width and height whatever they are: A4 becomes 297 by 210, but a paper of
        // "300x200" becomes 200 by 300, which stands upright.
        page.paperSize.transpose();
    }
    // The margins are not turned with the paper; left, top, right and bottom stay as written.
    page.margins = Margins(node);
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) {
            page.items.push_back(ReadItem(child));
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            Refuse(node, "text outside a text box");
        }
    }
    return page;
}

// The template's bytes as UTF-8, by the encoding its declaration names.
std::string TemplateToUtf8(std::string_view xml) {
    pugi::xml_document declaration;
    // The result is not checked, since only the declaration is wanted and pugixml keeps the nodes
    // it read before an error. Malformed XML is reported by the second parse in ParsePageTemplate.
    // The declaration becomes a node only because parse_declaration is given.
    declaration.load_buffer(xml.data(), xml.size(), pugi::parse_declaration, pugi::encoding_utf8);
    const pugi::xml_node first = declaration.first_child();
    const std::string_view encoding = first.type() == pugi::node_declaration
                                          ? std::string_view(first.attribute("encoding").value())
                                          : std::string_view();
    // No declaration, or one without an encoding, means the bytes are taken as UTF-8 unchanged.
    if (encoding.empty() || IsUtf8EncodingName(encoding)) {
        return std::string(xml);
    }
    return EncodingToUtf8(xml, encoding);
}

} // namespace

TPageTemplate ParsePageTemplate(std::string_view xml) {
    std::string utf8;
    try {
        // A conversion error is turned into EPageTemplateError, so that a caller has one type to
        // catch for a template that cannot be read.
        utf8 = TemplateToUtf8(xml);
    } catch (const ETextConversionError& error) {
        throw EPageTemplateError(std::string("page template: ") + error.what());
    }
    pugi::xml_document document;
    // The encoding is fixed because the text is UTF-8 by now, even if its declaration still names
    // another one.
    const pugi::xml_parse_result parsed =
        document.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        throw EPageTemplateError(std::string("page template: ") + parsed.description() +
                                 " at offset " + std::to_string(parsed.offset));
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "template") {
        throw EPageTemplateError("page template: the document element is not <template>");
    }
    CheckAttributes(root, {"version", "outline"});
    // The version may be left out; if it is given, it must be exactly "1".
    if (const pugi::xml_attribute version = root.attribute("version");
        version && std::string_view(version.value()) != "1") {
        Refuse(root, "unknown version \"" + std::string(version.value()) + "\"");
    }
    TPageTemplate pageTemplate;
    pageTemplate.outlineField = root.attribute("outline").value();
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            // A text node has no name of its own, so the error names the root instead.
            Refuse(root, "text outside a page");
        }
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::string_view(child.name()) != "page") {
            Refuse(child, "unknown element");
        }
        pageTemplate.pages.push_back(ReadPage(child));
    }
    // A template that is returned therefore has at least one page.
    if (pageTemplate.pages.empty()) {
        Refuse(root, "no page");
    }
    return pageTemplate;
}

} // namespace osmir::pagelib
