// Packages read in passes, the person rows batch by batch: every set, the header, the
// organisations and the person count are what the whole document loaded at once gives, for
// plain and compressed files, UTF-8 and GBK-declared, and for the odd layouts a hand-made or
// foreign package may have.
#include "base/stringhelper.h"
#include "base/textcodec.h"
#include "model/commonstru.h"
#include "model/infoseterror.h"
#include "model/packagereader.h"
#include "model/psnstru.h"
#include "packagefixture.h"
#include "stream/lzmacompresswriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace osmir {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// What the tests compare, as plain values with no tie to a document or reader. A row is only its
// values in field order, so two results are equal only if the rows, their order and the order of
// their fields all agree.
struct Content {
    std::string fileType;
    std::string orgName;
    int persons = 0;
    std::map<std::string, Rows> sets; // the organisations under "B01"

    // The default compares member by member, so a member added here joins every comparison in the
    // tests.
    bool operator==(const Content&) const = default;
};

// Appends and never clears, so a set delivered in several batches ends up as one list, just as
// after a single load. It walks only the rows the set holds at the moment of the call.
void AddRows(const TCommonStru& set, Rows& rows) {
    for (int r = 0; r < set.RowCount(); ++r) {
        std::vector<std::string>& values = rows.emplace_back();
        for (const auto& value : set.GetRow(r).Values) {
            values.push_back(value.Value);
        }
    }
}

// Used for both ways of reading. The organisations are taken from the document itself, so
// ReadInPasses may call this only after LoadDocument.
Content Header(const TPsnStru& document) {
    Content content;
    content.fileType = document.GetFileType();
    content.orgName = document.GetOrgName();
    document.OrgSet()->LoadRows("");
    AddRows(*document.OrgSet(), content.sets["B01"]);
    return content;
}

// Gives the expected result: the whole document is loaded, then the rows of one set after another
// are loaded and copied out.
Content ReadWhole(const std::filesystem::path& file, PackageForm form) {
    TPsnStru document;
    document.LoadFromFile(file, form);
    Content content = Header(document);
    content.persons = static_cast<int>(document.GetPersonIds().size());
    for (int i = 0; i < document.SetCount(); ++i) {
        TCommonStru& set = document.GetSet(i);
        set.LoadRows("");
        AddRows(set, content.sets[set.SetCode()]);
    }
    return content;
}

// The order matters: LoadDocument fills the document before its header and sets are asked for, and
// the rows come last through the callback.
Content ReadInPasses(const std::filesystem::path& file, PackageForm form) {
    TPsnStru document;
    TPackageReader reader(file, form);
    reader.LoadDocument(document);
    Content content = Header(document);
    content.persons = reader.RowCount("A01");
    for (int i = 0; i < document.SetCount(); ++i) {
        // The bare index inserts an empty list. Without it a set for which no rows arrive would
        // have no key here, while ReadWhole gives it one, and the maps would differ.
        content.sets[document.GetSet(i).SetCode()];
    }
    // The first function accepts every set. The second may meet the same set again with further
    // rows, which AddRows puts behind the earlier ones.
    reader.ReadRows(
        document, [](const TCommonStru&) { return true; },
        [&](TCommonStru& set) { AddRows(set, content.sets[set.SetCode()]); });
    return content;
}

// Builds one person row; Row("P1", "甲") gives a z:row with A0000="P1" and A0101="甲". Nothing is
// escaped, so callers write entities such as &lt; themselves, and `extra` must begin with a blank
// because it follows a closing quote directly.
std::string Row(const std::string& key, const std::string& name, const std::string& extra = "") {
    return "<z:row A0000=\"" + key + "\" A0101=\"" + name + "\"" + extra + "/>";
}

// Data sections laid out as the program never writes them, each read the same both ways.
struct Layout {
    const char* what;
    std::string sections;
};

// No layout states its expected rows; ReadWhole supplies them, so a new layout needs only a label
// and its text. The keys P7, P8 and P9 sit on a foreign element, in a nested element and inside
// CDATA, places where two ways of reading could easily come to disagree.
std::vector<Layout> Layouts() {
    const std::string header = "<fl:file a:type=\"B\" a:orgname=\"省局 &amp; 厅\"/>";
    const std::string orgs =
        "<rs:Table id=\"B01\"><z:row B0111=\"001.001\" B0101=\"省局\"/></rs:Table>";
    return {
        {"as written", header + "<rs:data><rs:Table id=\"A01\">" + Row("P1", "张三") +
                           Row("P2", "李&lt;四&gt;") + "</rs:Table>" + orgs + "</rs:data>"},
        {"comments, text, instructions and CDATA between and inside rows",
         header + "<rs:data>\n <!-- a <z:row> in a comment -->\n<rs:Table id=\"A01\">\n  " +
             Row("P1", "a>b") + "text<?pi x?>" +
             "<z:row A0000=\"P2\" A0101='单引号 \"内\"'><![CDATA[<z:row A0000=\"P9\"/>]]>"
             "<child><z:row A0000=\"P8\"/></child></z:row>\n</rs:Table>" +
             orgs + "</rs:data>"},
        {"ids and names in other cases, a second table of an id, other elements",
         header + "<RS:DATA><rs:table ID=\"a01\">" + Row("P1", "甲") + "<other A0000=\"P7\"/>" +
             "<Z:ROW A0000=\"P2\" a0101=\"乙\"/></rs:table><rs:Table id=\"A01\">" +
             Row("P3", "丙") + "</rs:Table>" + orgs + "</RS:DATA>"},
        {"a table deeper in the data section, one empty, the organisations first",
         header + "<rs:data>" + orgs + "<rs:Table id=\"A02\"/><group><rs:Table id=\"A01\">" +
             Row("P1", "甲") + "</rs:Table></group><rs:Table id=\"A02\">" +
             "<z:row A0000=\"P1\" A0200=\"R1\"/></rs:Table></rs:data>"},
        {"an empty data section first, then another",
         header + "<rs:data/><rs:data><rs:Table id=\"A01\">" + Row("P1", "甲") +
             "</rs:Table></rs:data>"},
        {"no data section", header},
        {"photos with line breaks",
         header + "<rs:data><rs:Table id=\"A57\"><z:row A0000=\"P1\" A5714=\"AAEC&#13;&#10;Aw==\"/>"
                  "<z:row A0000=\"P2\" A5714=\"!!not base64\"/></rs:Table></rs:data>"},
    };
}

// Takes bytes already in their final encoding. Binary mode keeps the line breaks as they are.
void WriteFile(const std::filesystem::path& file, const std::string& bytes, PackageForm form) {
    std::ofstream out(file, std::ios::binary);
    if (form == PackageForm::Compressed) {
        TLZMACompressWriter(2).CompressStreamOrThrow(bytes, out);
    } else {
        out << bytes;
    }
}

// The parameters are the encoding the package declares and the form of the file; each test runs
// once for every pair of them.
class PackageReader : public ::testing::TestWithParam<std::tuple<const char*, PackageForm>> {
protected:
    // Every call writes the same file name, so a package replaces the one before it. A test that
    // loops must be done with one package before it asks for the next.
    std::filesystem::path Package(const std::string& sections) {
        const std::string encoding = std::get<0>(GetParam());
        std::string text = test::PackageWith(sections);
        // Replaces the first "UTF-8" in the text, 5 characters long, with the declared name. If
        // the schema fixture did not contain it, replace would throw for the position npos.
        text.replace(text.find("UTF-8"), 5, encoding);
        auto file = dir / "package";
        // The bytes must match the declaration, so the text is converted whenever the declared
        // encoding is not UTF-8.
        WriteFile(file, encoding == "UTF-8" ? text : Utf8ToGbk(text), Form());
        return file;
    }
    static PackageForm Form() { return std::get<1>(GetParam()); }

    test::TempDir dir;
};

TEST_P(PackageReader, ReadsWhatTheWholeDocumentGives) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.what);
        const auto file = Package(layout.sections);
        const Content whole = ReadWhole(file, Form());
        EXPECT_TRUE(ReadInPasses(file, Form()) == whole);
    }
}

// Uses 2500 persons and 1200 photos. Each photo holds all byte values from 0 to 255, so a zero
// byte or a line break lost on the way would show.
TEST_P(PackageReader, ReadsManyBatchesOfPhotosByteForByte) {
    std::string rows;
    std::string photo;
    for (int i = 0; i < 256; ++i) {
        photo += static_cast<char>(i);
    }
    const std::string encoded = TStringHelper::Base64Encode(photo);
    for (int i = 0; i < 2500; ++i) {
        rows += Row("P" + std::to_string(i), "人员" + std::to_string(i));
    }
    std::string photos;
    for (int i = 0; i < 1200; ++i) {
        photos += "<z:row A0000=\"P" + std::to_string(i) + "\" A5714=\"" + encoded + "\"/>";
    }
    const auto file =
        Package("<fl:file a:type=\"B\"/><rs:data><rs:Table id=\"A01\">" + rows +
                "</rs:Table><rs:Table id=\"A57\">" + photos + "</rs:Table></rs:data>");
    // Counts and one photo are checked against fixed values first, since two readings wrong in the
    // same way would still be equal to each other.
    const Content inPasses = ReadInPasses(file, Form());
    EXPECT_EQ(inPasses.persons, 2500);
    ASSERT_EQ(inPasses.sets.at("A57").size(), 1200U);
    // Index 1199 is the last photo row and 1 its second field. The value must be the decoded
    // bytes, not the base64 text.
    EXPECT_EQ(inPasses.sets.at("A57")[1199][1], photo);
    EXPECT_TRUE(inPasses == ReadWhole(file, Form()));
}

// The cases are a row never closed, a stray end tag, an element name starting with a digit, an
// unclosed element in the second table of an id, and a package whose data section is never closed.
TEST_P(PackageReader, RefusesWhatTheWholeDocumentRefuses) {
    const std::string header = "<fl:file a:type=\"B\"/>";
    for (const std::string& sections :
         {header + "<rs:data><rs:Table id=\"A01\"><z:row A0000=\"P1\"></rs:Table></rs:data>",
          header + "<rs:data><rs:Table id=\"A01\"></x><z:row A0000=\"P1\"/></rs:Table></rs:data>",
          header + "<rs:data><rs:Table id=\"A57\"><0 a=\"1\"/></rs:Table></rs:data>",
          header + "<rs:data><rs:Table id=\"A01\"/><rs:Table id=\"A01\"><x></rs:Table>"
                   "</rs:data>",
          header + "<rs:data><rs:Table id=\"A01\"><z:row A0000=\"P1\"/>"}) {
        SCOPED_TRACE(sections);
        const auto file = Package(sections);
        EXPECT_ANY_THROW(ReadWhole(file, Form()));
        TPsnStru document;
        // Construction and loading share one statement, so either may throw. ReadRows is not
        // called: the fault has to surface before any rows are handed out.
        EXPECT_ANY_THROW(TPackageReader(file, Form()).LoadDocument(document));
    }
}

// P2 occurs twice and the first row wins. A key without a match gives an empty name, and the
// lookup needs no LoadDocument before it.
TEST_P(PackageReader, FindsAPersonsNameInTheFile) {
    const auto file =
        Package("<fl:file a:type=\"B\"/><rs:data><rs:Table id=\"A01\">" + Row("P1", "张三") +
                Row("P2", "李四") + Row("P2", "重复") + "</rs:Table></rs:data>");
    const TPackageReader reader(file, Form());
    EXPECT_EQ(reader.PersonName("P2"), "李四");
    EXPECT_EQ(reader.PersonName("p2"), "") << "keys are compared exactly";
}

// Whether a pass meets every person before any row of the other sets: tables without rows, and
// tables no set reads, do not count; a table of the same id further on is never read.
TEST_P(PackageReader, TellsWhetherThePersonsComeBeforeEveryOtherRow) {
    const std::string header = "<fl:file a:type=\"B\"/><rs:data>";
    const std::string persons = "<rs:Table id=\"A01\">" + Row("P1", "张三") + "</rs:Table>";
    const std::string posts = "<rs:Table id=\"A02\"><z:row A0000=\"P1\" A0200=\"R1\"/></rs:Table>";
    const std::string unread = "<rs:Table id=\"X99\"><z:row A0000=\"P1\"/></rs:Table>";
    // Two tables that hold no row: one is an empty element, the other has a blank as its only
    // content and its id in lower case.
    const std::string noPosts = "<rs:Table id=\"A02\"/><rs:Table id=\"a02\"> </rs:Table>";
    // In the fourth case the table "a01" counts as A01, so the later persons table is passed over
    // and its place behind the posts does not matter. Posts alone give true, as there are no
    // persons for them to precede.
    const std::vector<std::pair<std::string, bool>> cases = {
        {persons + posts, true},
        {posts + persons, false},
        {unread + noPosts + persons + posts, true},
        {"<rs:Table id=\"a01\">" + Row("P1", "张三") + "</rs:Table>" + posts + persons, true},
        {posts, true},
    };
    for (const auto& [tables, first] : cases) {
        SCOPED_TRACE(tables);
        TPsnStru document;
        TPackageReader reader(Package(header + tables + "</rs:data>"), Form());
        reader.LoadDocument(document);
        EXPECT_EQ(reader.RowsComeFirst(document, "A01"), first);
    }
}

INSTANTIATE_TEST_SUITE_P(EncodingsAndForms, PackageReader,
                         ::testing::Combine(::testing::Values("UTF-8", "GBK"),
                                            ::testing::Values(PackageForm::Plain,
                                                              PackageForm::Compressed)));

} // namespace
} // namespace osmir
