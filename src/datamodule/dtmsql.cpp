// The data module.
#include "datamodule/dtmsql.h"

#include "base/asciicase.h"
#include "base/passwordhash.h"
#include "base/processwide.h"
#include "datamodule/fieldlengthcheck.h"
#include "datamodule/orgcode.h"
#include "datamodule/setinsertstatement.h"
#include "datamodule/sortnumber.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "sqlite/sqliteparam.h"
#include "sqlite/sqlitetable.h"
#include "sqlite/transactionscope.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace osmir {

namespace {

// Reads and writes the program's database for the document in force and for received packages.
// Loading fills the document's sets from queries; saving deletes the stored rows of a key and
// inserts the posted ones. Importing runs each received value through the identifier maps, which
// have to be filled before rows are inserted: organisation codes first, then the duplicate
// persons, then the rows. Methods that change rows invalidate the shared person listing, and those
// that own a transaction report the written keys to it after the commit. Table and column names
// taken from sets pass through schema_.
constexpr std::string_view kNewOrgCodes = "B0111_New";
constexpr std::string_view kPostOrgCodes = "B0111_A0201";
// Holds the package's person keys whose rows ImportSetRows leaves out; ImportDuplicates fills it
// when local persons are kept.
constexpr std::string_view kCancelledPersons = "A0000_Cancel";
// Key columns first: a received package's values of these columns get fresh identifiers. A0900,
// A4100 and A5300 are the row keys of sets that the field definitions do not hold.
constexpr std::array<std::string_view, 14> kIdMaps = {
    kPersonKey,     kPostKey,     kQualificationKey, kEducationKey,     "A0900",
    kTrainingKey,   kRewardKey,   "A4100",           "A5300",           kFamilyMemberKey,
    kAssessmentKey, kNewOrgCodes, kPostOrgCodes,     kCancelledPersons,
};

// A field the set does not have reads as empty. The result is a reference into the row or to the
// static string, so it must not outlive the row.
const std::string& ValueOf(const TCommonStru& set, const TValueStru& row, std::string_view field) {
    static const std::string empty;
    const TFieldInfo* info = set.FindField(field);
    return info == nullptr ? empty : row.Values[static_cast<std::size_t>(info->Index())].Value;
}

// The persons whose rows a save writes in the sets the listings read: the person key of every
// row, among them the first row's, whose stored rows the save deletes.
std::vector<std::string> ListedPersonKeys(const TPsnStru& document) {
    // Keys repeat: a person with three posts contributes the same key three times from that set
    // alone.
    std::vector<std::string> keys;
    for (const std::string_view code : {kBaseRecordSet, kPostsSet, kEducationSet}) {
        if (const TCommonStru* set = document.FindSet(code)) {
            for (int r = 0; r < set->RowCount(); ++r) {
                keys.push_back(ValueOf(*set, set->GetRow(r), kPersonKey));
            }
        }
    }
    return keys;
}

} // namespace

// The callback given to the id creator captures this, so it is valid only as long as the module
// stays at its address. The loop registers each name of kIdMaps, and the import methods look their
// maps up by these names.
TdtmSQL::TdtmSQL(const std::filesystem::path& databaseFile, const TPsnStru& localSchema)
    : database_(databaseFile), idCreator_([this] { return idMaps_.NewMap(); }),
      schema_(localSchema) {
    for (const std::string_view name : kIdMaps) {
        idCreator_.AddMap(name);
    }
}

// The order text comes from the local definition and not from the set passed in, so a package's
// own order text does not get into a statement.
std::string TdtmSQL::DeclaredOrder(const TCommonStru& set) const {
    return schema_.RequireSet(set.SetCode()).Order();
}

// The base record set alone decides the result. The other sets are loaded even when the person is
// not found, since loading also empties them of the previous person's rows. The pointer comparison
// keeps the base set from being read twice.
bool TdtmSQL::LoadPerson(std::string_view personId) {
    TPsnStru& document = CurrentPsnStru();
    TCommonStru* base = document.FindSet(kBaseRecordSet);
    const bool found = base != nullptr && LoadSetRows(personId, *base);
    for (int i = 0; i < document.SetCount(); ++i) {
        if (TCommonStru& set = document.GetSet(i); &set != base) {
            LoadSetRows(personId, set);
        }
    }
    return found;
}

namespace {

// Pairs a column of the query result with the position of its field in a row's Values, so that
// names are looked up once per query and not once per row.
struct ResultColumn {
    int index;
    std::size_t field;
};

// The result's columns that have a field of that name in the set; the others are skipped.
std::vector<ResultColumn> SetColumns(const TSQLiteTable& table, const TCommonStru& set) {
    std::vector<ResultColumn> columns;
    for (int c = 0; c < table.ColumnCount(); ++c) {
        if (const TFieldInfo* field = set.FindField(table.ColumnName(c))) {
            columns.push_back({c, static_cast<std::size_t>(field->Index())});
        }
    }
    return columns;
}

// How much of a result a batch holds at most: photos make a row large, so bytes count as well.
struct BatchLimit {
    std::size_t rows;
    std::size_t bytes;
};

constexpr BatchLimit kWholeResult{std::numeric_limits<std::size_t>::max(),
                                  std::numeric_limits<std::size_t>::max()};
// The limit is tested before each row, so the row that crosses it is still taken whole: with
// photos of 5 MiB the sum runs 5, 10, 15, 20 and the batch ends after the fourth row.
constexpr BatchLimit kRowBatch{1000, 16 * 1024 * 1024};

// Replaces the set's rows by the next result rows, up to the limit. Every value comes with all
// its bytes: bytes fields unconverted, and a text that holds a NUL with what follows it, so that
// nothing of it is cut off unseen. True when a row was read.
bool ReadRows(TSQLiteTable& table, const std::vector<ResultColumn>& columns, TCommonStru& set,
              BatchLimit limit) {
    set.ClearData(DeletedRows::Discard);
    std::size_t rows = 0;
    std::size_t bytes = 0;
    // MoveNext runs before the limits are tested again, so the table already stands on the first
    // row of the next batch and no row is read twice or skipped.
    for (; !table.Eof() && rows < limit.rows && bytes < limit.bytes; table.MoveNext()) {
        set.Append();
        TValueStru& row = *set.CurrentRow();
        for (const ResultColumn& column : columns) {
            std::string& value = row.Values[column.field].Value;
            value = table.RawText(column.index);
            bytes += value.size();
        }
        set.PostRow(); // every earlier row is posted: this accepts the set
        ++rows;
    }
    // The rows just read equal the stored ones, so the set must not count as edited.
    set.SetModified(false);
    return rows > 0;
}

} // namespace

// An empty person id drops the condition and loads the rows of all persons. The id is bound as a
// parameter, while the table name comes from the declared schema.
bool TdtmSQL::LoadSetRows(std::string_view personId, TCommonStru& set) {
    std::string sql = "select * from " + schema_.RequireSet(set.SetCode()).Code();
    if (!personId.empty()) {
        sql += " where a0000 = :A0000";
        database_.SetTextParam(":A0000", std::string(personId));
    }
    sql += " " + DeclaredOrder(set);
    const auto table = database_.Query(sql);
    return ReadRows(*table, SetColumns(*table, set), set, kWholeResult);
}

// Reads a whole table through one open query, a batch at a time. The callback finds the batch in
// the set and must take what it needs before returning, because the next read replaces the rows.
// With 2500 small rows it runs for 1000, 1000 and 500; the fourth read finds nothing and ends the
// loop.
void TdtmSQL::LoadSetRowsInBatches(TCommonStru& set, const std::function<void()>& batch) {
    const auto table = database_.Query("select * from " + schema_.RequireSet(set.SetCode()).Code() +
                                       " " + DeclaredOrder(set));
    const std::vector<ResultColumn> columns = SetColumns(*table, set);
    while (ReadRows(*table, columns, set, kRowBatch)) {
        batch();
    }
    set.ClearData(DeletedRows::Discard);
}

bool TdtmSQL::LoadOrgSet(std::string_view orgCode) {
    TCommonStru* orgs = CurrentPsnStru().OrgSet();
    // A document without an organisation set has nothing to load, which counts as success. The
    // result does not tell whether a row was found.
    if (orgs == nullptr) {
        return true;
    }
    std::string sql = "select * from " + schema_.RequireSet(orgs->SetCode()).Code();
    if (!orgCode.empty()) {
        sql += " where B0111 = :B0111";
        database_.SetTextParam(":B0111", std::string(orgCode));
    }
    sql += DeclaredOrder(*orgs);
    const auto table = database_.Query(sql);
    ReadRows(*table, SetColumns(*table, *orgs), *orgs, kWholeResult);
    return true;
}

// Replaces the stored rows of one key by the set's posted rows. The key is read from the first
// row; a set without the key field is left alone, and one without rows deletes nothing. The delete
// and the inserts are separate statements, so callers run this inside a transaction to keep a
// failure from losing the old rows.
void TdtmSQL::SaveSet(TCommonStru& set) {
    const bool isOrgSet = set.SetCode() == kOrgSet;
    const TFieldInfo* key = set.FindField(isOrgSet ? kOrgKey : kPersonKey);
    if (key == nullptr) {
        return;
    }
    // Both the statement and the length check come before the delete, so that an undeclared name
    // or a value that is too long is refused while the stored rows are still in place.
    const TSetInsertStatement insert(schema_, set);
    TFieldLengthCheck::CheckRows(set);
    personListing_.Invalidate();
    // The key field reads its value from the current row, which is why First is called below; the
    // remembered index puts the cursor back afterwards.
    const int rowIndex = set.RowIndex();
    if (set.RowCount() > 0) {
        set.First();
        const std::string keyValue = key->GetValue();
        if (isOrgSet) {
            DeleteOrgRow(keyValue);
        } else {
            DeleteSetRowsOf(schema_.RequireSet(set.SetCode()).Code(), keyValue);
        }
    }
    InsertPostedRows(insert, set);
    set.SetRowIndex(rowIndex);
    set.SetModified(false);
}

void TdtmSQL::InsertPostedRows(const TSetInsertStatement& insert, const TCommonStru& set) {
    // Only posted rows are stored: a row with unaccepted edits is not written.
    for (int r = 0; r < set.RowCount(); ++r) {
        const TValueStru& row = set.GetRow(r);
        if (row.IsUnchanged()) {
            insert.Insert(database_, row);
        }
    }
}

// Adds the posted rows without deleting anything, so a key's rows can be stored in several
// portions where SaveSet would remove the earlier portion each time.
void TdtmSQL::AppendSetRows(TCommonStru& set) {
    if (set.FindField(set.SetCode() == kOrgSet ? kOrgKey : kPersonKey) == nullptr) {
        return;
    }
    const TSetInsertStatement insert(schema_, set);
    TFieldLengthCheck::CheckRows(set);
    personListing_.Invalidate();
    InsertPostedRows(insert, set);
    set.SetModified(false);
}

// Writes all sets of the document and whatever alsoStore adds in one transaction, so they are
// stored together or not at all. Failures leave as exceptions; the only value returned is true.
bool TdtmSQL::SavePerson(const std::function<void()>& alsoStore) {
    TPsnStru& document = CurrentPsnStru();
    // Asked before SaveSet invalidates the listing, since the answer would be lost afterwards;
    // PersonsWritten needs it to tell whether updating these persons is enough.
    const bool listingCurrent = personListing_.IsCurrent(database_);
    {
        // The block ends the transaction before the listing is told of the written persons.
        TTransactionScope transaction(database_);
        for (int i = 0; i < document.SetCount(); ++i) {
            SaveSet(document.GetSet(i));
        }
        if (alsoStore) {
            alsoStore();
        }
        transaction.Commit();
    }
    personListing_.PersonsWritten(database_, ListedPersonKeys(document), listingCurrent);
    return true;
}

// Lets exceptions through, unlike SaveOrgSet, so a caller that needs the cause of a failure calls
// this one.
void TdtmSQL::StoreOrgSet() {
    const bool listingCurrent = personListing_.IsCurrent(database_);
    TTransactionScope transaction(database_);
    if (TCommonStru* orgs = CurrentPsnStru().OrgSet()) {
        SaveSet(*orgs);
    }
    transaction.Commit();
    personListing_.OrganisationsWritten(database_, listingCurrent);
}

bool TdtmSQL::SaveOrgSet() {
    try {
        StoreOrgSet();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs a caller's writes for one person in a transaction and brings the listing up to date for
// that person. The callback must change rows of no one else, because only this id is reported.
void TdtmSQL::WritePersonRows(std::string_view personId, const std::function<void()>& write) {
    const bool listingCurrent = personListing_.IsCurrent(database_);
    const auto follow = [&] {
        personListing_.PersonsWritten(database_, {std::string(personId)}, listingCurrent);
    };
    try {
        TTransactionScope transaction(database_);
        write();
        transaction.Commit();
    } catch (...) {
        // A failed write may already have invalidated the listing. The transaction scope was left
        // on the way here, so the listing follows the rows as they stand after the failure.
        follow();
        throw;
    }
    follow();
}

// The table name is pasted into the statement, as SQL takes no parameter there, so callers must
// pass a code of the declared schema; only the person id is bound.
void TdtmSQL::DeleteSetRowsOf(const std::string& table, std::string_view personId) {
    personListing_.Invalidate();
    database_.SetTextParam(":A0000", std::string(personId));
    database_.Execute("delete from " + table + " where a0000 = :A0000");
}

void TdtmSQL::DeletePersonRows(const TCommonStru& set, std::string_view personId) {
    DeleteSetRowsOf(schema_.RequireSet(set.SetCode()).Code(), personId);
}

// The person's rows go from every table of the local definitions, also from those that the
// document in force might lack.
void TdtmSQL::DeletePersonEverywhere(std::string_view personId) {
    for (const TDeclaredSchema::Set* set : schema_.PersonSets()) {
        DeleteSetRowsOf(set->Code(), personId);
    }
}

bool TdtmSQL::DeletePerson(std::string_view personId) {
    const bool listingCurrent = personListing_.IsCurrent(database_);
    try {
        TTransactionScope transaction(database_);
        DeletePersonEverywhere(personId);
        transaction.Commit();
    } catch (const std::exception&) {
        // The listing stays invalidated by the delete statements, so it is not served from before
        // the attempt.
        return false;
    }
    // Stands outside the try block: once the delete is committed, trouble with the listing is not
    // reported as a failed delete.
    personListing_.PersonsWritten(database_, {std::string(personId)}, listingCurrent);
    return true;
}

// Removes this one row; units below it and the posts that name it are not touched.
void TdtmSQL::DeleteOrgRow(std::string_view orgCode) {
    personListing_.Invalidate();
    database_.SetTextParam(":B0111", std::string(orgCode));
    database_.Execute("delete from B01 where B0111 = :B0111");
}

// Opens no transaction of its own, so a caller can join it with further writes; ClearAllData wraps
// it in one.
void TdtmSQL::ClearAllRows() {
    personListing_.Invalidate();
    for (const TDeclaredSchema::Set* set : schema_.PersonSets()) {
        database_.Execute("delete from " + set->Code());
    }
    database_.Execute("delete from B01");
    // The accounts and their passwords stay. LINKPERSON goes back to '0', the value
    // CreateLoginTable gives the admin row of a new database.
    database_.Execute("update  user_log set LINKPERSON ='0' ");
}

void TdtmSQL::Compact() {
    // SQLite refuses VACUUM inside a transaction, so this has to run after the commit.
    database_.Execute("VACUUM");
}

bool TdtmSQL::ClearAllData() {
    try {
        TTransactionScope transaction(database_);
        ClearAllRows();
        transaction.Commit();
    } catch (const std::exception&) {
        return false;
    }
    // The rows are gone for good once committed; a failed compaction only leaves the file
    // larger than it needs to be.
    try {
        Compact();
    } catch (const std::exception&) { // the data are cleared all the same
    }
    return true;
}

// Gives the code after the greatest one directly under the parent. Under "001" without children
// that is "001.001"; if the greatest child is "001.00A", the segment "00A" is advanced and put
// behind "001.". Gaps left by deleted units are not filled. Nothing is reserved: two calls without
// an insert between them give the same code.
std::string TdtmSQL::NewOrgCode(std::string_view parentCode) {
    database_.SetTextParam(":B0121", std::string(parentCode));
    const std::string last =
        database_.QueryText("select max(B0111) from B01 where B0121 = :B0121 and B0111 <> 'XXX'");
    const std::string parent(parentCode);
    if (last.empty()) {
        return parent + ".001";
    }
    const std::string_view segment = LastCodeSegment(last);
    if (segment == "ZZZ") {
        throw std::out_of_range("机构\"" + parent + "\"下的机构代码已用完（最后一个是\"" + last +
                                "\"），不能再建立下级机构");
    }
    return parent + "." + osmir::NextCodeSegment(segment);
}

std::string TdtmSQL::NextCodeSegment(std::string_view segment) {
    // The qualified name reaches the free function; without it the method would call itself
    // endlessly.
    return osmir::NextCodeSegment(segment);
}

// Sort numbers compare as they did when their columns were numeric: a text that is no number
// comes after every number and counts as 0; the greatest being empty counts as none.
std::string TdtmSQL::NextSortId(std::string_view parentCode) {
    const std::string parent(parentCode);
    const std::string sortNumber = SortNumberOf("SORTID");
    // The prefix is matched against the parent codes, which takes in units at every depth below.
    // If their greatest number is 12 the result is "13"; without any, an own number of 7 gives
    // "8"; for a code that is not stored it is "0".
    database_.SetTextParam(":B0121", parent);
    const auto descendants = database_.Query("select max(" + sortNumber +
                                             ") from B01 where B0111 <> 'XXX' and "
                                             "substr(B0121, 1, length(:B0121)) = :B0121");
    // An aggregate without matching rows still returns one row holding null, so testing for the
    // end alone would not notice that there are no descendants.
    if (!descendants->Eof() && !descendants->Text(0).empty()) {
        return std::to_string(descendants->Int64(0) + 1);
    }
    database_.SetTextParam(":B0111", parent);
    const auto own = database_.Query("select " + sortNumber + " from B01 where B0111 = :B0111");
    return own->Eof() ? "0" : std::to_string(own->Int64(0) + 1);
}

// Looks at the whole subtree, since the code is compared with the beginning of each parent code.
// The organisation itself does not count, because its row carries the code of its own parent.
bool TdtmSQL::HasSubUnits(std::string_view orgCode) {
    database_.SetTextParam(":B0121", std::string(orgCode));
    return database_.QueryInt64("select count(*) from B01 where B0194 = '1' and "
                                "substr(B0121, 1, length(:B0121)) = :B0121") > 0;
}

// The person's own row is excluded, so saving a person again does not collide with itself.
bool TdtmSQL::IdCardExists(std::string_view idCardNumber, std::string_view personId) {
    database_.SetTextParam(":A0184", std::string(idCardNumber));
    database_.SetTextParam(":A0000", std::string(personId));
    return database_.QueryInt64(
               "select count(*) from A01 where A0184 = :A0184 and A0000 <> :A0000") > 0;
}

// Compares the password with every account that has a name. A failed query gives the same answer
// as a wrong password.
bool TdtmSQL::CheckPassword(std::string_view password) {
    try {
        const auto accounts = database_.Query("select sname, spassword from user_log");
        for (; !accounts->Eof(); accounts->MoveNext()) {
            if (!accounts->Text(0).empty() && PasswordMatches(accounts->Text(1), password)) {
                return true;
            }
        }
    } catch (const std::exception&) { // not accepted
    }
    return false;
}

// The admin row is counted first because an update that matches no row succeeds silently and would
// be reported as a changed password.
bool TdtmSQL::ChangePassword(std::string_view oldPassword, std::string_view newPassword) {
    if (!CheckPassword(oldPassword) ||
        database_.QueryInt64("select count(*) from user_log where sname = 'admin'") == 0) {
        return false;
    }
    database_.SetTextParam(":spassword", HashPassword(newPassword));
    database_.Execute("update user_log set spassword = :spassword where sname = 'admin'");
    return true;
}

// The values a received organisation with a new code is stored with: its new code and parent,
// every other field as received. None for an organisation that keeps the database's row.
std::optional<std::vector<std::string>> TdtmSQL::NewOrgValues(const TSetInsertStatement& insert,
                                                              const TCommonStru& orgs,
                                                              const TValueStru& row) {
    const TNewIdCreator::Translation code =
        idCreator_.Translate(kNewOrgCodes, ValueOf(orgs, row, kOrgKey));
    // Result 2 marks a code for which the map holds a new one; any other result means there is no
    // row to add.
    if (code.result != 2) {
        return std::nullopt;
    }
    // Derived from the new code, because the received parent code belongs to the numbering of the
    // sending database.
    const std::string parent = ParentOrgCode(code.newValue);
    return insert.Values(row, [&](const std::string& field, const std::string& value) {
        if (EqualsIgnoringAsciiCase(field, kOrgKey)) {
            return code.newValue;
        }
        return EqualsIgnoringAsciiCase(field, kOrgParentField) ? parent : value;
    });
}

// Checks the lengths of exactly the values ImportNewOrgs would store, without writing a row, so a
// package can be refused before the first change.
void TdtmSQL::CheckNewOrgs(const TPsnStru& received) {
    const TCommonStru* orgs = received.OrgSet();
    if (orgs == nullptr) {
        return;
    }
    const TSetInsertStatement insert(schema_, *orgs);
    for (int r = 0; r < orgs->RowCount(); ++r) {
        if (const auto values = NewOrgValues(insert, *orgs, orgs->GetRow(r))) {
            TFieldLengthCheck::CheckValues(*orgs, r, *values);
        }
    }
}

// Needs the new codes in their map beforehand; organisations without one are passed over. The
// lengths are checked again, so this does not depend on an earlier CheckNewOrgs.
void TdtmSQL::ImportNewOrgs(const TPsnStru& received) {
    const TCommonStru* orgs = received.OrgSet();
    if (orgs == nullptr) {
        return;
    }
    const TSetInsertStatement insert(schema_, *orgs);
    personListing_.Invalidate();
    for (int r = 0; r < orgs->RowCount(); ++r) {
        if (const auto values = NewOrgValues(insert, *orgs, orgs->GetRow(r))) {
            TFieldLengthCheck::CheckValues(*orgs, r, *values);
            insert.Insert(database_, *values);
        }
    }
}

// Duplicates have to be settled before any row is inserted: in replace mode the deletion makes
// room for the package's persons, and in keep mode ImportSetRows needs to know which keys to leave
// out.
void TdtmSQL::ImportPersons(const TPsnStru& received, DuplicatePersons duplicates) {
    if (const TCommonStru* persons = received.FindSet(kBaseRecordSet)) {
        ImportDuplicates(*persons, duplicates, LastPersonRow());
    }
    for (int i = 0; i < received.SetCount(); ++i) {
        ImportSetRows(received.GetSet(i));
    }
}

// Taken before the import, this bounds the rows that ImportDuplicates regards as local. An empty
// table gives 0, which is below the rowids SQLite assigns, so no row qualifies.
std::int64_t TdtmSQL::LastPersonRow() {
    return database_.QueryInt64("select coalesce(max(rowid), 0) from A01");
}

// Finds local persons with the name and identity card number of each received one, and deletes
// them or marks the received key as cancelled. The rowid bound matters when persons come in
// portions: with a bound of 500, a person of this package already stored at 501 is not taken for a
// local duplicate.
void TdtmSQL::ImportDuplicates(const TCommonStru& persons, DuplicatePersons duplicates,
                               std::int64_t lastLocalPerson, const TRowProgress& rowDone) {
    personListing_.Invalidate();
    for (int r = 0; r < persons.RowCount(); ++r) {
        if (rowDone) {
            // Reported before the row is handled, counting from 0: three rows give 0, 1 and 2 of
            // 3, and the total itself is not reported.
            rowDone(r, persons.RowCount());
        }
        const TValueStru& row = persons.GetRow(r);
        database_.SetTextParam(":A0101", ValueOf(persons, row, "A0101"));
        database_.SetTextParam(":A0184", ValueOf(persons, row, "A0184"));
        database_.SetParam(TSQliteParam::Integer(":last", lastLocalPerson));
        // The ids are collected first, so that the deletes below do not run while a query still
        // reads A01.
        std::vector<std::string> local;
        database_.QueryColumn("select A0000 from A01 where A0101 = :A0101 and A0184 = :A0184 "
                              "and rowid <= :last",
                              local);
        if (duplicates == DuplicatePersons::Replace) {
            for (const std::string& id : local) {
                DeletePersonEverywhere(id);
            }
        } else if (!local.empty()) {
            // The created value is not used. The call only enters the received person key in the
            // map, where ImportSetRows later finds it.
            std::string marker;
            idCreator_.TranslateOrCreate(kCancelledPersons, ValueOf(persons, row, kPersonKey),
                                         marker);
        }
    }
}

// A received value as it is stored: fresh identifiers for the key columns, organisation codes
// of posts translated, the photo's bytes as they are.
std::string TdtmSQL::ImportedValue(const std::string& field, std::string value) {
    if (EqualsIgnoringAsciiCase(field, "A5701")) {
        return value;
    }
    if (EqualsIgnoringAsciiCase(field, "A0201")) {
        // The code for other organisations is the same on both sides and has no entry to be
        // translated by.
        return value == kOtherOrgsCode ? value
                                       : idCreator_.Translate(kPostOrgCodes, value).newValue;
    }
    // Starts as the received value, which remains if the call assigns nothing. The field name
    // chooses the map, so a person key received in several sets gets the same fresh identifier in
    // each and the person's rows stay linked.
    std::string fresh = value;
    idCreator_.TranslateOrCreate(field, value, fresh);
    return fresh;
}

// Tries the import of a set without inserting rows. Translating may create identifiers, which stay
// in the maps and are used again by the import itself. Rows of cancelled persons are checked too,
// although ImportSetRows skips them.
void TdtmSQL::CheckImportedRows(const TCommonStru& set) {
    const TSetInsertStatement insert(schema_, set);
    const auto imported = [this](const std::string& field, std::string value) {
        return ImportedValue(field, std::move(value));
    };
    for (int r = 0; r < set.RowCount(); ++r) {
        TFieldLengthCheck::CheckValues(set, r, insert.Values(set.GetRow(r), imported));
    }
}

// Inserts a received set under fresh identifiers. Organisation codes and cancelled persons must be
// in their maps by now, since a row once inserted is not revisited. There is no transaction here,
// so the caller has to provide one if a failure is to undo the earlier rows.
void TdtmSQL::ImportSetRows(const TCommonStru& set, const TRowProgress& rowDone) {
    const TSetInsertStatement insert(schema_, set);
    const auto imported = [this](const std::string& field, std::string value) {
        return ImportedValue(field, std::move(value));
    };
    personListing_.Invalidate();
    // A set without the person key cannot be matched with cancelled persons, so all its rows are
    // imported.
    const bool personRows = set.FindField(kPersonKey) != nullptr;
    for (int r = 0; r < set.RowCount(); ++r) {
        if (rowDone) {
            rowDone(r, set.RowCount());
        }
        const TValueStru& row = set.GetRow(r);
        if (personRows &&
            idCreator_.Translate(kCancelledPersons, ValueOf(set, row, kPersonKey)).result == 2) {
            continue;
        }
        // Computed once and used for both the check and the insert, so what is stored is what was
        // checked.
        const std::vector<std::string> values = insert.Values(row, imported);
        TFieldLengthCheck::CheckValues(set, r, values);
        insert.Insert(database_, values);
    }
}

void TdtmSQL::ReplaceContent(const std::filesystem::path& databaseFile) {
    personListing_.Invalidate();
    database_.CopyFrom(databaseFile);
    // ReadHeaderInfo sets only what it finds a row for. Without emptying these fields first, a
    // database lacking an admin row or organisations would keep showing the header of the previous
    // one.
    TPsnStru& document = CurrentPsnStru();
    for (const auto setter : {&TPsnStru::SetLinkPsn, &TPsnStru::SetLinkTel, &TPsnStru::SetB0111,
                              &TPsnStru::SetOrgName, &TPsnStru::SetOrgId, &TPsnStru::SetB0194}) {
        (document.*setter)("");
    }
    ReadHeaderInfo();
}

// Fills the document's header from two places: the contact from the admin account, and the
// organisation's code, name, id and type from the B01 row with the smallest code. Fields whose row
// is missing keep their present value.
void TdtmSQL::ReadHeaderInfo() {
    TPsnStru& document = CurrentPsnStru();
    {
        const auto admin = database_.Query(
            "select ORGNAME, ORGID, LINKPERSON, LINKTEL from user_log where sname = 'admin'");
        if (!admin->Eof()) {
            document.SetLinkPsn(admin->TextByName("LINKPERSON"));
            document.SetLinkTel(admin->TextByName("LINKTEL"));
        }
    }
    const auto first =
        database_.Query("select B0111, B0101, B0114, B0194 from B01 order by B0111 limit 1");
    if (!first->Eof()) {
        document.SetB0111(first->TextByName("B0111"));
        document.SetOrgName(first->TextByName("B0101"));
        document.SetOrgId(first->TextByName("B0114"));
        document.SetB0194(first->TextByName("B0194"));
    }
}

// Writes a flat list of items, not nested ones; SupCode links each to its parent. Sorting by code
// puts a parent ahead of the units whose codes extend its own.
void TdtmSQL::BuildOrgTreeXml(pugi::xml_node root) {
    root.remove_children();
    try {
        const auto orgs = database_.Query(
            "select B0111, B0121, B0101, B0114, B0194, B0131 from B01 order by B0111");
        for (; !orgs->Eof(); orgs->MoveNext()) {
            pugi::xml_node item = root.append_child("item");
            const std::string type = orgs->Text(4);
            item.append_attribute("Code").set_value(orgs->Text(0).c_str());
            item.append_attribute("SupCode").set_value(orgs->Text(1).c_str());
            item.append_attribute("Caption").set_value(orgs->Text(2).c_str());
            item.append_attribute("SearchCode").set_value(orgs->Text(3).c_str());
            // data() is handed over as a C string, so the constant has to be a view of a whole,
            // null-terminated literal.
            item.append_attribute(kOrgTypeField.data()).set_value(type.c_str());
            item.append_attribute("B0131").set_value(orgs->Text(5).c_str());
            // Only these two types can be chosen; an empty or other type is listed with "0".
            const bool choosable = type == kLegalPersonUnit || type == kInternalDepartment;
            item.append_attribute("CanChoose").set_value(choosable ? "1" : "0");
        }
    } catch (const std::exception&) { // the items so far stay
    }
}

void TdtmSQL::QueryPersonList(const TPersonQuery& query, TPersonList& list) {
    // Inside a transaction the statement is run instead: rows not yet committed may be rolled
    // back, and an index that had taken them in would keep them.
    if (TPersonListIndex::Serves(query) && !database_.InTransaction()) {
        personListing_.List(database_, query, list);
        return;
    }
    QueryPersonListByStatement(query, list);
}

void TdtmSQL::QueryPersonListByStatement(const TPersonQuery& query, TPersonList& list) {
    list.clear();
    for (const auto& [name, value] : query.Params) {
        database_.SetTextParam(name, value);
    }
    const auto table = database_.Query(query.Sql);
    // Columns are found by name, so the statement may return them in any order. The order here
    // must match the members filled by push_back below, or values land in the wrong ones.
    const std::array<int, 10> column = {
        table->ColumnIndex("A0000"),  table->ColumnIndex("A0117"), table->ColumnIndex("A0192"),
        table->ColumnIndex("A0101"),  table->ColumnIndex("XW"),    table->ColumnIndex("XL"),
        table->ColumnIndex("A0141A"), table->ColumnIndex("A0107"), table->ColumnIndex("A0104"),
        table->ColumnIndex("A0149"),
    };
    for (; !table->Eof(); table->MoveNext()) {
        list.push_back({table->Text(column[0]), table->Text(column[1]), table->Text(column[2]),
                        table->Text(column[3]), table->Text(column[4]), table->Text(column[5]),
                        table->Text(column[6]), table->Text(column[7]), table->Text(column[8]),
                        table->Text(column[9])});
    }
}

// Needs the module to have been created; the text is the message for a call that comes too early.
TdtmSQL& dtmSQL() {
    return ProcessWide<TdtmSQL>::Required("the data module has not been created");
}

} // namespace osmir
