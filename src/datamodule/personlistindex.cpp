// The persons as the organisation listings need them, kept in memory.
#include "datamodule/personlistindex.h"

#include "datamodule/sortnumber.h"
#include "sqlite/sqlitedatabase.h"
#include "sqlite/sqlitetable.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string_view>
#include <variant>

namespace osmir {

namespace {

// The statements read the conditions of the listings' statements as SQLite evaluates them. A
// post that is neither current nor principal plays no part in any listing.
constexpr std::string_view kPersonsSql =
    "select A0000, A0117, A0192, A0101, A0141A, A0107, A0104, A0149, A0163 = '1', A0163 = '2' "
    "from A01 where A0000 is not null";
// Sort numbers are read as the listings' statements compare them.
const std::string& PostsSql() {
    // Built once, at the first call, since SortNumberOf makes its text at run time.
    static const std::string sql =
        "select A0000, A0200, A0201, +A0278 = '1', A0295 = '1', A0221, " + SortNumberOf("SORTID") +
        ", A0243 from A02 where A0000 is not null and (+A0278 = '1' or A0295 = '1')";
    return sql;
}
// One row can carry both flags, so each flag is selected as a column of its own and ReadPersons
// decides from them which list the row feeds.
constexpr std::string_view kEducationSql =
    "select A0000, A0834 = '1', A0835 = '1', A0801A, A0802A from A08 "
    "where A0000 is not null and (A0834 = '1' or A0835 = '1')";
const std::string& OrganisationsSql() {
    static const std::string sql =
        "select B0111, " + SortNumberOf("SORTID") + " from B01 where B0111 is not null";
    return sql;
}

bool IsNull(const TPersonListIndex::Value& value) {
    return std::holds_alternative<std::monostate>(value);
}

// SQLite yields a comparison as 1, 0 or NULL; NULL counts as false here, as it does in a where
// clause.
bool IsTrue(const TPersonListIndex::Value& value) {
    const auto* number = std::get_if<std::int64_t>(&value);
    return number != nullptr && *number != 0;
}

// Gives nullptr for NULL and for numbers, so an organisation code stored as a number matches no
// code in the listings.
const std::string* TextOf(const TPersonListIndex::Value& value) {
    return std::get_if<std::string>(&value);
}

int StorageRank(const TPersonListIndex::Value& value) {
    if (IsNull(value)) {
        return 0;
    }
    return TextOf(value) == nullptr ? 1 : 2;
}

// For numbers alone: std::get throws on NULL or text, which Compare rules out by rank first.
long double AsNumber(const TPersonListIndex::Value& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<long double>(*integer);
    }
    return static_cast<long double>(std::get<double>(value));
}

template <typename T> int ThreeWay(const T& a, const T& b) {
    if (a < b) {
        return -1;
    }
    return b < a ? 1 : 0;
}

// The smaller of a kept value and another, ignoring NULLs, as min() aggregates.
void KeepSmallest(const TPersonListIndex::Value*& smallest, const TPersonListIndex::Value& value) {
    // Keeps a pointer, not a copy, so the value has to outlive the result. Of equal values the
    // first one stays.
    if (!IsNull(value) &&
        (smallest == nullptr || TPersonListIndex::Compare(value, *smallest) < 0)) {
        smallest = &value;
    }
}

// A person's query adds its key to the statement's conditions.
std::unique_ptr<TSQLiteTable> QueryOf(TSQLiteDatabase& database, std::string_view sql,
                                      const std::string* personId) {
    // The condition is appended as text, so each statement must end in its where clause, with any
    // "or" in parentheses; otherwise the key would restrict just one side of it.
    std::string statement(sql);
    if (personId != nullptr) {
        statement += " and A0000 = :A0000";
        database.SetTextParam(":A0000", *personId);
    }
    return database.Query(statement);
}

} // namespace

int TPersonListIndex::Compare(const Value& a, const Value& b) {
    const int rankA = StorageRank(a);
    const int rankB = StorageRank(b);
    if (rankA != rankB) {
        return ThreeWay(rankA, rankB);
    }
    switch (rankA) {
    case 0:
        return 0;
    case 1:
        // Two integers are compared as integers, because a long double may be no wider than a
        // double and would then merge neighbours such as 9007199254740992 and 9007199254740993.
        if (std::holds_alternative<std::int64_t>(a) && std::holds_alternative<std::int64_t>(b)) {
            return ThreeWay(std::get<std::int64_t>(a), std::get<std::int64_t>(b));
        }
        return ThreeWay(AsNumber(a), AsNumber(b));
    default:
        // std::string compares char as unsigned bytes, which matches SQLite's default binary
        // collation: "Z" comes before "a". ThreeWay reduces the result to -1, 0 or 1.
        return ThreeWay(TextOf(a)->compare(*TextOf(b)), 0);
    }
}

bool TPersonListIndex::Serves(const TPersonQuery& query) {
    return query.Listing != PersonListing::Statement;
}

bool TPersonListIndex::IsCurrent(TSQLiteDatabase& database) const noexcept {
    try {
        // Both counters are needed: the total of changes moves with this connection's own writes,
        // the data version with commits of other connections.
        return built_ && !database.InTransaction() && database.TotalChanges() == totalChanges_ &&
               database.DataVersion() == dataVersion_;
    } catch (const std::exception&) {
        // A counter that cannot be read makes the index count as outdated, which costs a full read
        // but never lists old rows.
        return false;
    }
}

// The data version is passed in because it must date from before the reading; the change count is
// taken here, afterwards, and so includes the write being followed.
void TPersonListIndex::Follow(TSQLiteDatabase& database, std::int64_t dataVersion) {
    totalChanges_ = database.TotalChanges();
    dataVersion_ = dataVersion;
    built_ = true;
}

void TPersonListIndex::Rebuild(TSQLiteDatabase& database) {
    // Cleared first, so that a read that throws halfway leaves an index that the next listing
    // reads again instead of using.
    built_ = false;
    ++fullReads_;
    // Taken before reading: a commit of another connection meanwhile makes the next listing
    // read again.
    const std::int64_t version = database.DataVersion();
    persons_.clear();
    persons_.reserve(static_cast<std::size_t>(database.QueryInt64("select count(*) from A01")));
    ReadOrganisations(database);
    // The empty list of ids stands for everybody.
    ReadPersons(database, {});
    Follow(database, version);
}

template <typename Reread>
void TPersonListIndex::FollowWrite(TSQLiteDatabase& database, bool wasCurrent,
                                   const Reread& reread) noexcept {
    // The write is committed whatever happens here: an index that cannot follow it is read
    // again in full by the next listing.
    try {
        const std::int64_t version = database.DataVersion();
        // The caller has to determine wasCurrent before its write, since the write itself moves
        // the change count. A different data version means that another connection has committed
        // too, and its rows are not among those reread here.
        if (!wasCurrent || database.InTransaction() || version != dataVersion_) {
            Invalidate();
            return;
        }
        reread();
        Follow(database, version);
    } catch (const std::exception&) {
        Invalidate();
    }
}

void TPersonListIndex::PersonsWritten(TSQLiteDatabase& database,
                                      const std::vector<std::string>& personIds,
                                      bool wasCurrent) noexcept {
    FollowWrite(database, wasCurrent, [&] {
        // Duplicates have to go: a second pass over the same id would append that person's posts
        // again, as ReadPersons skips only the base record of a person it already holds.
        std::vector<std::string> ids = personIds;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (const std::string& id : ids) {
            // Erasing comes before reading, so a person deleted by the write disappears and a
            // changed one is built afresh instead of being skipped as already present.
            persons_.erase(id);
        }
        // Without this check an empty list would make ReadPersons go through everybody and double
        // the posts already held.
        if (!ids.empty()) {
            ReadPersons(database, ids);
        }
    });
}

void TPersonListIndex::OrganisationsWritten(TSQLiteDatabase& database, bool wasCurrent) noexcept {
    // The persons can stay as they are: a post holds just its organisation's code, which is looked
    // up in orgSorts_ at each listing.
    FollowWrite(database, wasCurrent, [&] { ReadOrganisations(database); });
}

void TPersonListIndex::ReadOrganisations(TSQLiteDatabase& database) {
    orgSorts_.clear();
    for (const auto orgs = database.Query(OrganisationsSql()); !orgs->Eof(); orgs->MoveNext()) {
        Value sortId = orgs->Value(1);
        const auto [entry, added] = orgSorts_.try_emplace(orgs->Text(0), sortId);
        // Several organisations may share a code; the smallest sort number wins and NULL gives way
        // to any number, so NULL, 5, 3 ends as 3.
        if (!added && !IsNull(sortId) &&
            (IsNull(entry->second) || Compare(sortId, entry->second) < 0)) {
            entry->second = std::move(sortId);
        }
    }
}

void TPersonListIndex::ReadPersons(TSQLiteDatabase& database,
                                   const std::vector<std::string>& personIds) {
    std::vector<const std::string*> filters;
    filters.reserve(personIds.size() + 1);
    for (const std::string& id : personIds) {
        filters.push_back(&id);
    }
    if (filters.empty()) {
        // A single null filter gives one pass with the statements unrestricted.
        filters.push_back(nullptr);
    }
    // Pointers to the elements of an unordered_map survive rehashing, so they stay valid while
    // further persons are added.
    std::vector<Person*> read;
    for (const std::string* filter : filters) {
        for (const auto rows = QueryOf(database, kPersonsSql, filter); !rows->Eof();
             rows->MoveNext()) {
            // A person key occurs once in the base record.
            const auto [entry, added] = persons_.try_emplace(rows->Text(0));
            if (!added) {
                continue;
            }
            Person& person = entry->second;
            // Filled by position in the order of TPersonInfo; the two empty entries are XW and XL,
            // which List sets for each row.
            person.info = {rows->Text(0), rows->Text(1), rows->Text(2), rows->Text(3), {}, {},
                           rows->Text(4), rows->Text(5), rows->Text(6), rows->Text(7)};
            // Kept as a value beside the text, because the listings by name order NULL before any
            // text.
            person.name = rows->Value(3);
            person.serving = IsTrue(rows->Value(8));
            person.retired = IsTrue(rows->Value(9));
            read.push_back(&person);
        }
        for (const auto rows = QueryOf(database, PostsSql(), filter); !rows->Eof();
             rows->MoveNext()) {
            // Posts are attached to persons already read, so the base record has to come first;
            // posts without a person are dropped.
            if (const auto person = persons_.find(rows->Text(0)); person != persons_.end()) {
                person->second.posts.push_back({rows->Value(1), rows->Value(2),
                                                IsTrue(rows->Value(3)), IsTrue(rows->Value(4)),
                                                rows->Value(5), rows->Value(6), rows->Value(7)});
            }
        }
        for (const auto rows = QueryOf(database, kEducationSql, filter); !rows->Eof();
             rows->MoveNext()) {
            const auto person = persons_.find(rows->Text(0));
            if (person == persons_.end()) {
                continue;
            }
            if (IsTrue(rows->Value(1))) {
                person->second.educations.push_back({rows->Value(3), rows->Text(3)});
            }
            if (IsTrue(rows->Value(2))) {
                person->second.degrees.push_back({rows->Value(4), rows->Text(4)});
            }
        }
    }
    // A person is listed once per distinct combination of education and degree, in their order.
    const auto before = [](const Flagged& a, const Flagged& b) {
        return Compare(a.value, b.value) < 0;
    };
    const auto same = [](const Flagged& a, const Flagged& b) {
        return Compare(a.value, b.value) == 0;
    };
    for (Person* person : read) {
        for (std::vector<Flagged>* names : {&person->educations, &person->degrees}) {
            // std::unique removes only neighbours, so equal names must be sorted together first.
            std::sort(names->begin(), names->end(), before);
            names->erase(std::unique(names->begin(), names->end(), same), names->end());
            // A person without such a row still gets one NULL entry, as from the statement's left
            // join; with an empty list the nested loops in List would leave the person out.
            if (names->empty()) {
                names->push_back({Value{}, {}});
            }
        }
    }
}

bool TPersonListIndex::InSomeOrganisation(const Post& post) const {
    const std::string* org = TextOf(post.org);
    return org != nullptr && orgSorts_.contains(*org);
}

// Keyed by the principal post: among the posts flagged principal in an existing organisation,
// the one with the smallest key gives the level, its sort number and its date; the smallest
// sort number of those posts' organisations comes second.
TPersonListIndex::Listed TPersonListIndex::WithSubordinatesEntry(const Person& person) const {
    const Value* smallestKey = nullptr;
    const Value* smallestOrgSort = nullptr;
    for (const Post& post : person.posts) {
        if (post.principal && InSomeOrganisation(post)) {
            KeepSmallest(smallestKey, post.key);
            // The lookup cannot throw, as InSomeOrganisation has just found this code.
            KeepSmallest(smallestOrgSort, orgSorts_.at(*TextOf(post.org)));
        }
    }
    const Post* principal = nullptr;
    if (smallestKey != nullptr) {
        const auto found =
            std::find_if(person.posts.begin(), person.posts.end(),
                         [&](const Post& post) { return Compare(post.key, *smallestKey) == 0; });
        principal = found == person.posts.end() ? nullptr : &*found;
    }
    // With no key to go by, the level, sort number and date are NULL, but the organisations'
    // smallest sort number still counts if the posts have one.
    if (principal == nullptr) {
        return {&person, {nullptr, smallestOrgSort, nullptr, nullptr}};
    }
    const auto valueOrNull = [](const Value& value) { return IsNull(value) ? nullptr : &value; };
    return {&person,
            {valueOrNull(principal->level), smallestOrgSort, valueOrNull(principal->sortId),
             valueOrNull(principal->date)}};
}

// The entries point into persons_ and orgSorts_, so they are valid only until either is next
// changed.
std::vector<TPersonListIndex::Listed> TPersonListIndex::Select(const TPersonQuery& query) const {
    const std::string& code = query.OrgCode;
    std::vector<Listed> listed;
    for (const auto& [id, person] : persons_) {
        switch (query.Listing) {
        case PersonListing::OtherServingStaff:
            if (person.serving &&
                std::none_of(person.posts.begin(), person.posts.end(), [&](const Post& post) {
                    return post.current && InSomeOrganisation(post);
                })) {
                listed.push_back({&person, {&person.name, nullptr, nullptr, nullptr}});
            }
            break;
        case PersonListing::RetiredStaff:
            if (person.retired) {
                listed.push_back({&person, {&person.name, nullptr, nullptr, nullptr}});
            }
            break;
        case PersonListing::Organisation: {
            // Held apart from the sort number, which stays null when none of the posts there has
            // one; such a person is listed all the same, before the numbered ones.
            bool posted = false;
            const Value* smallestSortId = nullptr;
            for (const Post& post : person.posts) {
                const std::string* org = TextOf(post.org);
                if (post.current && org != nullptr && *org == code) {
                    posted = true;
                    KeepSmallest(smallestSortId, post.sortId);
                }
            }
            if (person.serving && posted) {
                listed.push_back({&person, {smallestSortId, nullptr, nullptr, nullptr}});
            }
            break;
        }
        case PersonListing::OrganisationWithSubordinates:
            if (person.serving &&
                std::any_of(person.posts.begin(), person.posts.end(), [&](const Post& post) {
                    // The code is compared as a prefix: "001.00A" takes in "001.00A" and
                    // "001.00A.002" but not "001", since a shorter code compares unequal.
                    const std::string* org = TextOf(post.org);
                    return post.current && org != nullptr &&
                           org->compare(0, code.size(), code) == 0;
                })) {
                listed.push_back(WithSubordinatesEntry(person));
            }
            break;
        case PersonListing::Statement:
            break;
        }
    }
    return listed;
}

void TPersonListIndex::List(TSQLiteDatabase& database, const TPersonQuery& query,
                            TPersonList& list) {
    list.clear();
    if (!IsCurrent(database)) {
        Rebuild(database);
    }
    std::vector<Listed> listed = Select(query);
    // The listing's keys, then the person key: persons are in one order however ties fall.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        for (std::size_t k = 0; k < a.keys.size(); ++k) {
            // Stands in for a null key, so that missing keys equal each other and come before
            // every value.
            static const Value null;
            const int order = Compare(a.keys[k] ? *a.keys[k] : null, b.keys[k] ? *b.keys[k] : null);
            if (order != 0) {
                return order < 0;
            }
        }
        return a.person->info.A0000 < b.person->info.A0000;
    });
    for (const Listed& entry : listed) {
        const Person& person = *entry.person;
        // Two educations and one degree give two rows; the placeholder entries make sure that
        // everybody gets at least one.
        for (const Flagged& education : person.educations) {
            for (const Flagged& degree : person.degrees) {
                list.push_back(person.info);
                list.back().XL = education.text;
                list.back().XW = degree.text;
            }
        }
    }
}

} // namespace osmir
