// The data module: the one owner of the connection to the program's database, which moves the
// rows of information sets between the package document in force and their tables, and runs
// the few special queries the forms need.
#pragma once

#include "base/newidcreator.h"
#include "datamodule/declaredschema.h"
#include "datamodule/personinfo.h"
#include "datamodule/personlistindex.h"
#include "datamodule/personlistquery.h"
#include "sqlite/sqlitedatabaseutf.h"
#include "sqlite/sqliteidmaps.h"

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {

class TCommonStru;
class TPsnStru;
class TSetInsertStatement;
class TValueStru;

// What a receive does with a received person whom the database holds already (the same name
// and identity card number).
enum class DuplicatePersons {
    Skip,    // the local person stays; the received one is not inserted
    Replace, // the local person is deleted from every set; the received one is inserted
};

class TdtmSQL {
public:
    // Opens the database and registers the identifier maps of a receive. Statements name only
    // the sets and fields of `localSchema`, a document holding the local field definitions;
    // the module keeps a copy of its names.
    TdtmSQL(const std::filesystem::path& databaseFile, const TPsnStru& localSchema);
    TdtmSQL(const TdtmSQL&) = delete;
    TdtmSQL& operator=(const TdtmSQL&) = delete;

    TSQLiteDatabaseUtf& Database() { return database_; }
    TNewIdCreator& IdCreator() { return idCreator_; }
    const TDeclaredSchema& Schema() const { return schema_; }
    const TPersonListIndex& PersonListing() const { return personListing_; }

    // The person's rows of every set into the current document, the base record first; true when
    // the person exists. An empty id loads every person's rows.
    bool LoadPerson(std::string_view personId);
    // The set's rows of the person (of everybody for an empty id); true when a row was read.
    bool LoadSetRows(std::string_view personId, TCommonStru& set);
    // Every row of the set, in its declared order, batch by batch: the set holds one batch (a
    // bounded number of rows and bytes) when `batch` is called, and is empty afterwards. The
    // rows of a large database never have to be held at once.
    void LoadSetRowsInBatches(TCommonStru& set, const std::function<void()>& batch);
    // The organisation (every organisation for an empty code) into the organisation set.
    bool LoadOrgSet(std::string_view orgCode);

    // Checks every value's length (throwing EFieldLengthError before anything changes), deletes
    // the stored rows of the first row's key and inserts the set's posted rows. Runs inside the
    // caller's transaction.
    void SaveSet(TCommonStru& set);
    // The same without deleting anything: the rows of a set read in batches, into tables that
    // hold none of theirs yet.
    void AppendSetRows(TCommonStru& set);
    // Every set of the current document, then `alsoStore` (writes of the saved persons' rows
    // composed from what the sets stored, such as the post titles), in one transaction; rolls
    // back and rethrows when anything fails, so that a failure stores nothing.
    bool SavePerson(const std::function<void()>& alsoStore = nullptr);
    // The organisation set in one transaction; false after rolling back on any failure.
    bool SaveOrgSet();
    // The same for a caller that reports why a save failed: rolls back and rethrows.
    void StoreOrgSet();

    // Runs `write`, statements that change rows of this person alone (titles and flags composed
    // from the stored rows), in one transaction: a failure rolls it back and is rethrown. The
    // listing index follows either way.
    void WritePersonRows(std::string_view personId, const std::function<void()>& write);

    void DeletePersonRows(const TCommonStru& set, std::string_view personId);
    // The person's rows of every table in one transaction; false after rolling back.
    bool DeletePerson(std::string_view personId);
    void DeleteOrgRow(std::string_view orgCode);
    // Empties every person table and the organisations, resets the structure flag, then
    // compacts the file; false after rolling back.
    bool ClearAllData();
    // The two halves of ClearAllData, for a caller that clears and refills in one transaction
    // of its own: the emptying (no transaction) and the compaction (outside any transaction).
    void ClearAllRows();
    void Compact();

    // The whole database replaced by the database file's content, in the open connection (a
    // restore point put back): the listing index is read again, and the current document's
    // header is read afresh, emptied first, so that nothing of the replaced content remains.
    // Outside a transaction; a failure leaves the database as it was.
    void ReplaceContent(const std::filesystem::path& databaseFile);

    // The next free child code under the parent; throws std::out_of_range when the parent's
    // last child code is "ZZZ".
    std::string NewOrgCode(std::string_view parentCode);
    static std::string NextCodeSegment(std::string_view segment);
    std::string NextSortId(std::string_view parentCode);
    bool HasSubUnits(std::string_view orgCode);
    bool IdCardExists(std::string_view idCardNumber, std::string_view personId);

    // The login check: false on any failure.
    bool CheckPassword(std::string_view password);
    // Stores the new password in hash form in the 'admin' row; false when the old one is not
    // accepted or there is no such row.
    bool ChangePassword(std::string_view oldPassword, std::string_view newPassword);

    // Insert the received document's organisations that were given new codes, and its persons
    // under fresh identifiers (replacing or skipping local persons of the same name and identity
    // card number). Run inside the receive transaction. Each row's values are checked as they
    // are stored: a value too long for its field throws EFieldLengthError, naming the row of the
    // received set, and the caller's rollback undoes the rows inserted before it.
    void ImportNewOrgs(const TPsnStru& received);
    // The same checks alone, for a receive that refuses a package before it writes anything:
    // the lengths of the organisations to be created under new codes, and of a received set's
    // rows on the values they would be stored with (every row, also of a person that will be
    // left out). Throws EFieldLengthError; writes nothing. The fresh identifiers they give are
    // those the insertion gives.
    void CheckNewOrgs(const TPsnStru& received);
    void CheckImportedRows(const TCommonStru& receivedSet);
    void ImportPersons(const TPsnStru& received, DuplicatePersons duplicates);
    // The two halves of ImportPersons, for a caller that reads and inserts the received sets
    // one at a time: the local duplicates of the received base record replaced (deleted) or
    // their package persons entered as not to be inserted; then the rows of one received set.
    // The duplicates are looked for among the stored persons up to the row `lastLocalPerson`
    // (LastPersonRow before the first insert), so that the persons a caller inserted between
    // two batches of the base record are never taken for duplicates. `rowDone` hears of every
    // row handled (rows done, rows of the set), for the progress of a long set.
    using TRowProgress = std::function<void(int done, int rows)>;
    std::int64_t LastPersonRow();
    void ImportDuplicates(const TCommonStru& receivedPersons, DuplicatePersons duplicates,
                          std::int64_t lastLocalPerson, const TRowProgress& rowDone = nullptr);
    void ImportSetRows(const TCommonStru& receivedSet, const TRowProgress& rowDone = nullptr);

    // Fills the current document's header from the 'admin' login row and the first organisation.
    void ReadHeaderInfo();
    // One "item" per organisation below the root, in code order; a failure ends the list.
    void BuildOrgTreeXml(pugi::xml_node root);

    // The persons of a listing, as its statement lists them. The organisation listings come
    // from the listing index, which follows every write; the others, and every listing inside
    // a transaction, run the statement.
    void QueryPersonList(const TPersonQuery& query, TPersonList& list);
    // Runs the listing's statement itself, whatever the listing.
    void QueryPersonListByStatement(const TPersonQuery& query, TPersonList& list);

private:
    std::optional<std::vector<std::string>>
    NewOrgValues(const TSetInsertStatement& insert, const TCommonStru& orgs, const TValueStru& row);
    std::string ImportedValue(const std::string& field, std::string value);
    void DeletePersonEverywhere(std::string_view personId);
    void DeleteSetRowsOf(const std::string& table, std::string_view personId);
    void InsertPostedRows(const TSetInsertStatement& insert, const TCommonStru& set);
    std::string DeclaredOrder(const TCommonStru& set) const;

    TSQLiteDatabaseUtf database_;
    // The identifier maps of a receive, in a temporary database: they grow with the rows
    // received.
    TSQLiteIdMaps idMaps_;
    TNewIdCreator idCreator_;
    TDeclaredSchema schema_;
    // Every write of person or organisation rows invalidates it; saving or deleting a person
    // brings it up to date again.
    TPersonListIndex personListing_;
};

// The program's data module in force (see ProcessWide), created at start-up. Throws
// std::logic_error while there is none.
TdtmSQL& dtmSQL();

} // namespace osmir
