// The editor's record: a new organisation under a parent, the first one of an empty database,
// a save of each type (which fields it takes from the edits, which it empties), a save that
// fails, and the check whether the edits differ from the record.
#include "org/orgrecord.h"

#include "org/orgvalidation.h"
#include "orgeditorfixture.h"

#include <gtest/gtest.h>

#include <map>

namespace osmir::org {
namespace {

using OrgRecord = test::OrgEditorTest;

// Follows one organisation record from its preparation to its storage. PrepareNewOrganisation or
// PrepareFirstOrganisation fills the editor's set without storing anything, and SaveOrganisation
// then combines that record with the edit texts and the chosen type and writes it to B01. The set
// is shared state: Orgs() is the organisation set of the working document, and both LoadOrgSet and
// the preparation replace its rows. IsModified compares the same set with the type and texts on
// screen. The tree has a child with the code "00Z" so that the next code needs a carry.
const test::OrgRows kTree = {{"001.001", "", "省局", "R1", "1"},
                             {"001.001.001", "001.001", "办公室", "", "2"},
                             {"001.001.00Z", "001.001", "财务处", "U2", "1"}};

TEST_F(OrgRecord, ANewOrganisationTakesTheNextCodeAndSortNumberAndOneLeadingPost) {
    AddOrgs(kTree);
    // Gives the tree a known highest sort number, from which the new organisation's 8 follows.
    Database().Execute("update B01 set SORTID = '7' where B0111 = '001.001.00Z'");
    Orgs().Append(); // whatever the set held goes
    ASSERT_EQ(PrepareNewOrganisation(Module(), Orgs(), {"001.001", "1"}), OrgType::LegalPersonUnit);
    ASSERT_EQ(Orgs().RowCount(), 1);
    // The set must stand on the new row, because FieldByName reads the current one.
    ASSERT_FALSE(Orgs().Eof());
    // Segments count through the digits and then the capital letters. After "00Z" the last place
    // returns to 0 and the middle one goes up, which gives "010".
    EXPECT_EQ(Orgs().FieldByName("B0111").GetValue(), "001.001.010");
    EXPECT_EQ(Orgs().FieldByName("B0121").GetValue(), "001.001");
    EXPECT_EQ(Orgs().FieldByName("SORTID").GetValue(), "8");
    EXPECT_EQ(Orgs().FieldByName("B0194").GetValue(), "1");
    EXPECT_EQ(Orgs().FieldByName("B0183").GetValue(), "1");
    // Only B0183 is preset, with one post; the other counts stay empty, not "0".
    for (const std::string_view field : kCountFields) {
        if (field != "B0183") {
            EXPECT_EQ(Orgs().FieldByName(field).GetValue(), "") << field;
        }
    }
    EXPECT_EQ(test::CountRows(Database(), "B01"), 3) << "nothing is stored before a save";

    // The second preparation uses the same set and replaces the row of the first. "001.001.001"
    // has no children yet, so the new code ends in the first segment, "001", and an internal body
    // as parent makes the new organisation an internal body too.
    EXPECT_EQ(PrepareNewOrganisation(Module(), Orgs(), {"001.001.001", "2"}),
              OrgType::InternalBody);
    EXPECT_EQ(Orgs().FieldByName("B0111").GetValue(), "001.001.001.001");
    EXPECT_EQ(Orgs().FieldByName("B0194").GetValue(), "2");
    EXPECT_EQ(PrepareNewOrganisation(Module(), Orgs(), {"001.001.00Z", "3"}),
              OrgType::LegalPersonUnit)
        << "under a group as under a unit";
}

TEST_F(OrgRecord, NoFreeChildCodeLeavesTheRecordAsItWas) {
    AddOrgs({{"001.001", "", "省局", "R1", "1"}, {"001.001.ZZZ", "001.001", "末位", "", "1"}});
    ASSERT_TRUE(Module().LoadOrgSet("001.001"));
    // "ZZZ" is the last segment that three characters can form, so there is no code after it. The
    // exception has to come before the set is emptied, since the record loaded above must still be
    // there.
    EXPECT_THROW(PrepareNewOrganisation(Module(), Orgs(), {"001.001", "1"}), std::out_of_range);
    ASSERT_EQ(Orgs().RowCount(), 1);
    EXPECT_EQ(Orgs().FieldByName("B0111").GetValue(), "001.001");
}

TEST_F(OrgRecord, TheFirstOrganisationOfAnEmptyDatabaseIsSavedAsTheRoot) {
    // There is no parent to count from, and no module is passed to look anything up: code, sort
    // number and type are the starting values of a root.
    ASSERT_EQ(PrepareFirstOrganisation(Orgs()), OrgType::LegalPersonUnit);
    EXPECT_EQ(Orgs().FieldByName("B0111").GetValue(), "001.001");
    EXPECT_EQ(Orgs().FieldByName("B0121").GetValue(), "");
    EXPECT_EQ(Orgs().FieldByName("SORTID").GetValue(), "1");
    EXPECT_EQ(Orgs().FieldByName("B0183").GetValue(), "1");
    EXPECT_EQ(Orgs().FieldByName("B0194").GetValue(), "1");

    // The input repeats what the window would hand over for the prepared record. The same edits
    // are validated first and saved after that, as one pass through the editor.
    TOrgValidationInput input;
    input.type = OrgType::LegalPersonUnit;
    input.isNew = true;
    input.code = "001.001";
    input.edits.SetText("B0101", " 省 局 ");
    input.edits.SetText("B0114", "R1");
    input.edits.SetText("B0183", "1");
    ASSERT_EQ(ValidateOrganisation(Module(), input), std::nullopt);
    const TExchangeResult saved = SaveOrganisation(Module(), *input.type, input.edits);
    EXPECT_TRUE(saved.Succeeded()) << saved.Cause;
    EXPECT_EQ(saved.Message, "保存成功！");
    EXPECT_EQ(test::CountRows(Database(), "B01"), 1);
    // The line starts with "|" because a root has no parent code. The name is stored with the
    // blanks as typed, while B0104 holds just the initials "SJ" of its two characters.
    EXPECT_EQ(Stored("001.001", "B0121 || '|' || SORTID || '|' || B0101 || '|' || B0104 || '|' || "
                                "B0114 || '|' || B0183 || '|' || B0194"),
              "|1| 省 局 |SJ|R1|1|1");
}

// Every field filled in the record (the code fields as their pickers left them) and every edit
// holding a text of its own: what each type stores.
TEST_F(OrgRecord, EachTypeStoresTheEditsItKeepsAndEmptiesTheRest) {
    AddOrgs({{"001.001", "", "省局", "R1", "1"}});
    // Codes as short as their fields.
    const std::map<std::string_view, std::string> picked = {
        {"B0117", "110000"}, {"B0127", "27"}, {"B0131", "1310"}, {"B0124", "24"}};
    // Prepares a child, fills record and edits, saves it as the given type and returns what B01
    // then holds. The type passed to the save decides the result, not the one the preparation
    // proposed.
    const auto stored = [&](OrgType type) {
        PrepareNewOrganisation(Module(), Orgs(), {"001.001", "1"});
        TOrgEditTexts edits;
        for (const std::string_view field : kTypedFields) {
            // "old" in the record makes a field that the save forgot visible, since it would come
            // back as "old" and neither as the edit's text nor as empty.
            Orgs().FieldByName(field).SetValue("old");
            // Each edit holds its own field's name, so a text stored in the wrong field is
            // noticed. B0101 needs a real name because B0104 is derived from it: 人事处 gives "RSC".
            edits.SetText(field, field == "B0101" ? "人事处" : "e" + std::string(field));
        }
        // These codes are set in the record itself and have to survive the save from there, where
        // the type keeps them.
        for (const auto& [field, code] : picked) {
            Orgs().FieldByName(field).SetValue(code);
        }
        const TExchangeResult result = SaveOrganisation(Module(), type, edits);
        EXPECT_TRUE(result.Succeeded()) << result.Cause;
        std::map<std::string, std::string> values;
        for (const std::string_view field : kTypedFields) {
            values[std::string(field)] = Stored("001.001.001", std::string(field));
        }
        for (const auto& [field, code] : picked) {
            values[std::string(field)] = Stored("001.001.001", std::string(field));
        }
        values["B0194"] = Stored("001.001.001", "B0194");
        values["B0104"] = Stored("001.001.001", "B0104");
        // Frees the code again, so the next type is also prepared as "001.001.001" and its values
        // are read from the same place.
        Database().Execute("delete from B01 where B0111 = '001.001.001'");
        return values;
    };
    using Values = std::map<std::string, std::string>;
    const Values own = {{"B0183", "eB0183"}, {"B0185", "eB0185"}, {"B0188", "eB0188"},
                        {"B0189", "eB0189"}, {"B0196", "eB0196"}, {"B0197", "eB0197"},
                        {"B0198", "eB0198"}};
    const Values noOwn = {{"B0183", ""}, {"B0185", ""}, {"B0188", ""}, {"B0189", ""},
                          {"B0196", ""}, {"B0197", ""}, {"B0198", ""}};
    const Values below = {{"B0150", "eB0150"},
                          {"B0151", "eB0151"},
                          {"B0152", "eB0152"},
                          {"B0153", "eB0153"},
                          {"B0154", "eB0154"}};
    const Values noBelow = {
        {"B0150", ""}, {"B0151", ""}, {"B0152", ""}, {"B0153", ""}, {"B0154", ""}};
    // insert keeps the first value of a repeated key. The parts joined below share no fields, so
    // their order does not matter.
    const auto merged = [](std::initializer_list<Values> parts) {
        Values all;
        for (const Values& part : parts) {
            all.insert(part.begin(), part.end());
        }
        return all;
    };
    const Values unit = merged({own,
                                below,
                                {{"B0101", "人事处"},
                                 {"B0104", "RSC"},
                                 {"B0105", "eB0105"},
                                 {"B0114", "eB0114"},
                                 {"B0117", "110000"},
                                 {"B0127", "27"},
                                 {"B0131", "1310"},
                                 {"B0124", "24"},
                                 {"B0194", "1"}}});
    // An internal body keeps its own counts, B0105 and B0127. It loses the unit code, the other
    // picked codes and the counts below it.
    const Values body = merged({own,
                                noBelow,
                                {{"B0101", "人事处"},
                                 {"B0104", "RSC"},
                                 {"B0105", "eB0105"},
                                 {"B0114", ""},
                                 {"B0117", ""},
                                 {"B0127", "27"},
                                 {"B0131", ""},
                                 {"B0124", ""},
                                 {"B0194", "2"}}});
    // A group keeps the name and the unit code, and all counts and picked codes are emptied.
    const Values group = merged({noOwn,
                                 noBelow,
                                 {{"B0101", "人事处"},
                                  {"B0104", "RSC"},
                                  {"B0105", ""},
                                  {"B0114", "eB0114"},
                                  {"B0117", ""},
                                  {"B0127", ""},
                                  {"B0131", ""},
                                  {"B0124", ""},
                                  {"B0194", "3"}}});
    EXPECT_EQ(stored(OrgType::LegalPersonUnit), unit);
    EXPECT_EQ(stored(OrgType::InternalBody), body);
    EXPECT_EQ(stored(OrgType::Group), group);

    // The window empties the edits of the emptied fields.
    EXPECT_TRUE(EmptiedFields(OrgType::LegalPersonUnit).empty());
    for (const OrgType type : {OrgType::InternalBody, OrgType::Group}) {
        const Values& expected = type == OrgType::Group ? group : body;
        // Counts the fields expected to be empty: nine for an internal body, the five counts below
        // and four others, and seventeen for a group.
        std::size_t empty = 0;
        for (const auto& [field, value] : expected) {
            empty += value.empty() ? 1 : 0;
        }
        EXPECT_EQ(EmptiedFields(type).size(), empty);
        // Together with the equal size, this ties the list the window uses to what the save really
        // empties. A field added to one of them and not to the other fails here.
        for (const std::string_view field : EmptiedFields(type)) {
            EXPECT_EQ(expected.at(std::string(field)), "") << field;
        }
    }
}

TEST_F(OrgRecord, AFailedSaveStoresNothingAndSaysWhy) {
    AddOrgs(kTree);
    const std::string before = Dump();
    ASSERT_TRUE(Module().LoadOrgSet("001.001.001"));
    TOrgEditTexts edits;
    // A name of 201 characters is longer than the field takes. The reason is reported in the
    // cause, and the message stays empty.
    edits.SetText("B0101", std::string(201, 'x'));
    const TExchangeResult result = SaveOrganisation(Module(), OrgType::InternalBody, edits);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Message, "");
    EXPECT_NE(result.Cause.find("内容过长"), std::string::npos) << result.Cause;
    EXPECT_EQ(Dump(), before);
}

TEST_F(OrgRecord, TheRecordIsModifiedWhenTheTypeAnEditOrAPickedCodeDiffers) {
    AddOrgs(kTree);
    // A picked code and a count are filled, so that the comparison also meets values that are not
    // empty there.
    Database().Execute("update B01 set B0117 = '110000', B0185 = '2' where B0111 = '001.001'");
    TOrgEditTexts shown;
    // Nothing is loaded yet, so there is nothing the edits could differ from, even though a type
    // is given.
    EXPECT_FALSE(IsModified(Orgs(), OrgType::LegalPersonUnit, shown)) << "no record";
    ASSERT_TRUE(Module().LoadOrgSet("001.001"));
    // The edits repeat the texts stored in the record. Fields without a text in the edits match
    // the empty ones of the record.
    shown.SetText("B0101", "省局");
    shown.SetText("B0114", "R1");
    shown.SetText("B0185", "2");
    EXPECT_FALSE(IsModified(Orgs(), OrgType::LegalPersonUnit, shown));

    struct Case {
        const char* what;
        std::function<void(std::optional<OrgType>&, TOrgEditTexts&)> change;
    };
    // Texts are compared exactly as typed. A blank after the name or before the 2 is a change, and
    // so is "0" where the record has nothing.
    const std::vector<Case> cases = {
        {"another type", [](auto& type, auto&) { type = OrgType::Group; }},
        {"no type", [](auto& type, auto&) { type.reset(); }},
        {"the name", [](auto&, auto& edits) { edits.SetText("B0101", "省局 "); }},
        {"a count", [](auto&, auto& edits) { edits.SetText("B0185", " 2"); }},
        {"a count below", [](auto&, auto& edits) { edits.SetText("B0154", "0"); }},
        {"the unit code", [](auto&, auto& edits) { edits.SetText("B0114", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Type and edits are set anew for each case, so each difference is tested alone.
        std::optional<OrgType> type = OrgType::LegalPersonUnit;
        TOrgEditTexts edits = shown;
        c.change(type, edits);
        EXPECT_TRUE(IsModified(Orgs(), type, edits));
    }

    // A picked code goes straight into the set, while the edits stay the same. The comparison
    // therefore needs the value as loaded: "120000" differs from "110000", and setting the old
    // code again removes the difference.
    Orgs().FieldByName("B0117").SetValue("120000");
    EXPECT_TRUE(IsModified(Orgs(), OrgType::LegalPersonUnit, shown)) << "a code picked anew";
    Orgs().FieldByName("B0117").SetValue("110000");
    EXPECT_FALSE(IsModified(Orgs(), OrgType::LegalPersonUnit, shown)) << "picked back";
}

} // namespace
} // namespace osmir::org
