// Synthetic registration data written into a database.
#include "syntheticdata.h"

#include "datamodule/dtmsql.h"
#include "model/commonstru.h"
#include "model/psnstru.h"

#include <algorithm>
#include <stdexcept>

namespace osmir::synthetic {

namespace {

// Stores a generated tree and its persons through the data module, using one working document over
// and over. WriteSyntheticDatabase first insists on an empty database, saves the units, then
// appends persons batch by batch, saving and clearing after each. The clearing matters: rows left
// in the document would still be there at the next save.
constexpr int kPersonsPerTransaction = 500;

void ClearSets(TPsnStru& document) {
    for (int s = 0; s < document.SetCount(); ++s) {
        document.GetSet(s).ClearData(DeletedRows::Discard);
    }
    document.OrgSet()->ClearData(DeletedRows::Discard);
}

void RequireEmpty(TdtmSQL& dataModule) {
    TSQLiteDatabase& database = dataModule.Database();
    if (database.QueryInt64("select count(*) from A01") != 0 ||
        database.QueryInt64("select count(*) from B01") != 0) {
        throw std::runtime_error("the database already holds organisations or persons");
    }
}

} // namespace

// The members are built in their declared order, codes_, tree_, persons_, because each takes the
// ones before it. The limit on persons is checked last, since persons_ has to count the districts
// first.
SyntheticData::SyntheticData(const SyntheticOptions& options,
                             const std::filesystem::path& codeTableFile)
    : options_(options), codes_(codeTableFile), tree_(options.seed, options.units, codes_),
      persons_(options.seed, options.person, tree_, codes_) {
    if (options.persons < 0 || options.persons > persons_.MostPersons()) {
        throw std::invalid_argument("the number of persons must lie between 0 and " +
                                    std::to_string(persons_.MostPersons()) +
                                    ", so that identity numbers stay distinct");
    }
}

void WriteSyntheticDatabase(const SyntheticData& data, TdtmSQL& dataModule, TPsnStru& document,
                            const SyntheticProgress& progress) {
    RequireEmpty(dataModule);
    ClearSets(document);
    data.Tree().WriteTo(*document.OrgSet());
    if (!dataModule.SaveOrgSet()) {
        throw std::runtime_error("the organisations could not be stored");
    }
    document.OrgSet()->ClearData(DeletedRows::Discard);
    const int persons = data.Options().persons;
    // With 1200 persons the batches end at 500, 1000 and 1200, and these are the values progress
    // receives. Batches saved before a failure stay stored.
    for (int first = 0; first < persons; first += kPersonsPerTransaction) {
        const int end = std::min(persons, first + kPersonsPerTransaction);
        for (int index = first; index < end; ++index) {
            data.Persons().Append(index, document);
        }
        dataModule.SavePerson(); // throws what failed, after rolling back
        ClearSets(document);
        if (progress) {
            progress(end);
        }
    }
}

} // namespace osmir::synthetic
