// The page document: the values of each page set, names matched in any letter case, the value
// kinds, the encoding rule, the template's two forms inside `cell`, and every refusal.
#include "pagelib/xmlpage.h"

#include "pagedocuments.h"

#include "base/jlcut.h"
#include "base/textcodec.h"

#include <QBuffer>
#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace osmir::pagelib {
namespace {

using testing::Base64;
using testing::PageDocument;

// The smallest template these tests get by with. LoadPage refuses a document whose cell holds no
// readable template, so even a test that looks at nothing but field values has to bring one.
constexpr std::string_view kOneBox =
    R"(<template><page><text x="10" y="10" w="50" h="10"><field name="xing_m"/></text></page></template>)";

// ASSERT_TRUE leaves the function it stands in, which here is Load and not the calling test. A
// refused document is reported with its reason, and the test then runs on with a page that did not
// load.
void Load(TXmlPage& page, const std::string& document) {
    ASSERT_TRUE(page.LoadPage(document)) << page.ErrorText();
}

TEST(TXmlPage, APageSetWithoutItsChildGivesTheFieldEmpty) {
    TXmlPage page;
    // Two page sets: xing_m has a value for each of them, chu_sny has one for the first set alone.
    Load(page, PageDocument(2, {{"xing_m", {"张三", "李四"}, {}}, {"chu_sny", {"1980.03"}, {}}},
                            kOneBox));
    ASSERT_EQ(page.PageCount(), 2);
    std::string value;
    std::string kind;
    page.SetPageIndex(1);
    EXPECT_EQ(page.GetValue("xing_m"), QStringLiteral("李四"));
    // FindValue reports the gap by returning false, while GetValue turns the same gap into an
    // empty text. The two are checked side by side because callers may rely on either.
    EXPECT_FALSE(page.FindValue("chu_sny", value, kind));
    EXPECT_EQ(page.GetValue("chu_sny"), QString());
    // Going back to the first set brings the value back, so the gap belongs to the page set and
    // not to the field.
    page.SetPageIndex(0);
    EXPECT_EQ(page.GetValue("chu_sny"), QStringLiteral("1980.03"));
}

TEST(TXmlPage, NamesMatchInAnyLetterCase) {
    // Written out by hand so that element names, attribute names and the field name each come in a
    // different letter case. The lookup below asks for xing_m and has to find XING_M.
    const std::string document = "<PAGE><DATA MUTI=\"1\" BUTTON=\"3\" Export=\"8\"><F N=\"XING_M\" "
                                 "ATT=\"cut\"><d>王五</d></F>"
                                 "</DATA><Cell><![CDATA[" +
                                 std::string(kOneBox) + "]]></Cell></PAGE>";
    TXmlPage page;
    Load(page, document);
    std::string value;
    std::string kind;
    ASSERT_TRUE(page.FindValue("xing_m", value, kind));
    EXPECT_EQ(value, "王五");
    EXPECT_EQ(kind, "cut");
    EXPECT_EQ(page.Buttons(), 3U);
    EXPECT_EQ(page.Exports(), 8U);
}

TEST(TXmlPage, TheValueKindIsComparedExactly) {
    // One encoded text under three kinds. It is decoded to abc for the exact kind img, while IMG
    // and the empty kind give back the base64 text unchanged.
    const std::string encoded = Base64("abc");
    TXmlPage page;
    Load(page,
         PageDocument(0, {{"a", {encoded}, "IMG"}, {"b", {encoded}, "img"}, {"c", {encoded}, ""}},
                      kOneBox));
    EXPECT_EQ(page.GetValue("a"), QString::fromStdString(encoded));
    EXPECT_EQ(page.GetValue("b"), QStringLiteral("abc"));
    EXPECT_EQ(page.GetValue("c"), QString::fromStdString(encoded));
}

TEST(TXmlPage, AnImgcutValueIsDecodedAndLaidOutAsAResume) {
    // The entries differ in form on purpose of the check: 2000.1-2003.7 has months of one digit
    // and a single hyphen, and has to come out as 2000.01--2003.07. Each period is followed by two
    // spaces and each entry ends in CR LF. The bytes inside the base64 are GBK, so GetValue must
    // decode, convert and then format, in that order.
    const std::string resume = "1990.09--1995.07 某校学习 2000.1-2003.7 某处工作";
    TXmlPage page;
    Load(page, PageDocument(1,
                            {{"jian_l", {Base64(Utf8ToGbk(resume))}, "imgcut"},
                             {"raw", {"1990年 某校"}, "cut"}},
                            kOneBox));
    EXPECT_EQ(page.GetValue("jian_l"),
              QStringLiteral("1990.09--1995.07  某校学习\r\n2000.01--2003.07  某处工作\r\n"));
    // A text the formatter refuses stays as it was.
    EXPECT_EQ(page.GetValue("raw"), QStringLiteral("1990年 某校"));
}

TEST(TXmlPage, WithoutPageSetsAFieldGivesItsOwnText) {
    TXmlPage page;
    // With a page set count of 0 the value comes from the field itself, and no page index has to
    // be chosen first.
    Load(page, PageDocument(0, {{"xing_m", {"赵六"}, {}}}, kOneBox));
    EXPECT_EQ(page.PageCount(), 0);
    EXPECT_EQ(page.GetValue("xing_m"), QStringLiteral("赵六"));
    EXPECT_EQ(page.GetValue("missing"), QString());
}

TEST(TXmlPage, TheProgressReceiverSeesRawValuesUntilStopped) {
    TXmlPage page;
    Load(page, PageDocument(1, {{"a", {Base64("x")}, "img"}, {"b", {"乙"}, {}}}, kOneBox));
    // GetValue's results are dropped here, since what counts is the list the receiver fills. It
    // gets the base64 text and not the decoded x, nothing for a field that does not exist, and
    // nothing for b once StopProgress has been called.
    QStringList seen;
    page.SetProgressReceiver([&seen](const QString& value) { seen.append(value); });
    page.GetValue("a");
    page.GetValue("missing");
    page.StopProgress(0);
    page.GetValue("b");
    EXPECT_EQ(seen, QStringList{QString::fromStdString(Base64("x"))});
}

TEST(TXmlPage, PicturesAreReadFromBase64InAnyFormatQImageReads) {
    QImage image(8, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    // JPEG loses detail, so the size is compared and not the pixels. An empty value and an unknown
    // field both give a null image instead of a failure.
    for (const char* format : {"PNG", "BMP", "JPEG"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // QImage::save needs a device that is open for writing. The buffer writes straight into
        // `bytes`, which is declared first and so outlives it.
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, format));
        TXmlPage page;
        Load(page,
             PageDocument(0, {{"p", {Base64(bytes.toStdString())}, "img"}, {"empty", {""}, "img"}},
                          kOneBox));
        EXPECT_EQ(page.GetPicture("p").size(), QSize(8, 10)) << format;
        EXPECT_TRUE(page.GetPicture("empty").isNull());
        EXPECT_TRUE(page.GetPicture("missing").isNull());
    }
}

TEST(TXmlPage, TheTemplateMayBeBase64TextOfCell) {
    TXmlPage page;
    Load(page, testing::PageDocumentWithBase64Template(0, {{"xing_m", {"甲"}, {}}},
                                                       testing::FormTemplate()));
    // The outline field and the page count come from the template itself, so they show that the
    // base64 text was decoded and parsed, not merely accepted.
    EXPECT_EQ(page.Template().outlineField, "xing_m");
    EXPECT_EQ(page.Template().pages.size(), 1U);
}

TEST(TXmlPage, AGbkDocumentReadsAsItsUtf8Form) {
    const std::string utf8 = PageDocument(1, {{"xing_m", {"张三"}, {}}}, kOneBox);
    // The whole document is converted, template included, and LoadPage is handed nothing but the
    // bytes. It has to find the encoding without help from the caller.
    std::string gbk = Utf8ToGbk(utf8);
    TXmlPage page;
    Load(page, gbk);
    EXPECT_EQ(page.GetValue("xing_m"), QStringLiteral("张三"));
    // A character GBK lacks keeps a UTF-8 document UTF-8.
    TXmlPage rare;
    Load(rare, PageDocument(1, {{"xing_m", {"王㐀"}, {}}}, kOneBox));
    EXPECT_EQ(rare.GetValue("xing_m"), QStringLiteral("王㐀"));
}

TEST(TXmlPage, BitsThatAreNoNumberAreNone) {
    TXmlPage page;
    // Unreadable button and export values count as 0 and the page still loads. The page set count
    // is treated more strictly: a muti that is not a number refuses the document, as the cases of
    // the next test show.
    Load(page, "<p><data button=\"print\" export=\"\"/><cell><![CDATA[" + std::string(kOneBox) +
                   "]]></cell></p>");
    EXPECT_EQ(page.Buttons(), 0U);
    EXPECT_EQ(page.Exports(), 0U);
    EXPECT_EQ(page.PageCount(), 0);
}

TEST(TXmlPage, RefusesWhatItCannotRead) {
    const std::string cell = "<cell><![CDATA[" + std::string(kOneBox) + "]]></cell>";
    struct Case {
        const char* what;
        std::string document;
        // Tells whether the error text must begin with the template failure prefix. It is true for
        // a missing, empty or unreadable template and false for faults in the XML or the data.
        bool templateFailure;
    };
    const std::vector<Case> cases{
        {"malformed XML", "<p><data><f n=\"a\"></data>" + cell + "</p>", false},
        {"no data", "<p>" + cell + "</p>", false},
        {"data below another element", "<p><x><data/></x>" + cell + "</p>", false},
        {"no cell", "<p><data/></p>", true},
        {"muti not a number", "<p><data muti=\"two\"/>" + cell + "</p>", false},
        {"muti negative", "<p><data muti=\"-1\"/>" + cell + "</p>", false},
        {"cell empty", "<p><data/><cell/></p>", true},
        {"cell not base64 of a template", "<p><data/><cell>bm8gdGVtcGxhdGU=</cell></p>", true},
        {"template with an unknown element",
         "<p><data/><cell><![CDATA[<template><page><circle/></page></template>]]></cell></p>",
         true},
        {"empty text", "", false},
    };
    for (const Case& c : cases) {
        // A new page for each case, so that no error text or template is left over from the case
        // before.
        TXmlPage page;
        EXPECT_FALSE(page.LoadPage(c.document)) << c.what;
        // Compared for equality, so the prefix is also refused where it does not belong: "no cell"
        // must have it, "muti negative" must not.
        EXPECT_EQ(page.ErrorText().starts_with("读取模板失败！"), c.templateFailure)
            << c.what << ": " << page.ErrorText();
    }
}

} // namespace
} // namespace osmir::pagelib
