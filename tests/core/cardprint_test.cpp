// The printed forms' page documents: every value rule of the form fields, one person loaded or a
// list of persons with one page set each, the shipped templates naming every field, and a
// template that lacks one.
#include "base/apppaths.h"
#include "base/clock.h"
#include "base/fileio.h"
#include "base/processwide.h"
#include "base/stringhelper.h"
#include "model/opencodestru.h"
#include "print/cardprint.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace osmir {
namespace {

using print::TCardForm;
using print::TCardPrint;
using test::InsertRow;
using test::TRowValues;

// The input of AddFamily. The work unit is free text and may also carry a note that the member has
// died, which decides whether an age is printed.
struct FamilyMember {
    std::string relation; // code of GB4761
    std::string name;
    std::string birth;
    std::string workUnit;
};

// The values of one field, one per page set, in the order of the `d` children, with their line
// ends as written.
std::vector<std::string> Entries(const std::string& xml, std::string_view field) {
    pugi::xml_document document;
    // By default pugixml turns \r\n into \n while parsing. Switching that off lets the tests see
    // the \r\n between education and degree. A document that fails to parse is reported, and the
    // function goes on to return an empty list.
    EXPECT_TRUE(document.load_string(xml.c_str(), pugi::parse_default & ~pugi::parse_eol));
    std::vector<std::string> entries;
    for (const pugi::xml_node f : document.document_element().child("data").children("f")) {
        // The result tells two situations apart: a field that is absent or has no `d` child gives
        // an empty list, while a `d` child without text gives one empty string.
        if (field == f.attribute("n").value()) {
            for (const pugi::xml_node d : f.children("d")) {
                entries.emplace_back(d.text().get());
            }
        }
    }
    return entries;
}

std::string Count(const std::string& xml) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str()));
    // pugixml returns an empty string for a missing node or attribute, so a document without the
    // number of page sets compares unequal instead of crashing.
    return document.document_element().child("data").attribute("muti").value();
}

class CardPrintTest : public ::testing::Test {
protected:
    // The ages expected below count to June 2010. The fixed day is static state of Clock, so
    // TearDown has to release it or later tests in the same process would inherit it.
    void SetUp() override { Clock::SetFixedToday(CivilDate{2010, 6, 15}); }
    void TearDown() override { Clock::SetFixedToday(std::nullopt); }

    void AddPerson(const std::string& id, TRowValues values) {
        values.emplace_back("A0000", id);
        InsertRow(db.Database(), "A01", values);
    }

    // The position in the list becomes both the sort number, counted from 1, and part of the row
    // key, so the second member of P1 is P1-F2. The form's rows are counted from 0: that member
    // appears in the fields ending in 1.
    void AddFamily(const std::string& id, const std::vector<FamilyMember>& members) {
        int sort = 0;
        for (const FamilyMember& member : members) {
            ++sort;
            InsertRow(db.Database(), "A60",
                      {{"A6000", id + "-F" + std::to_string(sort)},
                       {"A0000", id},
                       {"A6001", member.relation},
                       {"A6003", member.name},
                       {"A6005", member.birth},
                       {"A6007", "01"},
                       {"A6009", member.workUnit},
                       {"SORTID", std::to_string(sort)}});
        }
    }

    // The document the loaded person's form hands over.
    std::string PrintLoaded(const std::string& id, TCardForm form = TCardForm::Appointment) {
        // The module holds one loaded person, and printing without a list takes that one. The
        // expectation of exactly one document means that a test printing again must clear `shown`
        // first.
        EXPECT_TRUE(db.Module().LoadPerson(id));
        printer.Print(form);
        EXPECT_EQ(shown.size(), 1U);
        // A failed expectation does not stop the function, so back() needs the guard against an
        // empty vector.
        return shown.empty() ? std::string() : shown.back();
    }

    // The persons are named by id and need not be loaded by the caller. The default form differs
    // from that of PrintLoaded, which matters for fields that depend on the form, such as
    // xian_rzw.
    std::string PrintList(const std::vector<std::string>& ids,
                          TCardForm form = TCardForm::Registration) {
        printer.Print(form, ids);
        EXPECT_EQ(shown.size(), 1U);
        return shown.empty() ? std::string() : shown.back();
    }

    // Members are made in this order and destroyed in reverse. The code tables come first so that
    // they are there for the database module and the printer. The printer takes the module and its
    // callback writes to `shown`, so both must stay above it.
    ProcessWide<TOpenCodeStru> codeTables{AppPaths(test::BuiltProgramDir()).CodeTableFile()};
    test::ScratchDatabase db;
    std::vector<std::string> shown;
    TCardPrint printer{AppPaths(test::BuiltProgramDir()), db.Module(),
                       [this](const std::string& xml) { shown.push_back(xml); }};
};

TEST_F(CardPrintTest, BaseFieldsShowCaptionsDatesAndTheAgeAtTheCurrentMonth) {
    AddPerson("P1", {{"A0101", "王小明"},
                     {"A0104", "1"},
                     {"A0107", "198003"},
                     {"A0117", "01"},
                     {"A0111A", "浙江杭州"},
                     {"A0134", "20010715"},
                     {"A0141A", "01"},
                     {"A0184", "110101198003150012"},
                     {"A0149", "科员"},
                     {"JL", "2001.07--        某局科员"}});
    const std::string xml = PrintLoaded("P1");
    using Expected = std::pair<std::string_view, std::string>;
    // Codes become captions, so "1" prints as 男, and dates are cut to year and month, so 20010715
    // prints as 2001.07. A field without data, such as the photo, still gets one empty entry.
    for (const auto& [field, value] :
         {Expected{"xing_m", "王小明"}, Expected{"xing_b", "男"}, Expected{"chu_sny", "1980.03"},
          Expected{"sui", "(30岁)"}, Expected{"min_z", "汉族"}, Expected{"ji_g", "浙江杭州"},
          Expected{"can_jgzsj", "2001.07"}, Expected{"zz_mm", "中共党员"},
          Expected{"zw_cc", "科员"}, Expected{"sfzh", "110101198003150012"},
          Expected{"P1_JianL", "2001.07--        某局科员"}, Expected{"cheng_bdw", ""},
          Expected{"P1_Photo", ""}}) {
        EXPECT_EQ(Entries(xml, field), std::vector<std::string>{value}) << field;
    }
    EXPECT_EQ(Count(xml), "1");
}

TEST_F(CardPrintTest, AgeIsCountedInWholeYearsToTheCurrentMonth) {
    struct Case {
        const char* birth;
        const char* age;
    };
    // Only year and month count. Born in March or June 1980 gives 2010 - 1980 = 30; July has not
    // been reached in June, which gives 29. Without a birth date the brackets and the unit remain
    // with no number between them.
    for (const Case c : {Case{"198003", "(30岁)"}, Case{"19800615", "(30岁)"},
                         Case{"198007", "(29岁)"}, Case{"", "(岁)"}}) {
        shown.clear();
        // The birth date is part of the id, so each round adds a new person instead of a second
        // row for the same one.
        AddPerson(std::string("P") + c.birth, {{"A0101", "甲"}, {"A0107", c.birth}});
        EXPECT_EQ(Entries(PrintLoaded(std::string("P") + c.birth), "sui"),
                  std::vector<std::string>{c.age})
            << c.birth;
    }
}

TEST(CardValueRules, YearMonthKeepsShortTextsAndCutsLongerOnes) {
    struct Case {
        std::string_view date;
        std::string text;
    };
    // Six and eight digits give the first four, a dot and the next two. Five or fewer characters
    // come back unchanged, so an incomplete date is printed as it was entered.
    for (const Case& c : {Case{"19800315", "1980.03"}, Case{"198003", "1980.03"},
                          Case{"19803", "19803"}, Case{"", ""}, Case{"1980", "1980"}}) {
        EXPECT_EQ(print::YearMonthText(c.date), c.text) << c.date;
    }
}

TEST(CardValueRules, EducationPairGivesOneOrBothOnTwoLines) {
    struct Case {
        std::string_view education;
        std::string_view degree;
        std::string text;
    };
    // The line break appears only when both texts are present and differ. Equal texts print once,
    // and a lone text has no break before or after it.
    for (const Case& c :
         {Case{"大学", "学士", "大学\r\n学士"}, Case{"大学", "", "大学"}, Case{"", "学士", "学士"},
          Case{"大学", "大学", "大学"}, Case{"", "", ""}}) {
        EXPECT_EQ(print::EducationPair(c.education, c.degree), c.text)
            << c.education << "/" << c.degree;
    }
}

TEST_F(CardPrintTest, EducationPairsComeFromTheSummaryFields) {
    AddPerson("P1", {{"A0101", "甲"},
                     {"QRZXL", "大学"},
                     {"QRZXW", "学士"},
                     {"ZZXL", "研究生"},
                     {"QRZXLXX", "某大学法学院"},
                     {"QRZXWXX", "某大学法学院"},
                     {"ZZXWXX", "某党校"}});
    // The same pair rule serves education and school. The full-time school is named identically
    // for both parts and so prints once; the in-service pairs have one part filled each and print
    // just that.
    const std::string xml = PrintLoaded("P1");
    EXPECT_EQ(Entries(xml, "quan_rzjy"), std::vector<std::string>{"大学\r\n学士"});
    EXPECT_EQ(Entries(xml, "zai_zjy"), std::vector<std::string>{"研究生"});
    EXPECT_EQ(Entries(xml, "quan_byyx"), std::vector<std::string>{"某大学法学院"});
    EXPECT_EQ(Entries(xml, "zai_byyx"), std::vector<std::string>{"某党校"});
}

TEST_F(CardPrintTest, DeceasedMarkersEmptyAFamilyMembersAge) {
    for (const char* marker : {"已去世", "已故", "病故", "死亡", "逝世"}) {
        shown.clear();
        const std::string id = std::string("P") + marker;
        AddPerson(id, {{"A0101", "甲"}});
        // The marker is found inside a longer work unit text, not only as the whole of it. The
        // father's age is emptied while his relation stays, and the mother without a marker keeps
        // 2010 - 1952 = 58.
        AddFamily(id, {{"51", "甲父", "195001", std::string("原某厂工人（") + marker + "）"},
                       {"52", "甲母", "195201", "退休"}});
        const std::string xml = PrintLoaded(id);
        EXPECT_EQ(Entries(xml, "nian_l0"), std::vector<std::string>{""}) << marker;
        EXPECT_EQ(Entries(xml, "cheng_w0"), std::vector<std::string>{"父亲"}) << marker;
        EXPECT_EQ(Entries(xml, "nian_l1"), std::vector<std::string>{"58"}) << marker;
    }
}

TEST_F(CardPrintTest, FamilyRowsBeyondThePersonsMembersStayEmptyAlsoAfterASeven) {
    std::vector<FamilyMember> seven;
    seven.reserve(8);
    // The form has seven rows for family members, and the eighth is there to show that it is
    // dropped.
    for (int i = 0; i < 8; ++i) { // an eighth member is not printed
        seven.push_back({"23", "子" + std::to_string(i), "199001", "学生"});
    }
    AddPerson("Seven", {{"A0101", "七人"}});
    AddFamily("Seven", seven);
    AddPerson("Three", {{"A0101", "三人"}});
    AddFamily("Three", {seven.begin(), seven.begin() + 3});

    const std::string single = PrintLoaded("Three");
    shown.clear();
    // The person with seven members goes first on purpose. If values of one person were carried
    // over to the next, rows 3 to 6 of the second page set would show the first person's family.
    const std::string list = PrintList({"Seven", "Three"});
    for (int row = 0; row < 7; ++row) {
        const std::string field = "xing_m" + std::to_string(row);
        const std::string member = "子" + std::to_string(row);
        const std::string ofThree = row < 3 ? member : std::string();
        EXPECT_EQ(Entries(single, field), std::vector<std::string>{ofThree}) << field;
        EXPECT_EQ(Entries(list, field), (std::vector<std::string>{member, ofThree})) << field;
        // Everyone here is born in January 1990 and so is 20. A row without a member must have an
        // empty age too, yet it still needs its entry, or later page sets would slip into the
        // wrong place.
        EXPECT_EQ(Entries(list, "nian_l" + std::to_string(row)),
                  (std::vector<std::string>{"20", row < 3 ? "20" : ""}))
            << row;
    }
    // An empty list, not an empty string, is expected: the form has no field for an eighth row.
    EXPECT_TRUE(Entries(list, "xing_m7").empty());
}

TEST_F(CardPrintTest, AListGivesEveryPersonsEntriesInListOrder) {
    AddPerson("A", {{"A0101", "甲"}, {"A0184", "1"}});
    AddPerson("B", {{"A0101", "乙"}, {"A0184", "2"}});
    // The list runs against the order in which the rows were inserted, so a result sorted by id or
    // by row would fail.
    const std::string xml = PrintList({"B", "A"});
    EXPECT_EQ(Count(xml), "2");
    EXPECT_EQ(Entries(xml, "xing_m"), (std::vector<std::string>{"乙", "甲"}));
    EXPECT_EQ(Entries(xml, "sfzh"), (std::vector<std::string>{"2", "1"}));
}

TEST_F(CardPrintTest, PhotoIsTheFirstPhotoRowInBase64) {
    AddPerson("P1", {{"A0101", "甲"}});
    // The bytes include a zero, added as a character because a string literal would end there. It
    // shows that the photo is read by its length and not as a text ending at zero.
    const std::string photo = std::string("\xFF\xD8\xFF\xE0 photo") + '\0' + "bytes";
    db.Database().SetTextParam(":A0000", "P1");
    // The photo goes in as a raw parameter, unlike the id, since its bytes are not valid text.
    db.Database().SetRawParam(":A5701", photo);
    db.Database().Execute("insert into A57 (A0000, A5701) values (:A0000, :A5701)");
    const std::vector<std::string> entries = Entries(PrintLoaded("P1"), "P1_Photo");
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(TStringHelper::Base64Decode(entries.front()), photo);
}

TEST_F(CardPrintTest, AppointmentFormPrintsTheFullPostTheRegistrationFormTheShortOne) {
    AddPerson("P1", {{"A0101", "甲"}, {"A0192", "某局科长"}, {"A0192A", "某市某局办公室科长"}});
    EXPECT_EQ(Entries(PrintLoaded("P1", TCardForm::Appointment), "xian_rzw"),
              std::vector<std::string>{"某市某局办公室科长"});
    // The switch follows the form printed last: true after the appointment form, false after the
    // registration form. The same printer handles both, so a value left from the first print would
    // show here.
    EXPECT_TRUE(printer.UseFullPost());
    shown.clear();
    EXPECT_EQ(Entries(PrintLoaded("P1", TCardForm::Registration), "xian_rzw"),
              std::vector<std::string>{"某局科长"});
    EXPECT_FALSE(printer.UseFullPost());
}

TEST_F(CardPrintTest, ShippedTemplatesNameEveryFieldOnce) {
    AddPerson("P1", {{"A0101", "甲"}});
    ASSERT_TRUE(db.Module().LoadPerson("P1"));
    // The values of the loaded person serve as the list of field names, so a new field in the code
    // makes this test fail until both templates have it.
    const print::TCardValues values = printer.PersonValues();
    ASSERT_FALSE(values.empty());
    for (const TCardForm form : {TCardForm::Registration, TCardForm::Appointment}) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(
            print::CardTemplateFile(AppPaths(test::BuiltProgramDir()), form).c_str()));
        const pugi::xml_node data = document.document_element().child("data");
        for (const auto& entry : values) {
            const std::string& field = entry.first;
            const auto named = [&field](const pugi::xml_node f) {
                return field == f.attribute("n").value();
            };
            const auto fields = data.children("f");
            // The count must be exactly one: none would leave the value no place to go, and two
            // would leave it unclear which one takes it.
            EXPECT_EQ(std::count_if(fields.begin(), fields.end(), named), 1) << field;
        }
        // The first child of `cell` must have been read as a CDATA section, so a template whose
        // content was rewritten as escaped text fails here.
        EXPECT_TRUE(document.document_element().child("cell").first_child().type() ==
                    pugi::node_cdata);
    }
}

// A template without the field "sfzh": the person it cannot take gets no entry at all, and
// printing that person alone shows nothing.
TEST_F(CardPrintTest, TemplateLackingAFieldWritesNothingForThePerson) {
    test::TempDir home;
    const AppPaths paths(home.Dir());
    std::filesystem::create_directories(paths.TableDir());
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(
        print::CardTemplateFile(AppPaths(test::BuiltProgramDir()), TCardForm::Appointment)
            .c_str()));
    pugi::xml_node data = document.document_element().child("data");
    // The shipped template is changed in memory and saved under the temporary folder, so the
    // program folder keeps its own file.
    data.remove_child(data.find_child_by_attribute("f", "n", "sfzh"));
    ASSERT_TRUE(document.save_file(print::CardTemplateFile(paths, TCardForm::Appointment).c_str()));

    AddPerson("P1", {{"A0101", "甲"}});
    TCardPrint lacking(paths, db.Module(),
                       [this](const std::string& xml) { shown.push_back(xml); });
    ASSERT_TRUE(db.Module().LoadPerson("P1"));
    lacking.PrintAppointmentForm();
    EXPECT_TRUE(shown.empty());
    lacking.PrintAppointmentForm(std::vector<std::string>{"P1"});
    ASSERT_EQ(shown.size(), 1U);
    // The template still has xing_m, so its missing entry shows that the person's other values
    // were held back as well. Writing them would shift the page sets of the fields against each
    // other.
    EXPECT_TRUE(Entries(shown.back(), "xing_m").empty());
}

TEST_F(CardPrintTest, MissingTemplateReachesTheCaller) {
    test::TempDir home;
    TCardPrint homeless(AppPaths(home.Dir()), db.Module(),
                        [this](const std::string& xml) { shown.push_back(xml); });
    // The folder is empty, so there is no template to load. The error has to leave the print call
    // as an exception, and the callback must not have been called.
    EXPECT_THROW(homeless.PrintRegistrationForm(), print::ECardPrintError);
    EXPECT_TRUE(shown.empty());
}

} // namespace
} // namespace osmir
