// Preparing page sets: the k-th values on the k-th set, a UTF-8 and a GBK document giving the
// same pages, pictures cut to their proportion and centred in their box, borders, the outline.
#include "pagelib/pagepreparer.h"

#include "pagedocuments.h"

#include "base/textcodec.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace osmir::pagelib {
namespace {

using testing::PageDocument;

// Each test builds a document string, has Prepared load it into a TXmlPage and prepare it, and
// then inspects the items on the resulting pages. Those items are variants, so Texts and TextOf
// pick out the text items and join their runs for comparison. A failed load is reported with its
// error text but does not stop the helper, which still prepares whatever the page holds.
TPreparedDocument Prepared(const std::string& document) {
    TXmlPage page;
    EXPECT_TRUE(page.LoadPage(document)) << page.ErrorText();
    return PrepareDocument(page);
}

// The pointers lead into page.items, so the prepared document must stay alive while they are used;
// the tests keep it in a named variable. The order is that of the items on the page.
std::vector<const TTextItem*> Texts(const TPreparedPage& page) {
    std::vector<const TTextItem*> texts;
    for (const TPageItem& item : page.items) {
        if (const auto* text = std::get_if<TTextItem>(&item)) {
            texts.push_back(text);
        }
    }
    return texts;
}

// One text can consist of several runs, for example a literal followed by a field value, so they
// are joined before comparing.
QString TextOf(const TTextItem& item) {
    QString text;
    for (const TTextRun& run : item.runs) {
        text += run.text;
    }
    return text;
}

// A plain coloured image, since the tests depend on its dimensions and not on its content. The
// buffer writes straight into bytes.
std::string Jpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes.toStdString();
}

// Only the first text has a border, so every line found on this page belongs to its box.
constexpr std::string_view kNameAndMonth = R"(<template outline="xing_m"><page>
  <text x="10" y="10" w="60" h="10" border="ltrb" pen="0.3"><field name="xing_m"/></text>
  <text x="10" y="20" w="60" h="10">生于<field name="chu_sny"/></text>
</page></template>)";

TEST(TPagePreparer, EachPageSetTakesItsOwnValues) {
    const TPreparedDocument document = Prepared(PageDocument(
        2, {{"xing_m", {"张三", "李四"}, {}}, {"chu_sny", {"1980.03"}, {}}}, kNameAndMonth));
    ASSERT_EQ(document.pages.size(), 2U);
    EXPECT_EQ(TextOf(*Texts(document.pages[0])[0]), QStringLiteral("张三"));
    EXPECT_EQ(TextOf(*Texts(document.pages[0])[1]), QStringLiteral("生于1980.03"));
    EXPECT_EQ(TextOf(*Texts(document.pages[1])[0]), QStringLiteral("李四"));
    // The second set has no birth month: the field is empty, the literal stays.
    EXPECT_EQ(TextOf(*Texts(document.pages[1])[1]), QStringLiteral("生于"));
    ASSERT_EQ(document.outline.size(), 2U);
    EXPECT_EQ(document.outline[1].title, QStringLiteral("李四"));
    // firstPage counts from 0: with one page per set, the second set begins at index 1.
    EXPECT_EQ(document.outline[1].firstPage, 1);
}

TEST(TPagePreparer, WithoutPageSetsTheFieldsGiveOneSet) {
    const TPreparedDocument document =
        Prepared(PageDocument(0, {{"xing_m", {"王五"}, {}}}, kNameAndMonth));
    ASSERT_EQ(document.pages.size(), 1U);
    EXPECT_EQ(TextOf(*Texts(document.pages[0])[0]), QStringLiteral("王五"));
}

TEST(TPagePreparer, AnUnnamedPageSetIsNamedByItsNumber) {
    const TPreparedDocument document =
        Prepared(PageDocument(2, {{"xing_m", {"", "李四"}, {}}}, kNameAndMonth));
    // The substitute title counts from 1, unlike firstPage.
    EXPECT_EQ(document.outline[0].title, QStringLiteral("1"));
    EXPECT_EQ(document.outline[1].title, QStringLiteral("李四"));
}

TEST(TPagePreparer, BordersAreLinesOnTheBoxSides) {
    const TPreparedDocument document =
        Prepared(PageDocument(0, {{"xing_m", {"王五"}, {}}}, kNameAndMonth));
    std::vector<QLineF> lines;
    for (const TPageItem& item : document.pages[0].items) {
        if (const auto* line = std::get_if<TLineItem>(&item)) {
            lines.push_back(line->line);
            EXPECT_EQ(line->penWidth, 0.3);
        }
    }
    // The box at 10,10 measuring 60 x 10 has its right side at 70 and its bottom at 20. The
    // vectors are compared element by element, so the order left, top, right, bottom is part of
    // the expectation.
    const std::vector<QLineF> expected{
        {10, 10, 10, 20}, {10, 10, 70, 10}, {70, 10, 70, 20}, {10, 20, 70, 20}};
    EXPECT_EQ(lines, expected);
}

TEST(TPagePreparer, AUtf8AndAGbkDocumentGiveTheSamePages) {
    const std::string utf8 = PageDocument(
        1,
        testing::FormFields({{"黄金龙", "1980.03", "110101198003070012"}}, Jpeg(40, 50),
                            "1990.09--1995.07 某校学习（1996.09--1997.07 在某处实习）"),
        testing::FormTemplate());
    const TPreparedDocument fromUtf8 = Prepared(utf8);
    // The GBK document is converted from the finished UTF-8 one, so both hold the same fields,
    // photo and template.
    const TPreparedDocument fromGbk = Prepared(Utf8ToGbk(utf8));
    // Compares the complete documents, pictures and outline included, not just the texts checked
    // below.
    EXPECT_EQ(fromUtf8, fromGbk);
    const auto texts = Texts(fromUtf8.pages.at(0));
    // Index 0 is the fixed label before the name.
    EXPECT_EQ(TextOf(*texts[1]), QStringLiteral("黄金龙"));
    // The template asks for 宋体 here; the prepared item carries the family that stands in for it.
    EXPECT_EQ(texts[1]->font.family, QStringLiteral("AR PL UMing CN"));
}

TEST(TPagePreparer, APictureIsCutToItsProportionAndCentredInItsBox) {
    constexpr std::string_view pictures = R"(<template><page>
  <picture x="0" y="0" w="40" h="40" field="p" aspect="4:5" border="ltrb"/>
  <picture x="100" y="0" w="40" h="40" field="p"/>
  <picture x="0" y="100" w="40" h="40" field="empty" border="t"/>
</page></template>)";
    const TPreparedDocument document = Prepared(PageDocument(
        0, {{"p", {testing::Base64(Jpeg(300, 200))}, "img"}, {"empty", {""}, "img"}}, pictures));
    std::vector<const TPictureItem*> found;
    // Four sides from the first picture, none from the second and the top of the third make 5.
    int lines = 0;
    for (const TPageItem& item : document.pages[0].items) {
        if (const auto* picture = std::get_if<TPictureItem>(&item)) {
            found.push_back(picture);
        }
        lines += std::holds_alternative<TLineItem>(item) ? 1 : 0;
    }
    // Must hold before found[0] and found[1] are read, hence ASSERT and not EXPECT.
    ASSERT_EQ(found.size(), 2U); // the empty value leaves its box empty
    EXPECT_EQ(lines, 5);         // its border stays
    // 4:5 inside 40 x 40: 32 x 40, centred; the 300 x 200 photo cut about its centre to 160 x 200.
    EXPECT_EQ(found[0]->box, QRectF(4, 0, 32, 40));
    EXPECT_EQ(found[0]->image.size(), QSize(160, 200));
    // Without an aspect, the image's own proportion: 40 x 26.67, centred.
    EXPECT_NEAR(found[1]->box.height(), 40.0 * 2 / 3, 1e-9);
    EXPECT_EQ(found[1]->box.width(), 40.0);
    EXPECT_NEAR(found[1]->box.center().y(), 20.0, 1e-9);
    // Without an aspect nothing is cut: the image keeps all its pixels and only the box adapts.
    EXPECT_EQ(found[1]->image.size(), QSize(300, 200));
}

} // namespace
} // namespace osmir::pagelib
