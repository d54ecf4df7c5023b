// The person list of the person-information area.
#include "shell/personlisting.h"

#include "datamodule/dtmsql.h"

#include <string>
#include <utility>
#include <vector>

namespace osmir {

TPersonListing::TPersonListing(TdtmSQL& dataModule) : dataModule_(dataModule) {}

void TPersonListing::Getlist(std::string_view nameText, std::string_view orgCode,
                             Subordinates subordinates) {
    personList_.clear();
    std::optional<TPersonQuery> query = BuildPersonListQuery(nameText, orgCode, subordinates);
    if (!query) {
        return;
    }
    lastPersonQuery_ = std::move(query);
    Run(*lastPersonQuery_);
}

void TPersonListing::Refresh() {
    if (lastPersonQuery_) {
        Run(*lastPersonQuery_);
    }
}

void TPersonListing::Run(const TPersonQuery& query) {
    try {
        dataModule_.QueryPersonList(query, personList_);
    } catch (...) {
        // The rows read before the failure are no listing of anything.
        personList_.clear();
        throw;
    }
}

void TPersonListing::DeletePersons(const std::vector<std::string>& personIds) {
    for (const std::string& id : personIds) {
        // A failed deletion leaves the person in the database; the list drops it all the same
        // until the next listing.
        static_cast<void>(dataModule_.DeletePerson(id));
        std::erase_if(personList_, [&id](const TPersonInfo& person) { return person.A0000 == id; });
    }
}

std::string TPersonListing::StatusText(std::string_view orgCaption) const {
    std::string text(orgCaption);
    if (!personList_.empty()) {
        text.append("  (共").append(std::to_string(personList_.size())).append("人)");
    }
    return text;
}

} // namespace osmir
