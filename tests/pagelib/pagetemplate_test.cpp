// Reading the page template: what a template says arrives in the model, and every misspelt or
// impossible part is refused with its place.
#include "pagelib/pagetemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace osmir::pagelib {
namespace {

// Templates are written inline and handed to ParsePageTemplate, which either returns a complete
// model or throws EPageTemplateError. The accepting tests walk the model by position and take each
// item with std::get, which throws if the item is of another kind, so the order and kind of the
// items are checked along with their values. The refusing test runs a table of broken templates
// through the same call.
TEST(ParsePageTemplate, ReadsPagesAndTheirItems) {
    const TPageTemplate parsed = ParsePageTemplate(R"(<?xml version="1.0"?>
<template version="1" outline="xing_m">
  <page paper="A4" orientation="landscape" margins="10 15 10 15">
    <rect x="1" y="2" w="3" h="4" pen="0.5" fill="#ff0000"/>
    <line x1="0" y1="0" x2="10.5" y2="0"/>
    <text x="5" y="6" w="7" h="8" font="仿宋_GB2312" size="9" bold="1" align="right" valign="bottom"
          wrap="1" shrink="1" minsize="6" columns="1" border="lb" pen="0.3" padding="0">甲<field name="a"/><br/>乙</text>
    <picture x="150" y="40" w="30" h="40" field="p" aspect="4:5" border="ltrb"/>
  </page>
  <page paper="100x50"/>
</template>)");
    EXPECT_EQ(parsed.outlineField, "xing_m");
    ASSERT_EQ(parsed.pages.size(), 2U);
    const TTemplatePage& first = parsed.pages[0];
    // Landscape swaps the sides of A4, 210 x 297, to 297 x 210.
    EXPECT_EQ(first.paperSize, QSizeF(297, 210));
    EXPECT_EQ(first.margins, QMarginsF(10, 15, 10, 15));
    ASSERT_EQ(first.items.size(), 4U);
    const auto& rect = std::get<TTemplateRect>(first.items[0]);
    EXPECT_EQ(rect.box, QRectF(1, 2, 3, 4));
    EXPECT_EQ(rect.fill, QColor(255, 0, 0));
    EXPECT_EQ(std::get<TTemplateLine>(first.items[1]).line, QLineF(0, 0, 10.5, 0));
    const auto& text = std::get<TTemplateText>(first.items[2]);
    EXPECT_EQ(text.family, QStringLiteral("仿宋_GB2312"));
    EXPECT_EQ(text.pointSize, 9.0);
    // Four flags share one expectation, so a failure does not tell which of them is off.
    EXPECT_TRUE(text.bold && text.wrap && text.shrink && text.columns);
    EXPECT_EQ(text.minPointSize, 6.0);
    EXPECT_EQ(text.align, THorizontalAlign::Right);
    EXPECT_EQ(text.valign, TVerticalAlign::Bottom);
    // "lb" must switch on left and bottom and leave the two unnamed sides off.
    EXPECT_TRUE(text.border.left && text.border.bottom && !text.border.top && !text.border.right);
    // An explicit 0 has to survive: the default is 1, so a reader that took 0 for a missing
    // attribute would fail here.
    EXPECT_EQ(text.padding, 0.0);
    // The mixed content becomes parts in document order: literal, field, line break, literal.
    ASSERT_EQ(text.parts.size(), 4U);
    EXPECT_EQ(text.parts[0].text, QStringLiteral("甲"));
    EXPECT_EQ(text.parts[1].field, "a");
    EXPECT_EQ(text.parts[2].kind, TTextPart::Kind::LineBreak);
    EXPECT_EQ(text.parts[3].text, QStringLiteral("乙"));
    const auto& picture = std::get<TTemplatePicture>(first.items[3]);
    EXPECT_EQ(picture.field, "p");
    // The proportion is kept as its two numbers, 4 wide and 5 high, not as a quotient.
    EXPECT_EQ(picture.aspect, QSizeF(4, 5));
    // Paper can also be given as width x height. This page has no items, which is accepted.
    EXPECT_EQ(parsed.pages[1].paperSize, QSizeF(100, 50));
}

TEST(ParsePageTemplate, TheDefaultsAreThoseOfTheFormat) {
    // The text carries only its four coordinates and the page no attributes at all, so every other
    // value checked below comes from the parser. An empty text is valid too.
    const TPageTemplate parsed =
        ParsePageTemplate(R"(<template><page><text x="0" y="0" w="1" h="1"/></page></template>)");
    const TTemplatePage& page = parsed.pages.front();
    EXPECT_EQ(page.paperSize, QSizeF(210, 297));
    EXPECT_EQ(page.margins, QMarginsF(20, 20, 20, 20));
    const auto& text = std::get<TTemplateText>(page.items.front());
    EXPECT_EQ(text.family, QStringLiteral("宋体"));
    EXPECT_EQ(text.pointSize, 10.5);
    EXPECT_EQ(text.minPointSize, 5.0);
    EXPECT_EQ(text.align, THorizontalAlign::Left);
    EXPECT_EQ(text.valign, TVerticalAlign::Middle);
    EXPECT_EQ(text.pen, 0.2);
    EXPECT_EQ(text.padding, 1.0);
    EXPECT_FALSE(text.border.Any());
}

TEST(ParsePageTemplate, RefusesWhatTheFormatDoesNotKnow) {
    // Puts one item into an otherwise valid template, so that the item alone can be the reason for
    // the refusal.
    const auto inPage = [](const std::string& item) {
        return "<template><page>" + item + "</page></template>";
    };
    // Each entry pairs a description, printed on failure, with a template. Faults in the page or
    // the document element are spelled out whole, because inPage can only vary an item. To extend
    // the table, keep a single fault per entry: with two, the case would still pass if one of them
    // came to be accepted.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"malformed XML", "<template><page></template>"},
        {"another document element", "<report><page/></report>"},
        {"no page", "<template/>"},
        {"unknown version", "<template version=\"2\"><page/></template>"},
        {"unknown element", inPage("<circle/>")},
        {"unknown attribute", inPage("<rect x=\"0\" y=\"0\" w=\"1\" h=\"1\" colour=\"red\"/>")},
        {"misspelt element name in capitals", inPage("<Text x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>")},
        {"a number with a unit", inPage("<line x1=\"0mm\" y1=\"0\" x2=\"1\" y2=\"1\"/>")},
        {"a missing coordinate", inPage("<rect x=\"0\" y=\"0\" w=\"1\"/>")},
        {"a box without area", inPage("<rect x=\"0\" y=\"0\" w=\"0\" h=\"1\"/>")},
        {"a negative pen", inPage("<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" pen=\"-1\"/>")},
        {"an unknown alignment",
         inPage("<text x=\"0\" y=\"0\" w=\"1\" h=\"1\" align=\"justify\"/>")},
        {"a flag that is not 0 or 1",
         inPage("<text x=\"0\" y=\"0\" w=\"1\" h=\"1\" wrap=\"yes\"/>")},
        {"an unknown border side", inPage("<text x=\"0\" y=\"0\" w=\"1\" h=\"1\" border=\"lx\"/>")},
        {"a size of 0", inPage("<text x=\"0\" y=\"0\" w=\"1\" h=\"1\" size=\"0\"/>")},
        {"an unknown element inside a text",
         inPage("<text x=\"0\" y=\"0\" w=\"1\" h=\"1\"><b/></text>")},
        {"a field reference without a name",
         inPage("<text x=\"0\" y=\"0\" w=\"1\" h=\"1\"><field/></text>")},
        {"a picture without its field", inPage("<picture x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>")},
        {"an aspect that is no proportion",
         inPage("<picture x=\"0\" y=\"0\" w=\"1\" h=\"1\" field=\"p\" aspect=\"4x5\"/>")},
        {"a colour by name", inPage("<rect x=\"0\" y=\"0\" w=\"1\" h=\"1\" fill=\"red\"/>")},
        {"an unknown paper", "<template><page paper=\"Letter\"/></template>"},
        {"three margins", "<template><page margins=\"1 2 3\"/></template>"},
        {"text outside a box", "<template><page>姓名</page></template>"},
    };
    for (const auto& [what, xml] : cases) {
        // Another type of exception fails the case just as no exception does. The loop then goes
        // on, so one run reports every case that fails.
        EXPECT_THROW(ParsePageTemplate(xml), EPageTemplateError) << what;
    }
}

TEST(ParsePageTemplate, ATemplateInGbkReadsByItsDeclaration) {
    // The name is spelled as GBK bytes because the literals in this source are UTF-8. A hex escape
    // swallows all hex digits that follow it; the angle bracket after the last byte ends it,
    // whereas a letter from a to f there would change the byte.
    const std::string gbk = "<?xml version=\"1.0\" encoding=\"GBK\"?><template><page><text x=\"0\" "
                            "y=\"0\" w=\"1\" h=\"1\">\xD0\xD5\xC3\xFB</text></page></template>";
    const TPageTemplate parsed = ParsePageTemplate(gbk);
    EXPECT_EQ(std::get<TTemplateText>(parsed.pages.front().items.front()).parts.front().text,
              QStringLiteral("姓名"));
}

} // namespace
} // namespace osmir::pagelib
