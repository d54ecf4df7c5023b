// One row of the person list: the columns a listing statement selects for one person.
#pragma once

#include <string>
#include <vector>

namespace osmir {

struct TPersonInfo {
    std::string A0000;  // person key
    std::string A0117;  // nationality code
    std::string A0192;  // work unit and post
    std::string A0101;  // name
    std::string XW;     // degree of the row flagged as highest degree
    std::string XL;     // education of the row flagged as highest education
    std::string A0141A; // first political affiliation code
    std::string A0107;  // date of birth
    std::string A0104;  // sex code
    std::string A0149;  // post level
};

// The persons of a listing in the statement's order; a person whose highest-education or
// highest-degree rows are ambiguous occurs once per combination.
using TPersonList = std::vector<TPersonInfo>;

} // namespace osmir
