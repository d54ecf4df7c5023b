// The person list of the person-information area: the persons of the last listing, the
// statement that listed them (to list them again after an edit), deleting persons from it, and
// what the status bar says about it.
#pragma once

#include "datamodule/personinfo.h"
#include "datamodule/personlistquery.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {

class TdtmSQL;

class TPersonListing {
public:
    // The data module must outlive the listing.
    explicit TPersonListing(TdtmSQL& dataModule);

    // Entry i is row i of the list that shows it.
    const TPersonList& PersonList() const { return personList_; }
    // The statement of the last listing with its values; none before the first one.
    const std::optional<TPersonQuery>& LastPersonQuery() const { return lastPersonQuery_; }

    // Lists the persons of a name search (a name wins over the code) or of an organisation code;
    // with neither the list is emptied and the last statement is kept. A failing statement
    // (ESQLiteException) leaves the list empty and is still the last one.
    void Getlist(std::string_view nameText, std::string_view orgCode, Subordinates subordinates);
    // Runs the last statement again, so that edited persons show as they are now; nothing
    // happens before the first listing.
    void Refresh();
    // Deletes each person from the database in a transaction of its own and removes every entry
    // of the person from the list, whether or not its deletion succeeded.
    void DeletePersons(const std::vector<std::string>& personIds);

    // The status bar's text: the caption of the organisation, followed by "  (共N人)" when the
    // list is not empty.
    std::string StatusText(std::string_view orgCaption) const;

private:
    void Run(const TPersonQuery& query);

    TdtmSQL& dataModule_;
    TPersonList personList_;
    std::optional<TPersonQuery> lastPersonQuery_;
};

} // namespace osmir
