// Code tables: line parsing, linking, search with its one-character cache, listeners, lookups.
#include "model/codetableline.h"
#include "model/opencode.h"
#include "support/codetablefill.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
namespace {

using test::FillCodeTable;

// The tree as text: "code(child,child) code ...", checking the parent links on the way.
void AppendSubtree(std::string& out, const TNodeInfos& node) {
    // Writes the node's own code first, and a node without children ends there with no
    // parentheses. Node 1 with the children 11 and 12, where 11 holds 111, becomes
    // "1(11(111),12)".
    out += node.GetCode();
    if (node.FirstChild() == nullptr) {
        return;
    }
    out += '(';
    for (const TNodeInfos* child = node.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        // An expectation rather than an assertion, so the walk goes on after a wrong parent link
        // and the whole shape is still reported.
        EXPECT_EQ(child->Parent(), &node) << child->GetCode();
        out += child == node.FirstChild() ? "" : ",";
        AppendSubtree(out, *child);
    }
    out += ')';
}

// Joins the subtrees of the top nodes with spaces, in the order Roots() gives them. The text being
// still empty marks the first root, so an empty table gives "".
std::string Shape(const TOpenCode& table) {
    std::string out;
    for (const TNodeInfos* root : table.Roots()) {
        EXPECT_EQ(root->Parent(), nullptr) << root->GetCode();
        out += out.empty() ? "" : " ";
        AppendSubtree(out, *root);
    }
    return out;
}

// Reads the code through the node pointer of each match, so no match passed here may have a null
// Node.
std::vector<std::string> Codes(const TCodeMatches& matches) {
    std::vector<std::string> codes;
    for (const auto& match : matches) {
        EXPECT_EQ(match.Code, match.Node->GetCode());
        codes.push_back(match.Code);
    }
    return codes;
}

using Strings = std::vector<std::string>;

// The cases fix where a line is cut: the code ends at the first "=", the parent code at the first
// "`" after it, the caption at the first "|" after that, and the rest is the flag. So "a=b=c`d|1"
// gives the code a, the parent "b=c", the caption d and the flag 1, while a later "`" or "|" stays
// in the text it stands in.
TEST(CodeTableLine, SplitsCodeParentCaptionAndFlag) {
    struct Case {
        std::string_view line, code, supCode, caption, canChoose;
    };
    const Case cases[] = {
        {"01=`男|1", "01", "", "男", "1"},
        {"0101=01`北京|0", "0101", "01", "北京", "0"},
        {"01=`男", "01", "", "", "男"},   // no "|": no caption, the rest is the flag
        {"01=男|1", "01", "", "男", "1"}, // no "`": no parent code
        {"01=0`a|b|1", "01", "0", "a", "b|1"},
        {"01=0`a`b|1", "01", "0", "a`b", "1"},
        {"a=b=c`d|1", "a", "b=c", "d", "1"},
        {"01=", "01", "", "", ""},
        {"abc", "", "", "", "abc"}, // no "=": no code
    };
    for (const auto& c : cases) {
        const TCodeTableLine parsed = ParseCodeTableLine(c.line);
        EXPECT_EQ(parsed.Code, c.code) << c.line;
        EXPECT_EQ(parsed.SupCode, c.supCode) << c.line;
        EXPECT_EQ(parsed.Caption, c.caption) << c.line;
        EXPECT_EQ(parsed.CanChoose, c.canChoose) << c.line;
    }
}

TEST(CodeTable, NodeOfALineCarriesItsAttributesAndPinyin) {
    TOpenCode table;
    FillCodeTable(table, {"01=`男|1"});
    // Stops the test on an empty table, because GetNode(0) below needs a node.
    ASSERT_EQ(table.NodeCount(), 1u);
    const TNodeInfos& node = table.GetNode(0);
    EXPECT_STREQ(node.Element().name(), "node");
    EXPECT_STREQ(node.Element().parent().name(), "xml");
    EXPECT_EQ(node.GetCode(), "01");
    EXPECT_EQ(node.GetSupCode(), "");
    EXPECT_EQ(node.GetCaption(), "男");
    EXPECT_EQ(node.GetCanChoose(), "1");
    // For a node made from a line the search code is the code itself; the organisation table fills
    // it from another column.
    EXPECT_EQ(node.GetSearchCode(), "01");
    EXPECT_EQ(node.PinYin(), "N");
    // The line sets no such attribute, and an absent attribute is expected to read as empty text
    // rather than fail.
    EXPECT_EQ(node.GetAttr("B0194"), "");
    EXPECT_EQ(table.Roots().size(), 1u);
    EXPECT_EQ(table.RootNode(), &node);
}

TEST(CodeTable, MatchAttributesAreWrittenIntoTheElement) {
    TOpenCode table;
    FillCodeTable(table, {"01=`a|1"});
    TNodeInfos& node = table.GetNode(0);
    node.SetMatchCode("001.002");
    node.SetMatchInfo("无法合并");
    node.SetMatchCode("001.003");
    EXPECT_EQ(node.GetMatchCode(), "001.003");
    EXPECT_EQ(node.GetMatchInfo(), "无法合并");
    // pugixml returns the first attribute of a name, so a second SetMatchCode that appended
    // instead of overwriting would still show 001.002 here.
    EXPECT_STREQ(node.Element().attribute("MatchCode").value(), "001.003");
}

// The root node expected is the last one in load order whose parent code is empty. In the first
// case 1, 4 and 3 have none and 3 comes last; 9 also stands at the top, but it names the unknown
// parent X and is passed over.
TEST(CodeTable, RebuildLinksParentsAndChoosesTheRootNode) {
    struct Case {
        std::vector<std::string_view> lines;
        std::string shape;
        std::string rootNode; // empty: none
    };
    const Case cases[] = {
        // Children in load order, a child before its parent, an unknown parent at the top.
        {{"1=`A|0", "11=1`B|1", "12=1`D|1", "111=11`E|1", "5=4`I|1", "4=`J|1", "3=`G|1", "9=X`F|1"},
         "1(11(111),12) 4(5) 3 9",
         "3"},
        // Parent codes are looked up regardless of case.
        {{"ab=`x|1", "c=AB`y|1"}, "ab(c)", "ab"},
        // A node under itself or its own descendant stays at the top; none has an empty parent.
        {{"A=B`a|1", "B=A`b|1", "S=S`s|1"}, "B(A) S", ""},
        {{}, "", ""},
    };
    // In the third case A is linked first and goes under B. When B then asks for A as its parent,
    // A is already its descendant, so B stays at the top and the shape is "B(A) S".
    for (const auto& c : cases) {
        TOpenCode table;
        test::FillCodeTable(table, c.lines);
        EXPECT_EQ(Shape(table), c.shape);
        EXPECT_EQ(table.RootNode() == nullptr ? "" : table.RootNode()->GetCode(), c.rootNode)
            << c.shape;
        // Counts the nodes at every depth, so a node lost while linking shows up even if the shape
        // looks plausible.
        EXPECT_EQ(table.NodeCount(), c.lines.size());
    }
}

TEST(CodeTable, RebuildReplacesTheNodesByTheCurrentElements) {
    TOpenCode table;
    FillCodeTable(table, {"1=`a|1", "2=`b|1"});
    table.ClearNodeElements();
    FillCodeTable(table, {"3=`c|1"});
    EXPECT_EQ(Shape(table), "3");
    // The lookup by code has to be renewed together with the tree, or it would still lead to a
    // node of the earlier fill.
    EXPECT_EQ(table.FindNode("1"), nullptr);
}

// Case is ignored in both directions: an upper-case code is found by lower-case text and the other
// way round. An unknown code and an empty one both give null.
TEST(CodeTable, FindNodeIgnoresLetterCase) {
    TOpenCode table;
    FillCodeTable(table, {"AB01=`upper|1", "cd02=`lower|1"});
    for (const char* code : {"AB01", "ab01", "Ab01"}) {
        ASSERT_NE(table.FindNode(code), nullptr) << code;
        EXPECT_EQ(table.FindNode(code)->GetCaption(), "upper");
    }
    ASSERT_NE(table.FindNode("CD02"), nullptr);
    EXPECT_EQ(table.FindNode("CD02")->GetCaption(), "lower");
    EXPECT_EQ(table.FindNode("AB02"), nullptr);
    EXPECT_EQ(table.FindNode(""), nullptr);
}

TEST(CodeTable, ListenersAreCalledOnRebuildInRegistrationOrderOncePerOwner) {
    TOpenCode table;
    std::vector<std::string> calls;
    // Only the addresses of these three variables matter, since a listener is registered under its
    // owner's pointer; that all of them hold 0 plays no part.
    const int first = 0;
    const int second = 0;
    const int third = 0;
    table.AddListener(&first, [&](TOpenCode& rebuilt) {
        // The table is complete when its listeners run.
        calls.push_back("first " + std::to_string(rebuilt.SearchSpace().All().size()));
    });
    table.AddListener(&second, [&](TOpenCode&) { calls.emplace_back("second"); });
    // The owner is already registered, so this call is expected to change nothing: the earlier
    // function stays and "first again" never appears in the calls.
    table.AddListener(&first, [&](TOpenCode&) { calls.emplace_back("first again"); });
    FillCodeTable(table, {"1=`a|1", "2=`b|1"});
    EXPECT_EQ(calls, (Strings{"first 2", "second"}));

    calls.clear();
    // Once unbound, an owner is no longer called, and one added later takes its place at the end
    // of the order.
    table.UnbindTree(&first);
    table.AddListener(&third, [&](TOpenCode&) { calls.emplace_back("third"); });
    table.Rebuild();
    EXPECT_EQ(calls, (Strings{"second", "third"}));

    // A listener that unbinds a later one during the call: the later one is not called.
    calls.clear();
    table.UnbindTree(&second);
    table.UnbindTree(&third);
    table.AddListener(&first, [&](TOpenCode& rebuilt) {
        calls.emplace_back("first");
        // Changes the listener list while the table is walking through it, so the walk must look
        // at the current registrations and not at a copy made beforehand. The count below shows
        // that the removal lasts.
        rebuilt.UnbindTree(&third);
    });
    table.AddListener(&third, [&](TOpenCode&) { calls.emplace_back("third"); });
    table.Rebuild();
    EXPECT_EQ(calls, (Strings{"first"}));
    EXPECT_EQ(table.ListenerCount(), 1u);
}

// Seven nodes, of which five carry the flag "1" and can be results. The captions are chosen so
// that letters can match either a caption or the pinyin initials.
class CodeTableSearch : public ::testing::Test {
protected:
    CodeTableSearch() {
        FillCodeTable(table, {
                                 "01=`中国|1",       // ZG
                                 "02=`北京|1",       // BJ
                                 "03=`Zebra Co|1",   // caption ZEBRA CO
                                 "04=`中心组|0",     // grouping node: ZXZ, never a result
                                 "05=`组织部|2",     // not "1": never a result either
                                 "06=`gz|1",         // caption GZ
                                 "07=01`中国银行|1", // ZGYH
                             });
    }

    Strings Search(std::string_view text) {
        table.Search(text, results);
        return Codes(results);
    }

    TOpenCode table;
    // Starts with a leftover match whose node is null, so that a search which added to the list
    // instead of replacing it would not go unnoticed.
    TCodeMatches results{{"stale", nullptr}};
};

// The text may stand anywhere inside the caption or the initials: "EBRA C" lies within "ZEBRA CO",
// and "Z" finds 06 through the caption GZ. "ZG" leaves out 06, since the order of the letters
// counts. An empty text gives all five choosable nodes.
TEST_F(CodeTableSearch, FindsChoosableNodesByCaptionOrInitialsInLoadOrder) {
    struct Case {
        std::string_view text;
        Strings codes;
    };
    const Case cases[] = {
        {"", {"01", "02", "03", "06", "07"}},
        {"Z", {"01", "03", "06", "07"}},
        {"ZG", {"01", "07"}},
        {"中", {"01", "07"}},
        {"中国银", {"07"}},
        {"BJ", {"02"}},
        {"EBRA C", {"03"}},
        {"X", {}},
        {"ZXZ", {}},
        {"组", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Search(c.text), c.codes) << c.text;
    }
}

TEST_F(CodeTableSearch, OneCharacterSearchesAreCachedAndNarrowLaterSearches) {
    // Before any search the space holds just entry 0, the list of all choosable nodes.
    EXPECT_EQ(table.SearchSpace().EntryCount(), 1u);
    Search("Z");
    Search("ZG");
    Search("中");
    Search("中国");
    const TMathSpace& space = table.SearchSpace();
    // "ZG" and "中国" have two characters and add no entry. "中" counts as one character although it
    // takes several bytes in UTF-8.
    EXPECT_EQ(space.EntryCount(), 3u); // entry 0, "Z", "中"
    ASSERT_NE(space.Find("Z"), nullptr);
    EXPECT_EQ(Codes(*space.Find("Z")), (Strings{"01", "03", "06", "07"}));
    ASSERT_NE(space.Find("中"), nullptr);
    EXPECT_EQ(space.Find("ZG"), nullptr);
    // Compares addresses, so the cached list itself must be handed out and not an equal copy.
    // Narrowing loses nothing, because whatever contains "ZG" also contains "Z".
    EXPECT_EQ(&space.CandidatesFor("ZG"), space.Find("Z"));
    // The cached character may stand anywhere in the text, here in second place.
    EXPECT_EQ(&space.CandidatesFor("国中"), space.Find("中"));
    // Neither B nor J has been searched alone, so the full list remains the starting point.
    EXPECT_EQ(&space.CandidatesFor("BJ"), &space.All());
    EXPECT_EQ(Search("ZG"), (Strings{"01", "07"}));
    EXPECT_EQ(Search("z"), (Strings{"01", "03", "06", "07"})); // the cached key, case ignored
}

TEST_F(CodeTableSearch, RebuildEmptiesTheCache) {
    Search("Z");
    // Adds only an element; the node for it comes into being with the Rebuild that follows.
    AppendCodeTableNode(table.Root(), ParseCodeTableLine("08=`张三|1"));
    table.Rebuild();
    EXPECT_EQ(table.SearchSpace().EntryCount(), 1u);
    // The initials of the new caption are ZS. A list for "Z" kept from before the rebuild would
    // lack 08.
    EXPECT_EQ(Search("Z"), (Strings{"01", "03", "06", "07", "08"}));
}

} // namespace
} // namespace osmir
