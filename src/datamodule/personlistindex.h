// The persons as the organisation listings need them, kept in memory by the data module: listing
// a large organisation with its subordinates by its statement joins and sorts every person's
// posts and education rows each time, while the index answers from what it read once. It lists
// exactly the rows of the listing's statement, in the statement's order.
#pragma once

#include "datamodule/personinfo.h"
#include "datamodule/personlistquery.h"
#include "sqlite/sqliteparam.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace osmir {

class TSQLiteDatabase;

class TPersonListIndex {
public:
    // The organisation listings and those of the two pseudo organisations; a name search and any
    // other statement are not indexed.
    static bool Serves(const TPersonQuery& query);

    // Lists what the query's statement lists, in its order. Reads the database again first when
    // it may have changed since the index last followed it. Not inside a transaction, whose rows
    // may still be rolled back.
    void List(TSQLiteDatabase& database, const TPersonQuery& query, TPersonList& list);

    // True when the index holds what the database holds: nothing was written through this
    // connection or committed by another since it was read.
    bool IsCurrent(TSQLiteDatabase& database) const noexcept;
    // After a committed write that changed the rows of these persons and of no organisation: an
    // index that was current before the write reads those persons again and stays current; any
    // other is left to be read again in full.
    void PersonsWritten(TSQLiteDatabase& database, const std::vector<std::string>& personIds,
                        bool wasCurrent) noexcept;
    // The same after a committed write of organisations alone.
    void OrganisationsWritten(TSQLiteDatabase& database, bool wasCurrent) noexcept;
    // The next listing reads everything again.
    void Invalidate() { built_ = false; }
    // How often everything was read: a followed write reads its persons alone.
    std::int64_t FullReads() const { return fullReads_; }

    // A value as SQLite holds it, compared as SQLite orders values: NULL first, then numbers,
    // then text by its bytes.
    using Value = TSQliteParam::Value;
    static int Compare(const Value& a, const Value& b);

private:
    struct Post {
        Value key;      // A0200
        Value org;      // A0201
        bool current;   // A0278 = '1'
        bool principal; // A0295 = '1'
        Value level;    // A0221
        Value sortId;   // SORTID
        Value date;     // A0243
    };
    // An education or degree name as ordered and as listed.
    struct Flagged {
        Value value;
        std::string text;
    };
    struct Person {
        TPersonInfo info; // without education and degree
        bool serving = false;
        bool retired = false;
        Value name;
        std::vector<Post> posts;
        std::vector<Flagged> educations; // distinct, in order; none lists as one NULL
        std::vector<Flagged> degrees;
    };
    // One listed person with the keys of the listing's order; nullptr is NULL.
    struct Listed {
        const Person* person;
        std::array<const Value*, 4> keys;
    };

    void Rebuild(TSQLiteDatabase& database);
    // The persons' rows (everybody's for an empty list of ids) of the base record, the posts
    // and the education rows.
    void ReadPersons(TSQLiteDatabase& database, const std::vector<std::string>& personIds);
    void ReadOrganisations(TSQLiteDatabase& database);
    void Follow(TSQLiteDatabase& database, std::int64_t dataVersion);
    template <typename Reread>
    void FollowWrite(TSQLiteDatabase& database, bool wasCurrent, const Reread& reread) noexcept;

    std::vector<Listed> Select(const TPersonQuery& query) const;
    bool InSomeOrganisation(const Post& post) const;
    Listed WithSubordinatesEntry(const Person& person) const;

    std::unordered_map<std::string, Person> persons_; // by A0000
    // The smallest sort number of the organisations of each code; NULL when none has one.
    std::unordered_map<std::string, Value> orgSorts_;
    bool built_ = false;
    std::int64_t fullReads_ = 0;
    std::int64_t totalChanges_ = 0;
    std::int64_t dataVersion_ = 0;
};

} // namespace osmir
