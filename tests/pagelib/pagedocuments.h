// Page documents for the page library's tests: fields with one value per page set, and a small
// template of a form with a name, a birth month, an identity number, a photo and a resume.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace osmir::pagelib::testing {

struct TField {
    std::string name;
    std::vector<std::string> values; // one per page set; with no page sets the first alone
    std::string kind;                // "att"; empty: none
};

// A page document (UTF-8) with `pageSets` as its "muti" and the template in a character-data
// section of `cell`.
std::string PageDocument(int pageSets, const std::vector<TField>& fields,
                         std::string_view pageTemplate);

// The same with the template as base64 text of `cell`.
std::string PageDocumentWithBase64Template(int pageSets, const std::vector<TField>& fields,
                                           std::string_view pageTemplate);

std::string Base64(std::string_view bytes);

// A template of one A4 page: the name "xing_m" (Song face, shrink), the birth month "chu_sny",
// the identity number "shen_fzh", the photo "zhao_p" (4:5) and the resume "jian_l" (columns).
std::string FormTemplate();

// The form's fields for persons given as name, birth month, identity number; the photo's bytes
// as its value (kind "img"), the resume of kind "cut".
std::vector<TField> FormFields(const std::vector<std::vector<std::string>>& persons,
                               const std::string& photo, const std::string& resume);

} // namespace osmir::pagelib::testing
