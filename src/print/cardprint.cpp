// Filling a print template: the page document's `data` gets one `d` child per field and person,
// its "muti" the number of page sets. The fields are found once per template, so that a long
// list of persons costs one look-up per field and person.
#include "print/cardprint.h"

#include "base/asciicase.h"
#include "base/clock.h"
#include "base/datehelper.h"
#include "base/stringhelper.h"
#include "datamodule/dtmsql.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <sstream>

namespace osmir::print {
namespace {

constexpr std::string_view kPersonSet = "A01";
constexpr std::string_view kPhotoSet = "A57";
constexpr std::string_view kFamilySet = "A60";
constexpr std::string_view kDataElement = "data";
constexpr std::string_view kFieldElement = "f";
constexpr std::string_view kFieldNameAttribute = "n";
constexpr std::string_view kCountAttribute = "muti";
constexpr const char* kValueElement = "d";
// Rows of each family field on the forms, numbered 0 to 6. Members past the seventh are not
// printed.
constexpr int kFamilyRows = 7;

constexpr std::array<std::string_view, 5> kDeceasedMarkers{"已去世", "已故", "病故", "死亡",
                                                           "逝世"};

// A family member's texts on the forms.
struct TFamilyRow {
    std::string relation;
    std::string name;
    std::string workUnit;
    std::string age;
    std::string status;
};

// The family fields, each with rows 0 to 6, in the order the forms name them.
struct TFamilyField {
    std::string_view prefix;
    std::string TFamilyRow::*value;
};
// FamilyValues walks this table field by field, so all rows of "cheng_w" come before those of
// "xing_m". A new entry needs seven matching fields in both templates.
const std::array<TFamilyField, 5> kFamilyFields{{{"cheng_w", &TFamilyRow::relation},
                                                 {"xing_m", &TFamilyRow::name},
                                                 {"gong_zdwjzw", &TFamilyRow::workUnit},
                                                 {"nian_l", &TFamilyRow::age},
                                                 {"zheng_zmm", &TFamilyRow::status}}};

// The simple fields: form field and the person set's field it shows.
struct TSimpleField {
    std::string_view name;
    std::string_view field;
};

bool NamedIgnoringCase(const pugi::xml_node node, std::string_view name) {
    return node.type() == pugi::node_element && EqualsIgnoringAsciiCase(node.name(), name);
}

pugi::xml_attribute AttributeIgnoringCase(const pugi::xml_node node, std::string_view name) {
    for (const pugi::xml_attribute attribute : node.attributes()) {
        if (EqualsIgnoringAsciiCase(attribute.name(), name)) {
            return attribute;
        }
    }
    return {};
}

// An attribute already there in another letter case, such as "MUTI", is overwritten, not joined by
// a second one; `name` is used as spelled only when none exists. The copy to std::string supplies
// the terminating zero that pugixml needs and a view does not promise.
void SetAttributeIgnoringCase(pugi::xml_node node, std::string_view name,
                              const std::string& value) {
    pugi::xml_attribute attribute = AttributeIgnoringCase(node, name);
    if (!attribute) {
        attribute = node.append_attribute(std::string(name).c_str());
    }
    attribute.set_value(value.c_str());
}

// "yyyymm" of today, the reference of every age on the forms.
std::string CurrentYearMonth() {
    const CivilDate today = Clock::Today();
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d%02d", today.year, today.month);
    return text.data();
}

// Depth first from `node` itself.
pugi::xml_node FirstElementNamed(const pugi::xml_node node, std::string_view name) {
    if (NamedIgnoringCase(node, name)) {
        return node;
    }
    for (const pugi::xml_node child : node.children()) {
        if (const pugi::xml_node found = FirstElementNamed(child, name)) {
            return found;
        }
    }
    return {};
}

// Every `f` below `node` in document order; the first of each name wins.
void IndexFields(const pugi::xml_node node,
                 std::unordered_map<std::string, pugi::xml_node>& fields) {
    for (const pugi::xml_node child : node.children()) {
        if (NamedIgnoringCase(child, kFieldElement)) {
            fields.try_emplace(
                UpperAscii(AttributeIgnoringCase(child, kFieldNameAttribute).value()), child);
        }
        IndexFields(child, fields);
    }
}

std::string Shown(const TCommonStru& set, std::string_view field) {
    return set.FieldByName(field).GetDisplayText();
}

// Without a birth date the age stays empty, and GetAge is not asked.
std::string AgeText(std::string_view birth, const std::string& reference) {
    return birth.empty() ? std::string() : std::to_string(TDateHelper::GetAge(birth, reference));
}

std::string FamilyField(std::string_view prefix, int row) {
    return std::string(prefix) + std::to_string(row);
}

} // namespace

std::filesystem::path CardTemplateFile(const AppPaths& paths, TCardForm form) {
    return paths.TableDir() / (form == TCardForm::Registration ? "gwydjb.xml" : "rmb.xml");
}

// Expects digits without separators: "19850312" and "198503" both give "1985.03". Text under six
// characters, such as "1985", is returned unchanged.
std::string YearMonthText(std::string_view date) {
    if (date.size() < 6) {
        return std::string(date);
    }
    std::string text(date.substr(0, 4));
    text += '.';
    text += date.substr(4, 2);
    return text;
}

// With one side empty the other stands alone, and equal texts are shown once, as when both schools
// are the same. Two different texts go on two lines, the education first; two empty ones give an
// empty text.
std::string EducationPair(std::string_view education, std::string_view degree) {
    if (education.empty() || degree.empty() || education == degree) {
        return std::string(education.empty() ? degree : education);
    }
    std::string pair(education);
    pair += "\r\n";
    pair += degree;
    return pair;
}

// A marker counts anywhere in the text, so "某厂职工（已故）" is a match. FamilyValues then leaves the
// member's age blank.
bool MarksDeceased(std::string_view workUnit) {
    return std::ranges::any_of(kDeceasedMarkers, [workUnit](std::string_view marker) {
        return workUnit.find(marker) != std::string_view::npos;
    });
}

TCardPrint::TCardPrint(AppPaths paths, TdtmSQL& dataModule, TPageSink sink)
    : paths_(std::move(paths)), dataModule_(dataModule), sink_(std::move(sink)) {
    // A print without a list does not bind again: it uses the sets bound here, or those bound for
    // the last person of an earlier list.
    BindSets();
}

void TCardPrint::PrintRegistrationForm(const TPersonList& persons) {
    Print(TCardForm::Registration, persons);
}

void TCardPrint::PrintAppointmentForm(const TPersonList& persons) {
    Print(TCardForm::Appointment, persons);
}

// A null list means the person already loaded, and nothing reaches the sink if that person gives
// no values. With a list, all persons go into one document, which is sent once at the end even if
// some were left out.
void TCardPrint::Print(TCardForm form, const TPersonList& persons) {
    // Loading the template again for each print drops the values that an earlier print appended to
    // the tree.
    LoadTemplate(CardTemplateFile(paths_, form));
    useFullPost_ = form == TCardForm::Appointment;
    if (!persons) {
        countText_ = "1";
        if (FillPerson()) {
            Show();
        }
        return;
    }
    countText_ = std::to_string(persons->size());
    for (const std::string& personId : *persons) {
        // The order matters: the person is loaded, the sets are written to their controls, the set
        // pointers are looked up again, and only then are the values read. Without the new look-up
        // FillPerson would rely on pointers taken for the previous person.
        dataModule_.LoadPerson(personId);
        TPsnStru& document = CurrentPsnStru();
        for (int i = 0; i < document.SetCount(); ++i) {
            document.GetSet(i).WriteToControls();
        }
        BindSets();
        FillPerson();
    }
    Show();
}

void TCardPrint::Show() const {
    std::ostringstream text;
    // Raw format adds no indentation or line breaks of its own between the elements.
    document_.save(text, "", pugi::format_raw);
    sink_(text.str());
}

void TCardPrint::LoadTemplate(const std::filesystem::path& file) {
    // data_ and the indexed fields are handles into document_, whose old tree load_file destroys.
    // They are dropped first, so that a throw below leaves none of them behind.
    data_ = {};
    fieldNodes_.clear();
    // parse_declaration keeps the template's own XML declaration in the tree, so Show writes it
    // back instead of the default one pugixml adds when there is none.
    const pugi::xml_parse_result parsed = document_.load_file(
        file.c_str(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed) {
        throw ECardPrintError(file.string() + ": " + parsed.description());
    }
    data_ = FirstElementNamed(document_.root(), kDataElement);
    if (!data_) {
        throw ECardPrintError(file.string() + ": no data element");
    }
    // The index stays good for the whole print, since appending children does not move existing
    // pugixml nodes. Its keys are in upper case, so look-ups must use UpperAscii too.
    IndexFields(data_, fieldNodes_);
}

void TCardPrint::BindSets() {
    const TPsnStru& document = CurrentPsnStru();
    // Each of the three pointers is tested for null where it is read: without the person set there
    // are no values at all, without the photo or family set just empty texts.
    person_ = document.FindSet(kPersonSet);
    photo_ = document.FindSet(kPhotoSet);
    family_ = document.FindSet(kFamilySet);
}

// Values are collected before the document is touched, so a failure while reading leaves it
// unchanged. The result matters only for a print without a list; the loop over a list ignores it.
bool TCardPrint::FillPerson() {
    try {
        const TCardValues values = PersonValues();
        if (values.empty()) {
            return false;
        }
        // Every person writes the same text here, the count Print set before the first one.
        SetAttributeIgnoringCase(data_, kCountAttribute, countText_);
        WriteValues(values);
        return true;
    } catch (const std::exception&) {
        // A person the template cannot take is left out; the others still print.
        return false;
    }
}

void TCardPrint::WriteValues(const TCardValues& values) {
    // Every field is found before the first is written: a template lacking one gets nothing of
    // this person.
    std::vector<pugi::xml_node> nodes;
    nodes.reserve(values.size());
    for (const auto& [name, value] : values) {
        const auto found = fieldNodes_.find(UpperAscii(name));
        if (found == fieldNodes_.end()) {
            throw ECardPrintError("the print template has no field " + name);
        }
        // `nodes` runs parallel to `values`: the node at i takes the value at i.
        nodes.push_back(found->second);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Each person adds one child to every field named in `values`, empty texts included,
        // behind those of earlier persons. TXmlPage picks children by position, so a skipped empty
        // value would move later persons' texts onto the wrong page set.
        nodes[i].append_child(kValueElement).text().set(values[i].second.c_str());
    }
}

// An empty result means there is no person row. Otherwise the list always has the same names, and
// WriteValues refuses the whole person if the template lacks one of them; a name added here must
// therefore exist in both templates.
TCardValues TCardPrint::PersonValues() const {
    if (person_ == nullptr || person_->RowCount() == 0) {
        return {};
    }
    TCommonStru& person = *person_;
    // The fields are read from the set's current row, so it is moved to the first one before any
    // Shown call.
    person.First();
    const std::string reference = CurrentYearMonth();
    const std::string birth = Shown(person, "A0107");
    TCardValues values;
    const auto add = [&values](std::string_view name, std::string value) {
        values.emplace_back(std::string(name), std::move(value));
    };
    const auto simple = [&](std::initializer_list<TSimpleField> fields) {
        for (const TSimpleField& field : fields) {
            add(field.name, Shown(person, field.field));
        }
    };
    const auto pair = [&](std::string_view name, std::string_view first, std::string_view second) {
        add(name, EducationPair(Shown(person, first), Shown(person, second)));
    };
    simple({{"xing_m", "A0101"}, {"xing_b", "A0104"}});
    add("chu_sny", YearMonthText(birth));
    // The age is worked out from A0107 as shown, not from the dotted text above, against a
    // reference such as "202403".
    add("sui", "(" + AgeText(birth, reference) + "岁)");
    simple({{"min_z", "A0117"}, {"ji_g", "A0111A"}, {"chu_sd", "A0114A"}, {"ru_dsj", "RDSJ"}});
    add("can_jgzsj", YearMonthText(Shown(person, "A0134")));
    simple({{"jian_kzk", "A0127A"}, {"zhuan_yjszw", "A0196"}, {"shu_xzyyhzc", "A0197"}});
    pair("quan_rzjy", "QRZXL", "QRZXW");
    pair("zai_zjy", "ZZXL", "ZZXW");
    pair("quan_byyx", "QRZXLXX", "QRZXWXX");
    pair("zai_byyx", "ZZXLXX", "ZZXWXX");
    // The appointment form shows A0192A, the registration form A0192.
    add("xian_rzw", Shown(person, useFullPost_ ? "A0192A" : "A0192"));
    simple({{"P1_JianL", "JL"}, {"jiang_cqk", "JCQK"}, {"nian_dkhjg", "NDKHJG"}});
    // Has no source and is always empty, but is still added so that this field gets its child for
    // every person like the others.
    add("cheng_bdw", {});
    simple({{"zz_mm", "A0141A"}, {"zw_cc", "A0149"}, {"sfzh", "A0184"}});
    add("P1_Photo", PhotoValue());
    FamilyValues(values);
    return values;
}

// Collects the members row by row, then hands the texts out field by field. Reading moves the
// family set's current row, which is left on the last row read.
void TCardPrint::FamilyValues(TCardValues& values) const {
    const std::string reference = CurrentYearMonth();
    std::array<TFamilyRow, kFamilyRows> rows{};
    // The smaller of the set's rows and seven; rows beyond it keep the empty texts they were
    // created with.
    const int count = family_ == nullptr ? 0 : std::min(family_->RowCount(), kFamilyRows);
    for (int row = 0; row < count; ++row) {
        family_->SetRowIndex(row);
        TFamilyRow& member = rows.at(static_cast<std::size_t>(row));
        member.relation = Shown(*family_, "A6001");
        member.name = Shown(*family_, "A6003");
        member.workUnit = Shown(*family_, "A6009");
        member.age = MarksDeceased(member.workUnit) ? std::string()
                                                    : AgeText(Shown(*family_, "A6005"), reference);
        member.status = Shown(*family_, "A6007");
    }
    // Always appends 5 × 7 = 35 values, "cheng_w0" to "zheng_zmm6", however few members there are,
    // so each family field gets a child for each person. Every text is used once and can be moved
    // out.
    for (const TFamilyField& field : kFamilyFields) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            values.emplace_back(FamilyField(field.prefix, static_cast<int>(row)),
                                std::move(rows.at(row).*field.value));
        }
    }
}

// Takes the first photo row only. The stored value, not its display text, is encoded as base64,
// the form TXmlPage::GetPicture decodes; an empty text there becomes a null image.
std::string TCardPrint::PhotoValue() const {
    if (photo_ == nullptr || photo_->RowCount() == 0) {
        return {};
    }
    photo_->First();
    return TStringHelper::Base64Encode(photo_->FieldByName("A5701").GetValue());
}

} // namespace osmir::print
