// Package documents: binding the sections, the schema's fields, rows between document and
// memory, the file header, and the declared encodings.
#include "base/fileio.h"
#include "base/textcodec.h"
#include "model/infoseterror.h"
#include "model/psnstru.h"
#include "model/xmllookup.h"
#include "packagefixture.h"
#include "stream/compresserror.h"
#include "stream/lzmadecompressreader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace osmir {
namespace {

using test::LoadBytes;
using test::PackageWith;
using test::SavedBytes;

// Each test gets its own directory and its own unloaded document, because googletest builds a new
// fixture object per test. Load and Saved both pass through files in dir, so the tests see the
// bytes a real file would hold. Saved leaves its result in saved.xml.
class PsnStruTest : public ::testing::Test {
protected:
    void Load(std::string_view bytes) { LoadBytes(document, dir, bytes); }
    std::string Saved(std::string_view type = "B") { return SavedBytes(document, dir, type); }
    // Replaces the document by what it saved, as a receiver of the package would see it.
    void Reload() { Load(Saved()); }
    // Throws where FindSet returns null, so a missing set ends the test with its code in the
    // message instead of a null dereference. The reference belongs to the currently loaded
    // document: fetch it again after Load or Reload.
    TCommonStru& Set(std::string_view code) {
        TCommonStru* set = document.FindSet(code);
        if (set == nullptr) {
            throw std::runtime_error("no set " + std::string(code));
        }
        return *set;
    }
    // The values of one field over the working rows, joined by blanks.
    static std::string Column(TCommonStru& set, std::string_view fieldName) {
        // Walks the set's own cursor and leaves it at the end, so position the set again before
        // using its current row. Rows "r1" and "r3" give "r1 r3".
        std::string values;
        for (set.First(); !set.Eof(); set.Next()) {
            values += (values.empty() ? "" : " ") + set.FieldByName(fieldName).GetValue();
        }
        return values;
    }

    test::TempDir dir;
    TPsnStru document;
};

TEST_F(PsnStruTest, SchemaOnlyDocumentGetsEmptyHeaderAndDataSectionsAndSetsWithoutRows) {
    document.LoadFromFile(test::SchemaFixture(), PackageForm::Plain);

    ASSERT_EQ(document.SetCount(), 4);
    const char* codes[] = {"A01", "A02", "A06", "A57"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(document.GetSet(i).SetCode(), codes[i]);
        EXPECT_EQ(document.GetSet(i).RowCount(), 0);
    }
    EXPECT_EQ(document.GetSet(0).FieldCount(), 6);
    EXPECT_EQ(document.GetSet(2).FieldCount(), 2) << "element and attribute names in any case";
    ASSERT_NE(document.OrgSet(), nullptr);
    EXPECT_EQ(document.OrgSet()->SetCode(), "B01");
    EXPECT_EQ(document.OrgSet()->FieldCount(), 3);
    // The organisation set is kept apart from the person sets, so FindSet does not know it. Set
    // codes are also matched exactly: "a01" finds nothing, while field names are found in any
    // case.
    EXPECT_EQ(document.FindSet("B01"), nullptr);
    EXPECT_EQ(document.FindSet("a01"), nullptr);

    const pugi::xml_node root = document.SchemaSection().parent();
    // Fixes the order of the sections: the data section is the last child of the root and the
    // header stands directly before it, although the file held neither.
    EXPECT_EQ(root.last_child(), document.DataSection());
    EXPECT_EQ(document.DataSection().previous_sibling(), document.HeaderSection());
    EXPECT_STREQ(document.HeaderSection().name(), "fl:file");
    EXPECT_STREQ(document.DataSection().name(), "rs:data");
    EXPECT_FALSE(document.HeaderSection().first_attribute());
    EXPECT_FALSE(document.DataSection().first_child());

    // Saving writes the type into the header, which had no attributes until now.
    const std::string saved = Saved("B");
    EXPECT_TRUE(saved.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xml><s:Schema>"));
    EXPECT_TRUE(saved.ends_with("</s:Schema><fl:file a:type=\"B\"/><rs:data/></xml>"));
    EXPECT_EQ(saved.find('\n'), std::string::npos) << "no indentation";
}

TEST_F(PsnStruTest, TheShippedFieldDefinitionsGiveEverySetWithItsKey) {
    document.LoadFromFile(std::filesystem::path(OSMIR_TEST_DATA_DIR) / "../../data/xxvq.xml",
                          PackageForm::Plain);
    const std::vector<std::string> codes = {"A01", "A02", "A06", "A08", "A11", "A14Z3",
                                            "A29", "A31", "A37", "A57", "A60", "A61"};
    // An assertion rather than an expectation, because the loop below indexes codes by the
    // document's own count.
    ASSERT_EQ(document.SetCount(), static_cast<int>(codes.size()));
    for (int i = 0; i < document.SetCount(); ++i) {
        TCommonStru& set = document.GetSet(i);
        EXPECT_EQ(set.SetCode(), codes[static_cast<std::size_t>(i)]);
        EXPECT_NE(set.FindField("A0000"), nullptr) << set.SetCode();
        EXPECT_EQ(set.RowCount(), 0);
    }
    ASSERT_NE(document.OrgSet(), nullptr);
    EXPECT_NE(document.OrgSet()->FindField("B0111"), nullptr);
    EXPECT_EQ(Set("A57").FieldByName("A5701").GetDataType(), TDataType::atblb);
    // The root element of this file is package, not xml as in the fixture; the added sections go
    // inside whichever root the file has.
    EXPECT_TRUE(Saved().ends_with("<fl:file a:type=\"B\"/><rs:data/></package>"));
}

TEST_F(PsnStruTest, FieldPropertiesComeFromTheSchemaWithTheirDefaults) {
    document.LoadFromFile(test::SchemaFixture(), PackageForm::Plain);
    // The expected properties of each field. Empty strings and false stand where a property has no
    // value, as for A0200, which has no caption either.
    const struct {
        const char* set;
        const char* field;
        const char* caption;
        TDataType type;
        const char* codeTable;
        const char* editor;
        int maxLength;
        const char* control;
        bool keyLocked;
    } cases[] = {
        {"A01", "A0000", "人员编号", TDataType::atstr, "", "", 36, "", false},
        {"A01", "A0101", "姓名", TDataType::atstr, "", "", 20, "edtName", false},
        {"A01", "A0104", "性别", TDataType::atcod, "GB2261", "", 1, "edtSex", true},
        {"A01", "A0107", "出生日期", TDataType::atdat, "", "", 8, "", false}, // no "|"
        {"A01", "A0192", "现任职务", TDataType::atstr, "", "TfmDuty", 1, "btnDuty", true},
        {"A01", "A1701", "简历", TDataType::atstr, "", "", 4000, "reResume", false},
        {"A57", "A5714", "照片", TDataType::atblb, "", "", 2000000, "", false},
        {"A06", "a0602", "专业技术资格", TDataType::atstr, "", "", 60, "", false},
        {"A02", "A0200", "", TDataType::atstr, "", "", 36, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // The case a0602 is written in lower case, so this lookup also has to ignore case.
        const TFieldInfo& field = Set(c.set).FieldByName(c.field);
        EXPECT_EQ(field.GetCaption(), c.caption);
        EXPECT_EQ(field.GetDataType(), c.type);
        EXPECT_EQ(field.GetCodeTable(), c.codeTable);
        EXPECT_EQ(field.GetEditorClass(), c.editor);
        EXPECT_EQ(field.GetMaxLength(), c.maxLength);
        EXPECT_EQ(field.GetControlName(), c.control);
        EXPECT_EQ(field.IsKeyLocked(), c.keyLocked);
    }
    EXPECT_TRUE(Set("A01").IsSimple());
    EXPECT_FALSE(Set("A02").IsSimple());
    // The blank at the start is part of the value, while a set without an order gives an empty
    // string and not a bare "order by".
    EXPECT_EQ(Set("A02").GetOrder(), " order by A0223");
    EXPECT_EQ(Set("A01").GetOrder(), "");
    // Compares addresses: lookup by name, by control and by index must lead to the same field
    // object. Index 1 is the second field in schema order.
    EXPECT_EQ(Set("A01").FindField("a0101"), &Set("A01").GetField(1));
    EXPECT_EQ(Set("A01").FindFieldByControl("EDTNAME"), &Set("A01").GetField(1));
    EXPECT_EQ(Set("A01").FindFieldByControl("edtBirth"), nullptr);
    EXPECT_EQ(document.OrgSet()->FindFieldByControl("edtOrgName")->GetFieldName(), "B0101");
}

TEST_F(PsnStruTest, LoadsTheRowsOfOnePersonOrAllAndAcceptsThem) {
    // The row of P2 stands between the two of P1, so loading P1 has to skip a row and go on, not
    // stop at the first row of another person.
    Load(PackageWith("<rs:data><rs:Table id=\"A02\">"
                     "<z:row A0000=\"P1\" A0200=\"r1\"/><z:row A0000=\"P2\" A0200=\"r2\"/>"
                     "<z:row A0000=\"P1\" A0200=\"r3\"/></rs:Table></rs:data>"));
    TCommonStru& posts = Set("A02");
    posts.LoadRows("P1");
    EXPECT_EQ(Column(posts, "A0200"), "r1 r3");
    EXPECT_EQ(posts.CommittedRowCount(), 2);
    EXPECT_EQ(posts.GetRow(1).State, TRowState::Unchanged);
    EXPECT_TRUE(posts.GetRow(1).IsUnchanged());
    // An empty id means all persons. The rows loaded before are replaced, not added to, otherwise
    // r1 and r3 would appear twice.
    posts.LoadRows("");
    EXPECT_EQ(Column(posts, "A0200"), "r1 r2 r3");
    // An unknown person is no error. Both counts fall to 0, so nothing of the previous load is
    // left to be stored by mistake.
    posts.LoadRows("P9");
    EXPECT_EQ(posts.RowCount(), 0);
    EXPECT_EQ(posts.CommittedRowCount(), 0);
}

TEST_F(PsnStruTest, UnknownAttributesAreIgnoredAndNotWrittenBack) {
    // X9999 is not in the schema, and a0107 is spelt in lower case, so the row tests both an
    // attribute to skip and one to match without case.
    Load(PackageWith("<rs:data><rs:Table id=\"A01\"><z:row X9999=\"junk\" a0107=\"19800101\" "
                     "A0000=\"P1\" A0101=\"张三\"/></rs:Table></rs:data>"));
    TCommonStru& persons = Set("A01");
    persons.LoadRows("P1");
    ASSERT_EQ(persons.RowCount(), 1);
    EXPECT_EQ(persons.FieldByName("A0101").GetValue(), "张三");
    EXPECT_EQ(persons.FieldByName("A0107").GetValue(), "19800101");
    EXPECT_EQ(persons.FieldByName("A0104").GetValue(), "");

    // Storing builds the row anew from the schema's fields. That is why X9999 disappears, a0107
    // comes back as A0107, and the fields the row lacked are written as empty attributes.
    persons.StoreRows("P1");
    const std::string saved = Saved();
    EXPECT_EQ(saved.find("X9999"), std::string::npos);
    EXPECT_NE(saved.find("<z:row A0000=\"P1\" A0101=\"张三\" A0104=\"\" A0107=\"19800101\" "
                         "A0192=\"\" A1701=\"\"/>"),
              std::string::npos)
        << "every field in schema order, empty ones as empty attributes";
}

TEST_F(PsnStruTest, AdoptedDefinitionsDecideWhichFieldsAndSetsTheRowsFill) {
    // The package declares a field and a set of its own and the photo as plain text.
    std::string text = PackageWith(
        "<rs:data><rs:Table id=\"A01\"><z:row A0000=\"P1\" X9=\"x\" A0101=\"张三\"/></rs:Table>"
        "<rs:Table id=\"X99\"><z:row A0000=\"P1\"/></rs:Table>"
        "<rs:Table id=\"A57\"><z:row A0000=\"P1\" A5714=\"AAEC\"/></rs:Table></rs:data>");
    // A replace of length 0 inserts. X9 goes in front of A0101, so the package's field positions
    // differ from those of the adopted definitions, and values must be matched by name rather than
    // by position.
    text.replace(text.find("<s:f a:n=\"A0101\""), 0, "<s:f a:n=\"X9\" a:len=\"9\"/>");
    const std::string_view photoType = "a:type=\"atblb\"";
    // Declares the photo as text in the package, so that decoding it below can only follow from
    // the adopted type.
    text.replace(text.find(photoType), photoType.size(), "a:type=\"atstr\"");
    text.replace(text.find("</s:Schema>"), 0, "<s:Table id=\"X99\"><s:f a:n=\"A0000\"/></s:Table>");
    Load(text);
    ASSERT_NE(Set("A01").FindField("X9"), nullptr);

    TPsnStru definitions;
    definitions.LoadFromFile(test::SchemaFixture(), PackageForm::Plain);
    // Swaps the definitions but keeps the data section: the rows loaded below still come from the
    // package.
    document.AdoptSchema(definitions);
    EXPECT_EQ(document.FindSet("X99"), nullptr);
    EXPECT_EQ(Set("A01").FindField("X9"), nullptr);
    Set("A01").LoadRows("");
    EXPECT_EQ(Column(Set("A01"), "A0101"), "张三");
    Set("A57").LoadRows("");
    // "AAEC" is base64 for the bytes 0, 1 and 2. The explicit length 3 is needed because the first
    // byte is a NUL, which would end a plain literal at once.
    EXPECT_EQ(Set("A57").FieldByName("A5714").GetValue(), std::string("\0\1\2", 3));
    EXPECT_EQ(document.GetPersonIds(), std::vector<std::string>{"P1"});
}

TEST_F(PsnStruTest, StoringAPersonReplacesOnlyThatPersonsRows) {
    Load(PackageWith("<rs:data><rs:Table id=\"A02\"><z:row A0000=\"P1\" A0200=\"old\"/>"
                     "<z:row A0000=\"P2\" A0200=\"other\"/></rs:Table></rs:data>"));
    TCommonStru& posts = Set("A02");
    posts.LoadRows("P1");
    // LoadRows leaves the first row current, so this changes the row "old" itself before a second
    // one is appended.
    posts.FieldByName("A0200").SetValue("new1");
    posts.Append();
    posts.FieldByName("A0000").SetValue("P1");
    posts.FieldByName("A0200").SetValue("new2");
    posts.StoreRows("P1");
    // Stored twice on purpose: the second call must replace the rows of the first, not add another
    // pair.
    posts.StoreRows("P1");

    posts.LoadRows("");
    // The old row of P1 is removed and the new ones go to the end of the table, so the row of P2
    // now comes first.
    EXPECT_EQ(Column(posts, "A0200"), "other new1 new2");

    // The working rows now hold P2 alone. Storing them under an empty id therefore drops the rows
    // of P1 from the document as well.
    posts.LoadRows("P2");
    posts.StoreRows("");
    posts.LoadRows("");
    EXPECT_EQ(Column(posts, "A0200"), "other") << "an empty id replaces the whole table";
}

TEST_F(PsnStruTest, ASetWithoutDataTableLoadsEmptyAndStoringCreatesTheTable) {
    document.LoadFromFile(test::SchemaFixture(), PackageForm::Plain);
    TCommonStru& qualifications = Set("A06");
    // The file has no data table for A06. Loading treats that as no rows, and the table is first
    // created by StoreRows below.
    qualifications.LoadRows("");
    EXPECT_EQ(qualifications.RowCount(), 0);
    qualifications.Append();
    qualifications.FieldByName("A0000").SetValue("P1");
    qualifications.StoreRows("P1");
    Reload();
    // The set is looked up again because Reload has replaced the document's sets; the earlier
    // reference must not be used here.
    Set("A06").LoadRows("P1");
    EXPECT_EQ(Set("A06").RowCount(), 1);
    EXPECT_EQ(Set("A06").FieldByName("A0602").GetValue(), "") << "empty value reads back empty";
}

TEST_F(PsnStruTest, FieldsWhoseNamesAreNoXmlNamesAreLeftOutOfStoredRows) {
    // Seven fields, four of them with names that cannot be attribute names: one with a blank, one
    // that starts with a digit, one with a control character and an empty one. Colon, dot, hyphen,
    // underscore and Chinese characters are allowed.
    Load("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xml><s:Schema><s:Table id=\"A01\">"
         "<s:f a:n=\"A0000\"/><s:f a:n=\"A 0101\"/><s:f a:n=\"1A\"/><s:f a:n=\"A&#23;B\"/>"
         "<s:f a:n=\"\"/><s:f a:n=\"x:n.a-1\"/><s:f a:n=\"_姓名\"/></s:Table></s:Schema></xml>");
    TCommonStru& persons = Set("A01");
    // The set itself keeps all seven fields; unusable names matter when a row is written, not when
    // the schema is read.
    ASSERT_EQ(persons.FieldCount(), 7);
    persons.Append();
    for (int f = 0; f < persons.FieldCount(); ++f) {
        // Numbers the values by field index, so the saved row shows which fields were written: 0,
        // 5 and 6 remain.
        persons.GetField(f).SetValue("v" + std::to_string(f));
    }
    // The id has to equal the value just given to A0000, which is field 0 and thus "v0".
    persons.StoreRows("v0");
    const std::string saved = Saved();
    EXPECT_NE(saved.find("<z:row A0000=\"v0\" x:n.a-1=\"v5\" _姓名=\"v6\"/>"), std::string::npos)
        << saved;

    Load(saved); // the file stays readable
    Set("A01").LoadRows("v0");
    EXPECT_EQ(Set("A01").FieldByName("x:n.a-1").GetValue(), "v5");
    // The field 1A survives in the schema, where its name is an attribute value, but its value
    // "v2" was left out of the row and reads back empty.
    EXPECT_EQ(Set("A01").FieldByName("1A").GetValue(), "");
}

TEST_F(PsnStruTest, TableIdsMatchWithoutCaseWhileKeysMatchExactly) {
    // Two keys that differ in case alone, in a table whose element name, id attribute and id value
    // are all spelt in unusual case.
    Load(PackageWith("<rs:data><RS:TABLE ID=\"a02\"><Z:ROW A0000=\"abc-1\" A0200=\"lower\"/>"
                     "<z:row a0000=\"ABC-1\" A0200=\"upper\"/></RS:TABLE></rs:data>"));
    TCommonStru& posts = Set("A02");
    posts.LoadRows("ABC-1");
    EXPECT_EQ(Column(posts, "A0200"), "upper");
    posts.StoreRows("ABC-1");
    posts.LoadRows("");
    // Storing "ABC-1" must leave the row of "abc-1" in place. If keys were compared without case,
    // "lower" would be gone.
    EXPECT_EQ(Column(posts, "A0200"), "lower upper");
    // The existing element keeps its spelling RS:TABLE, so a match for the usual spelling would
    // mean that a second table had been created.
    EXPECT_EQ(Saved().find("<rs:Table"), std::string::npos) << "stored into the existing table";

    pugi::xml_document schema;
    // The table sits one level deeper, inside x, so the search must descend below the direct
    // children and compare element name and id without case.
    schema.load_string("<s:Schema><x><s:table id=\"a14z3\"><f/></s:table></x></s:Schema>");
    EXPECT_TRUE(xml::FindTableById(schema.first_child(), "s:Table", "A14Z3"));
}

TEST_F(PsnStruTest, PersonIdsAreTheKeysOfTheA01RowsInDocumentOrder) {
    Load(PackageWith("<rs:data><rs:Table id=\"A02\"><z:row A0000=\"X\"/></rs:Table>"
                     "<rs:Table id=\"A01\"><z:row A0000=\"P2\"/><z:row A0000=\"P1\"/></rs:Table>"
                     "</rs:data>"));
    // P2 stays before P1, as the ids are not sorted, and the X of the A02 row does not count as a
    // person.
    EXPECT_EQ(document.GetPersonIds(), (std::vector<std::string>{"P2", "P1"}));
}

TEST_F(PsnStruTest, HeaderAttributesAreReadAndWrittenWhateverTheirCase) {
    Load(PackageWith("<FL:FILE A:LINKPSN=\"1\"/>"));
    EXPECT_EQ(document.GetLinkPsn(), "1");
    EXPECT_EQ(document.GetOrgName(), "") << "a missing attribute reads as empty";
    document.SetLinkPsn("0");
    document.SetLinkTel("010-1234");
    document.SetB0111("001");
    document.SetOrgId("11000000");
    document.SetOrgName("某某局");
    document.SetB0194("1");
    const std::string saved = Saved("U");
    // An attribute that exists keeps its spelling and place, as A:LINKPSN shows. New ones are
    // appended in the order of the setter calls, and the type comes last because the save adds it.
    EXPECT_NE(saved.find("<FL:FILE A:LINKPSN=\"0\" a:linktel=\"010-1234\" a:b0111=\"001\" "
                         "a:orgid=\"11000000\" a:orgname=\"某某局\" a:b0194=\"1\" a:type=\"U\"/>"),
              std::string::npos);
    Load(saved);
    EXPECT_EQ(document.GetFileType(), "U");
    EXPECT_EQ(document.GetLinkPsn(), "0");
    EXPECT_EQ(document.GetLinkTel(), "010-1234");
    EXPECT_EQ(document.GetB0111(), "001");
    EXPECT_EQ(document.GetOrgId(), "11000000");
    EXPECT_EQ(document.GetOrgName(), "某某局");
    EXPECT_EQ(document.GetB0194(), "1");
}

TEST_F(PsnStruTest, ValuesKeepTheirCharactersThroughTheFile) {
    document.LoadFromFile(test::SchemaFixture(), PackageForm::Plain);
    // Markup characters, both kinds of quotes, a tab, a CR LF, a double blank and a trailing
    // blank. An XML reader turns a raw tab or line break in an attribute into a blank, so these
    // survive only if written as character references.
    const std::string text = "a<b & \"c\" '\td'\r\n  line two ";
    TCommonStru& persons = Set("A01");
    persons.Append();
    persons.FieldByName("A0000").SetValue("P1");
    persons.FieldByName("A1701").SetValue(text);
    persons.StoreRows("P1");
    Reload();
    Set("A01").LoadRows("P1");
    EXPECT_EQ(Set("A01").FieldByName("A1701").GetValue(), text);
}

// A character that XML 1.0 cannot carry, as itself or as a reference: a NUL inside a value, a
// control character in a value, and one that came in as a reference with a package read
// earlier. Each is left out and counted; the rest of the value stays, and nothing in the file
// refers to such a character.
TEST_F(PsnStruTest, CharactersXmlCannotCarryAreLeftOutOfTheFileAndCounted) {
    using namespace std::string_literals;
    Load(PackageWith("<fl:file a:linktel=\"010&#1;-1234\"/><rs:data><rs:Table id=\"A02\">"
                     "<z:row A0000=\"P0\" A0215A=\"科&#x1F;长&#12;\"/></rs:Table></rs:data>"));
    TCommonStru& persons = Set("A01");
    persons.Append();
    persons.FieldByName("A0000").SetValue("P1");
    // The s suffix keeps the text behind the NUL; a plain literal passed as a C string would end
    // there. Three characters of this value cannot be carried: the NUL, 0x01 and 0x0B.
    persons.FieldByName("A0101").SetValue("张\0三\x01\x0B"s);
    // The literal is split because a hex escape takes all hex digits that follow, and the e of
    // "end" is one. The three bytes encode U+FFFE, the fourth character to be dropped; tab, CR and
    // LF are allowed.
    persons.FieldByName("A1701").SetValue("tab\tline\r\n\xEF\xBF\xBE"
                                          "end");
    persons.PostRow();
    EXPECT_EQ(persons.StoreRows("P1"), 4u);
    // Counts what this save drops: one character in the header and two in the row of P0. The four
    // from P1 were removed by StoreRows and are not counted again.
    const std::size_t dropped = document.SaveToFile(dir / "saved.xml", "B", PackageForm::Plain);
    EXPECT_EQ(dropped, 3u) << "the header's and the earlier package's";

    const std::string saved = test::ReadBytes(dir / "saved.xml");
    // Looks for the characters both as raw bytes and as references, in decimal, zero-padded and
    // hexadecimal form.
    for (const char* refused : {"&#1;", "&#01;", "&#0;", "&#00;", "&#11;", "&#12;", "&#31;",
                                "&#x1F;", "\x01", "\x0B", "\x0C", "\x1F", "\xEF\xBF\xBE"}) {
        EXPECT_EQ(saved.find(refused), std::string::npos) << refused;
    }
    // Searched as a single character, because as a C string it would be empty and so be found at
    // once.
    EXPECT_EQ(saved.find('\0'), std::string::npos);
    Load(saved);
    Set("A01").LoadRows("P1");
    EXPECT_EQ(Set("A01").FieldByName("A0101").GetValue(), "张三");
    EXPECT_EQ(Set("A01").FieldByName("A1701").GetValue(), "tab\tline\r\nend");
    Set("A02").LoadRows("P0");
    EXPECT_EQ(Set("A02").FieldByName("A0215A").GetValue(), "科长");
    EXPECT_EQ(document.GetLinkTel(), "010-1234");
}

TEST_F(PsnStruTest, PhotoBytesRoundTripThroughBase64WithLineBreaks) {
    document.LoadFromFile(test::SchemaFixture(), PackageForm::Plain);
    std::string photo;
    for (int i = 0; i < 20 * 1024; ++i) {
        // Since 7919 is odd, each block of 256 bytes holds every byte value once, and i / 256
        // shifts the pattern from block to block. For i = 1 the byte is 7919 & 0xFF = 239.
        photo += static_cast<char>((i * 7919 + i / 256) & 0xFF);
    }
    // Ends in bytes that text handling tends to change or cut off. The length 4 is given because
    // the first of them is a NUL.
    photo += std::string("\0\r\n\xFF", 4);
    TCommonStru& photos = Set("A57");
    photos.Append();
    photos.FieldByName("A0000").SetValue("P1");
    photos.FieldByName("A5714").SetValue(photo);
    photos.StoreRows("P1");
    const std::string saved = Saved();
    // The 7 skips A5714=" itself, so start is the first base64 character.
    const std::size_t start = saved.find("A5714=\"") + 7;
    // The line break takes ten characters in the file, as two references; raw line breaks in an
    // attribute would be read back as blanks.
    EXPECT_EQ(saved.substr(start + 76, 10), "&#13;&#10;") << "CR LF after 76 characters";
    Load(saved);
    Set("A57").LoadRows("P1");
    EXPECT_EQ(Set("A57").FieldByName("A5714").GetValue(), photo);

    // Five characters are no whole number of base64 groups of four, so this value cannot be
    // decoded.
    Load(PackageWith("<rs:data><rs:Table id=\"A57\"><z:row A0000=\"P1\" A5714=\"abcde\"/>"
                     "</rs:Table></rs:data>"));
    Set("A57").LoadRows("P1");
    EXPECT_EQ(Set("A57").FieldByName("A5714").GetValue(), "abcde") << "undecodable text kept";
}

TEST_F(PsnStruTest, AFailedLoadThrowsAndKeepsTheDocument) {
    document.LoadFromFile(test::SchemaFixture(), PackageForm::Plain);
    EXPECT_THROW(Load("<xml><s:Schema></xml>"), EInfoSetError);
    EXPECT_THROW(document.LoadFromFile(dir / "missing.xml", PackageForm::Plain), EFileError);
    // The length 12 keeps the NULs in the data; without it the string would end after its first
    // byte.
    test::WriteBytes(dir / "corrupt.vqdb", std::string("\x5D\0\0\x20\0garbage", 12));
    EXPECT_THROW(document.LoadFromFile(dir / "corrupt.vqdb", PackageForm::Compressed),
                 ECompressDataError);
    // The sets and fields are still those of the fixture after three failures of different kinds:
    // malformed XML, a missing file and a damaged compressed stream.
    EXPECT_EQ(document.SetCount(), 4);
    EXPECT_EQ(Set("A01").FieldCount(), 6);
}

TEST_F(PsnStruTest, ADocumentNeverLoadedHasNoSetsAndCannotBeWritten) {
    EXPECT_EQ(document.SetCount(), 0);
    EXPECT_EQ(document.OrgSet(), nullptr);
    // Getters answer with empty values on an unloaded document, while a setter throws, so a value
    // cannot be lost unnoticed.
    EXPECT_EQ(document.GetLinkPsn(), "");
    EXPECT_TRUE(document.GetPersonIds().empty());
    EXPECT_THROW(document.SetLinkPsn("1"), EInfoSetError);
}

TEST_F(PsnStruTest, CompressedPackagesHoldTheWholeTextAsOneStream) {
    std::string schema = PackageWith("");
    // Only the declaration changes here; the next line converts the text itself, so that name and
    // bytes agree.
    schema.replace(schema.find("UTF-8"), 5, "GBK");
    Load(Utf8ToGbk(schema));
    TCommonStru& persons = Set("A01");
    persons.Append();
    persons.FieldByName("A0000").SetValue("P1");
    persons.FieldByName("A0101").SetValue("张三");
    persons.StoreRows("P1");
    document.SaveToFile(dir / "package.vqdb", "B", PackageForm::Compressed);
    const std::string plain = Saved("B");

    std::ifstream packed(dir / "package.vqdb", std::ios::binary);
    std::string text;
    // Unpacked without the document class, so the check does not depend on LoadFromFile undoing
    // what SaveToFile did.
    ASSERT_TRUE(TLZMADeCompressReader().DecompressStream(packed, text));
    EXPECT_EQ(text, plain) << "the text as a plain save writes it";

    TPsnStru received;
    received.LoadFromFile(dir / "package.vqdb", PackageForm::Compressed);
    received.FindSet("A01")->LoadRows("P1");
    EXPECT_EQ(received.FindSet("A01")->FieldByName("A0101").GetValue(), "张三");
    EXPECT_EQ(received.GetFileType(), "B");

    // StoreRows accepts the character; the conversion at save time is what fails. The target is
    // the package written above, which must still load afterwards.
    persons.FieldByName("A0101").SetValue("\xF0\x9F\x98\x80"); // an emoji: not in GBK
    persons.StoreRows("P1");
    EXPECT_THROW(document.SaveToFile(dir / "package.vqdb", "B", PackageForm::Compressed),
                 ETextConversionError);
    received.LoadFromFile(dir / "package.vqdb", PackageForm::Compressed);
    EXPECT_EQ(received.GetPersonIds(), std::vector<std::string>{"P1"}) << "the old file stays";
}

TEST_F(PsnStruTest, StreamsCarryWhatFilesCarry) {
    document.LoadFromFile(test::SchemaFixture(), PackageForm::Plain);
    TCommonStru& persons = Set("A01");
    persons.Append();
    persons.FieldByName("A0000").SetValue("P1");
    persons.FieldByName("A0101").SetValue("张三");
    persons.StoreRows("P1");
    for (const PackageForm form : {PackageForm::Plain, PackageForm::Compressed}) {
        SCOPED_TRACE(form == PackageForm::Compressed ? "compressed" : "plain");
        document.SaveToFile(dir / "package", "B", form);
        // With ios::ate writing starts behind "kept"; without it the output would overwrite that
        // text. The comparison thus shows that the stream's earlier content is left alone.
        std::ostringstream out("kept", std::ios::ate);
        document.SaveToStream(out, "B", form);
        EXPECT_EQ(out.str(), "kept" + test::ReadBytes(dir / "package")) << "appended";

        std::istringstream in(test::ReadBytes(dir / "package"));
        // A new document per form, so the second pass cannot succeed on rows left from the first.
        TPsnStru loaded;
        loaded.LoadFromStream(in, form);
        loaded.FindSet("A01")->LoadRows("P1");
        EXPECT_EQ(loaded.FindSet("A01")->FieldByName("A0101").GetValue(), "张三");
        EXPECT_EQ(loaded.GetFileType(), "B");
    }
    std::istringstream broken("<xml><s:Schema></xml>");
    EXPECT_THROW(document.LoadFromStream(broken, PackageForm::Plain), EInfoSetError);
    EXPECT_EQ(document.SetCount(), 4);
}

// The declaration is read as ASCII before the encoding is known. A document in an encoding in
// which markup is not ASCII would load, but what it saved could never be read back.
TEST_F(PsnStruTest, ADocumentDeclaredInAnEncodingWithoutAsciiMarkupIsRefused) {
    std::string schema = PackageWith("");
    schema.replace(schema.find("UTF-8"), 5, "UTF-7");
    std::string ascii;
    for (const char c : schema) {
        // Each byte outside ASCII becomes an x, so a three-byte character turns into "xxx". The
        // content is then plain ASCII, and the refusal can only come from the declared name. The
        // cast is needed because char may be signed.
        ascii += static_cast<unsigned char>(c) < 0x80 ? c : 'x';
    }
    EXPECT_THROW(Load(ascii), ETextConversionError);
}

// "encoding" is the one spelling of the declaration's pseudo-attribute, for the loader and the
// saver alike: another spelling names nothing, and the document stays UTF-8.
TEST_F(PsnStruTest, AnEncodingSpeltOtherwiseIsNoDeclaredEncoding) {
    std::string schema = PackageWith("");
    // Replaces the 16 characters of the whole pseudo-attribute. The bytes stay UTF-8, so a loader
    // that obeyed this GBK would garble the Chinese caption checked at the end.
    schema.replace(schema.find("encoding=\"UTF-8\""), 16, "enCoding=\"GBK\"");
    Load(schema);
    TCommonStru& persons = Set("A01");
    persons.Append();
    persons.FieldByName("A0000").SetValue("P1");
    persons.FieldByName("A0101").SetValue("张三");
    persons.StoreRows("P1");
    Reload();
    Set("A01").LoadRows("P1");
    EXPECT_EQ(Set("A01").FieldByName("A0101").GetValue(), "张三");
    EXPECT_EQ(Set("A01").FieldByName("A0101").GetCaption(), "姓名");
}

// Documents declared in a Chinese encoding are read through UTF-8 and written back in their
// encoding; a character the encoding lacks stops the save instead of becoming "?".
TEST_F(PsnStruTest, DeclaredEncodingsAreReadAndWrittenBack) {
    const std::string rare = "\xF0\xA0\x80\x80"; // U+20000, outside GBK and GB2312
    // holdsRare says whether the encoding has the rare character, and so whether the second save
    // below succeeds or throws.
    const struct {
        const char* encoding;
        bool holdsRare;
    } cases[] = {{"GBK", false}, {"gb2312", false}, {"GB18030", true}, {"UTF-8", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        std::string schema = PackageWith("");
        schema.replace(schema.find("UTF-8"), 5, c.encoding);
        Load(Utf8ToEncoding(schema, c.encoding));
        EXPECT_EQ(Set("A01").FieldByName("A0101").GetCaption(), "姓名");

        TCommonStru& persons = Set("A01");
        persons.Append();
        persons.FieldByName("A0000").SetValue("P1");
        persons.FieldByName("A0101").SetValue("张三");
        persons.StoreRows("P1");
        const std::string saved = Saved();
        EXPECT_NE(saved.find(std::string("encoding=\"") + c.encoding + "\""), std::string::npos);
        // Searches for the name in the bytes of the declared encoding, which shows that the text
        // was converted and not just labelled.
        EXPECT_NE(saved.find("A0101=\"" + Utf8ToEncoding("张三", c.encoding) + "\""),
                  std::string::npos);
        // The first table with the id A01 is also the last table of all, so storing created it
        // once and put no other behind it.
        EXPECT_EQ(EncodingToUtf8(saved, c.encoding).find("<rs:Table id=\"A01\">"),
                  EncodingToUtf8(saved, c.encoding).rfind("<rs:Table"));

        // The reference is still valid, as saving does not replace the sets, and the row appended
        // above is still current.
        persons.FieldByName("A0101").SetValue("张" + rare);
        persons.StoreRows("P1");
        if (c.holdsRare) {
            Reload();
            Set("A01").LoadRows("P1");
            EXPECT_EQ(Set("A01").FieldByName("A0101").GetValue(), "张" + rare);
        } else {
            EXPECT_THROW(Saved(), ETextConversionError);
            // Saved writes to the same name each time, so the file must still hold the bytes of
            // the successful save before the failed one.
            EXPECT_EQ(test::ReadBytes(dir / "saved.xml"), saved) << "the old file stays";
        }
        TCommonStru& current = Set("A01"); // the sets are new after a reload
        current.LoadRows("P1");
        // 0xC4 opens a two-byte sequence, but 0xD0 cannot continue one. The save must refuse this
        // under UTF-8 too, where no conversion to another encoding would reveal it.
        current.FieldByName("A0101").SetValue("\xC4\xD0"); // bytes that are no UTF-8 text
        current.StoreRows("P1");
        EXPECT_THROW(Saved(), ETextConversionError);
    }
}

} // namespace
} // namespace osmir
