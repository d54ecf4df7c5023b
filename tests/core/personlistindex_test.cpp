// The data module's listing index against the listings' own statements, on synthetic data made
// rougher than the generator makes it (ties, NULLs, several highest educations, posts in unknown
// organisations): the same rows in the same order for every organisation listing, and again
// after persons are saved and deleted one by one and after the whole database is replaced.
#include "base/stringhelper.h"
#include "datamodule/dtmsql.h"
#include "datamodule/personlistquery.h"
#include "exchange/dataexport.h"
#include "exchange/datainit.h"
#include "exchange/datarestore.h"
#include "exchangefixture.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/psnstru.h"
#include "syntheticdata.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace osmir {
namespace {

struct Listing {
    std::string label;
    TPersonQuery query;
};

class PersonListIndex : public test::ExchangeTest {
protected:
    void Fill(std::uint32_t seed) {
        synthetic::SyntheticOptions options;
        options.seed = seed;
        options.persons = 800;
        options.units = 60;
        options.person.photoShare = 0;
        const synthetic::SyntheticData data(options, folder.Paths().CodeTableFile());
        synthetic::WriteSyntheticDatabase(data, Module(), CurrentPsnStru());
        Roughen();
    }

    // What the generator never makes but a database may hold: ties in every sort key, NULL and
    // mixed-type sort numbers, several principal posts and highest educations, posts in an
    // organisation that does not exist.
    void Roughen() {
        for (const char* change : {
                 "update A08 set A0834 = '1' where rowid % 6 = 0",
                 "update A08 set A0801A = NULL where rowid % 12 = 0",
                 "update A08 set A0835 = '1', A0802A = '' where rowid % 9 = 0",
                 "update A02 set A0295 = '1' where rowid % 5 = 0",
                 "update A02 set SORTID = NULL where rowid % 13 = 0",
                 "update A02 set SORTID = 'x' where rowid % 23 = 0",
                 "update A02 set SORTID = 2.5 where rowid % 29 = 0",
                 "update A02 set A0221 = NULL where rowid % 17 = 0",
                 "update A02 set A0221 = '1' where rowid % 3 = 0",
                 "update A02 set A0243 = '20000101' where rowid % 2 = 0",
                 "update A02 set A0201 = 'ZZZ' where rowid % 19 = 0",
                 "update B01 set SORTID = SORTID % 4",
                 "update B01 set SORTID = NULL where rowid % 7 = 0",
                 "update A01 set A0101 = '张伟' where rowid % 10 = 0",
             }) {
            Database().Execute(change);
        }
    }

    // The root with subordinates, organisations at every depth with and without theirs, a code
    // that ends inside a segment, and the two pseudo organisations.
    std::vector<Listing> Listings() {
        std::vector<std::string> codes;
        Database().QueryColumn("select B0111 from B01 order by B0111", codes);
        std::vector<Listing> listings;
        const auto add = [&](const std::string& code, Subordinates subordinates) {
            const bool included = subordinates == Subordinates::Included;
            listings.push_back({code + (included ? " with subordinates" : ""),
                                *BuildPersonListQuery("", code, subordinates)});
        };
        for (std::size_t i = 0; i < codes.size(); i += 7) {
            add(codes[i], Subordinates::Included);
            add(codes[i], Subordinates::Excluded);
        }
        add("001.001.00", Subordinates::Included);
        add("XXX", Subordinates::Excluded);
        add("YYY", Subordinates::Excluded);
        return listings;
    }

    static std::vector<std::string> Rows(const TPersonList& persons) {
        std::vector<std::string> rows;
        for (const TPersonInfo& p : persons) {
            rows.push_back(p.A0000 + "|" + p.A0117 + "|" + p.A0192 + "|" + p.A0101 + "|" + p.XW +
                           "|" + p.XL + "|" + p.A0141A + "|" + p.A0107 + "|" + p.A0104 + "|" +
                           p.A0149);
        }
        return rows;
    }

    std::vector<std::string> Listed(const TPersonQuery& query) {
        TPersonList persons;
        Module().QueryPersonList(query, persons);
        return Rows(persons);
    }

    std::vector<std::string> ListedByStatement(const TPersonQuery& query) {
        TPersonList persons;
        Module().QueryPersonListByStatement(query, persons);
        return Rows(persons);
    }

    void ExpectStatementsListed(const std::vector<Listing>& listings, const std::string& when) {
        for (const Listing& listing : listings) {
            EXPECT_EQ(Listed(listing.query), ListedByStatement(listing.query))
                << listing.label << ", " << when;
        }
    }

    std::int64_t FullReads() { return Module().PersonListing().FullReads(); }

    const TPersonQuery kRoot = *BuildPersonListQuery("", "001.001", Subordinates::Included);
};

std::vector<std::string> PersonKeys(const std::vector<std::string>& rows) {
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const std::string& row : rows) {
        keys.push_back(row.substr(0, row.find('|')));
    }
    return keys;
}

TEST_F(PersonListIndex, ListsWhatTheStatementsList) {
    Fill(1);
    const std::vector<std::string> root = ListedByStatement(kRoot);
    const std::vector<std::string> keys = PersonKeys(root);
    // The roughened data lists persons once per combination of highest education and degree.
    ASSERT_GT(root.size(), 400u);
    EXPECT_LT(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    ExpectStatementsListed(Listings(), "synthetic data");
}

// Sets a field of the set's row and posts it.
void SetValues(TCommonStru& set, int row,
               const std::vector<std::pair<std::string, std::string>>& values) {
    set.SetRowIndex(row);
    for (const auto& [field, value] : values) {
        set.FieldByName(field).SetValue(value);
    }
    set.PostRow();
}

TEST_F(PersonListIndex, FollowsEachSavedAndDeletedPersonWithoutReadingEverybody) {
    Fill(1);
    // Kept before the writes and run again after them, as the person list keeps its query.
    const std::vector<Listing> listings = Listings();
    ExpectStatementsListed(listings, "before any write");
    const std::int64_t reads = FullReads();
    const std::vector<std::string> keys = PersonKeys(Listed(kRoot));
    ASSERT_GT(keys.size(), 10u);
    std::vector<std::string> codes;
    Database().QueryColumn("select B0111 from B01 order by B0111 desc", codes);

    // The first listed person moves to another organisation at the top level, gets a second
    // current post and another highest education.
    ASSERT_TRUE(Module().LoadPerson(keys.front()));
    TCommonStru& posts = *CurrentPsnStru().FindSet("A02");
    ASSERT_GT(posts.RowCount(), 0);
    SetValues(posts, 0, {{"A0201", codes.front()}, {"A0221", "0"}, {"A0278", "1"}, {"A0295", "1"}});
    posts.Append();
    SetValues(posts, posts.RowCount() - 1,
              {{"A0200", TStringHelper::NewId()},
               {"A0000", keys.front()},
               {"A0201", codes[1]},
               {"A0278", "1"},
               {"A0295", "0"},
               {"SORTID", "1"}});
    TCommonStru& education = *CurrentPsnStru().FindSet("A08");
    education.Append();
    SetValues(education, education.RowCount() - 1,
              {{"A0800", TStringHelper::NewId()},
               {"A0000", keys.front()},
               {"A0834", "1"},
               {"A0801A", "研究生"}});
    ASSERT_TRUE(Module().SavePerson());
    ExpectStatementsListed(listings, "after a person's posts changed");

    // Another retires and a third loses every current post.
    ASSERT_TRUE(Module().LoadPerson(keys[5]));
    SetValues(*CurrentPsnStru().FindSet("A01"), 0, {{"A0163", "2"}});
    ASSERT_TRUE(Module().SavePerson());
    ASSERT_TRUE(Module().LoadPerson(keys[9]));
    TCommonStru& otherPosts = *CurrentPsnStru().FindSet("A02");
    for (int r = 0; r < otherPosts.RowCount(); ++r) {
        SetValues(otherPosts, r, {{"A0278", "0"}});
    }
    ASSERT_TRUE(Module().SavePerson());
    ExpectStatementsListed(listings, "after a retirement and a person without current posts");

    ASSERT_TRUE(Module().DeletePerson(keys[2]));
    ExpectStatementsListed(listings, "after a delete");

    // The organisation of a listed person's principal post goes last among them all.
    Database().SetTextParam(":A0000", keys[3]);
    const std::string org = Database().QueryText(
        "select A0201 from A02 where A0000 = :A0000 and A0295 = '1' order by A0200 limit 1");
    ASSERT_FALSE(org.empty());
    ASSERT_TRUE(Module().LoadOrgSet(org));
    SetValues(*CurrentPsnStru().OrgSet(), 0, {{"SORTID", "999"}});
    ASSERT_TRUE(Module().SaveOrgSet());
    ExpectStatementsListed(listings, "after an organisation's sort number changed");
    EXPECT_EQ(FullReads(), reads);
}

TEST_F(PersonListIndex, FollowsTheInitialisationAndARestore) {
    Fill(1);
    const std::vector<Listing> listings = Listings();
    const std::vector<std::string> backedUp = Listed(kRoot);
    const auto backup = dir / "backup.vqdb";
    ASSERT_TRUE(TDataExport::Backup(Module(), backup, {}).Succeeded());

    ASSERT_TRUE(TDataInit::Initialise(Module(), answers.Callbacks()).Succeeded());
    EXPECT_TRUE(Listed(kRoot).empty());
    ExpectStatementsListed(listings, "after the initialisation");

    Fill(2);
    const std::vector<std::string> other = Listed(kRoot);
    EXPECT_NE(other, backedUp);
    ExpectStatementsListed(listings, "with other data");

    ASSERT_TRUE(TDataRestore::RestoreBackup(Module(), backup, answers.Callbacks()).Succeeded());
    // The same persons; the package holds no NULLs, so their order may differ.
    const auto sortedKeys = [](const std::vector<std::string>& rows) {
        const std::vector<std::string> keys = PersonKeys(rows);
        return std::multiset<std::string>(keys.begin(), keys.end());
    };
    EXPECT_EQ(sortedKeys(Listed(kRoot)), sortedKeys(backedUp));
    ExpectStatementsListed(listings, "after the restore");
}

} // namespace
} // namespace osmir
