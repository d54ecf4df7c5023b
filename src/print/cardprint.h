// The two printed forms of a person, the registration form and the appointment and removal
// approval form: a print template (a page document whose `data` names the fields the form uses)
// filled with the values of one person or of a list of persons, one page set each, and handed
// as XML text to whatever shows or renders it. The page library is never called from here.
#pragma once

#include "base/apppaths.h"
#include "base/osmirerror.h"

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace osmir {
class TCommonStru;
class TdtmSQL;
} // namespace osmir

namespace osmir::print {

// A template that cannot be read, or a page document that lacks what a form needs.
class ECardPrintError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

enum class TCardForm {
    Registration, // 公务员登记表, Table/gwydjb.xml
    Appointment,  // 干部任免审批表, Table/rmb.xml
};

// The template file of the form in the program folder.
std::filesystem::path CardTemplateFile(const AppPaths& paths, TCardForm form);

// Receives the finished page document (UTF-8 XML text): the program shows it in the preview,
// osmirctl renders it into a file.
using TPageSink = std::function<void(const std::string& xml)>;

// A list of person keys (A0000), or none: the person loaded in the current document.
using TPersonList = std::optional<std::vector<std::string>>;

// The field values of the person loaded in the current document, in the order the forms name
// them: (field name, value).
using TCardValues = std::vector<std::pair<std::string, std::string>>;

// Values as printed: a date of at least six characters as "yyyy.mm", anything shorter as it is.
std::string YearMonthText(std::string_view date);
// An education and its degree (or a school and its major) in one box: the one that is given,
// both on two lines when they differ, one of them when they are the same.
std::string EducationPair(std::string_view education, std::string_view degree);
// True when a family member's work unit text says that the member has died.
bool MarksDeceased(std::string_view workUnit);

class TCardPrint {
public:
    // Binds the person, photo and family sets of the current document.
    TCardPrint(AppPaths paths, TdtmSQL& dataModule, TPageSink sink);

    // Load the form's template (ECardPrintError when it is missing or unreadable), fill it and
    // hand it to the sink: without a list for the loaded person, with one for every listed
    // person in list order, loading each.
    void PrintRegistrationForm(const TPersonList& persons = std::nullopt);
    void PrintAppointmentForm(const TPersonList& persons = std::nullopt);
    void Print(TCardForm form, const TPersonList& persons = std::nullopt);

    // The current post in full (A0192A) instead of its short form (A0192); set by the two
    // printing operations, the appointment form's on.
    bool UseFullPost() const { return useFullPost_; }
    void SetUseFullPost(bool useFull) { useFullPost_ = useFull; }

    // The values the person loaded in the current document gives the form; empty when the
    // person set has no row.
    TCardValues PersonValues() const;

private:
    void LoadTemplate(const std::filesystem::path& file);
    void BindSets();
    // Every field's value of the loaded person appended to its `f`; false, with nothing written,
    // when the person set has no row or anything fails.
    bool FillPerson();
    void WriteValues(const TCardValues& values);
    void Show() const;
    void FamilyValues(TCardValues& values) const;
    std::string PhotoValue() const;

    AppPaths paths_;
    TdtmSQL& dataModule_;
    TPageSink sink_;
    bool useFullPost_ = true;
    std::string countText_ = "1";
    pugi::xml_document document_;
    pugi::xml_node data_;
    // The first `f` below `data` for each field name, upper-cased.
    std::unordered_map<std::string, pugi::xml_node> fieldNodes_;
    TCommonStru* person_ = nullptr;
    TCommonStru* photo_ = nullptr;
    TCommonStru* family_ = nullptr;
};

} // namespace osmir::print
