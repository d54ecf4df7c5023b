// The organisation tree of the synthetic data.
#include "synthetictree.h"

#include "base/pinyin.h"
#include "model/commonstru.h"
#include "model/setcodes.h"
#include "syntheticcodes.h"
#include "syntheticrandom.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace osmir::synthetic {

namespace {

// The person sequences count up from stream 0, so the tree draws from the highest stream number,
// the one farthest from them. Its draws and theirs stay independent.
constexpr std::uint32_t kTreeStream = std::numeric_limits<std::uint32_t>::max();
// Add enforces this limit before it builds a code, because ThreeDigits cannot pad a longer number.
constexpr int kMostChildren = 999; // three digits per level

// Both strings are views into literals, so copying a Subject allocates nothing. The name is kept
// apart from the suffix because city bureaus put "局" after the same name.
struct Subject {
    std::string_view name;
    std::string_view provincialSuffix; // a department ("厅") or a bureau ("局")
};

constexpr std::array<Subject, 8> kSubjects = {{{"财政", "厅"},
                                               {"人力资源和社会保障", "厅"},
                                               {"自然资源", "厅"},
                                               {"生态环境", "厅"},
                                               {"交通运输", "厅"},
                                               {"农业农村", "厅"},
                                               {"市场监督管理", "局"},
                                               {"统计", "局"}}};

// Names are taken from the front, without repeats, so the order decides which departments a small
// tree has. The constructor asks for at least 8, so the list must not become shorter than that.
constexpr std::array<std::string_view, 14> kDepartmentNames = {
    "办公室",     "政策法规处", "规划发展处",   "人事处",    "财务处",
    "综合处",     "监督检查处", "科技信息处",   "审计处",    "对外合作处",
    "宣传教育处", "机关党委",   "离退休干部处", "应急管理处"};

// Each bureau takes its first 3 to 7 names; the upper bound is the list's size less two, so it
// moves when names are added.
constexpr std::array<std::string_view, 9> kSectionNames = {
    "办公室", "人事科", "财务科", "政策法规科", "综合科", "监督科", "信息科", "审批科", "执法科"};

constexpr std::array<std::string_view, 3> kSubSectionNames = {"综合股", "业务股", "督查股"};

// A place's name without its administrative suffix, for short names.
std::string WithoutPlaceSuffix(std::string name) {
    // The first match ends the search, so the order matters: "自治州" has to come before "州", and
    // "杭州市" loses only "市" to become "杭州" instead of going on to lose "州" as well.
    for (const std::string_view suffix : {"自治州", "地区", "盟", "市", "省", "州"}) {
        // The size test keeps a name that consists of nothing but a suffix from becoming empty.
        // Sizes are in bytes, which is consistent because whole suffixes are compared and cut.
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            name.resize(name.size() - suffix.size());
            break;
        }
    }
    return name;
}

// B0114 of a legal-person unit: 18 characters after the pattern of the unified social credit
// code (its check character is not computed).
std::string LegalUnitCode(SyntheticRandom& random, const std::string& region) {
    // The total of 18 is 2 + 6 + 10, so the region must be a six-character code, as the filters in
    // Cities and the constructor ensure.
    return "11" + region + random.Digits(10);
}

// The prefecture-level cities of a province (of every province for an empty code), in table
// order; municipalities have none.
std::vector<std::string> Cities(const SyntheticCodes& codes, const std::string& province) {
    std::vector<std::string> cities;
    for (const std::string& code : codes.Choosable("GB2260", province.substr(0, 2))) {
        // "330100" passes, while the province "330000" and the district "330102" do not.
        if (code.size() == 6 && code.ends_with("00") && !code.ends_with("0000")) {
            cities.push_back(code);
        }
    }
    return cities;
}

// Pads with zeros, 7 giving "007". The number must have at most three digits: with more, the
// unsigned subtraction would wrap round and the string constructor would throw.
std::string ThreeDigits(int number) {
    const std::string digits = std::to_string(number);
    return std::string(3 - digits.size(), '0') + digits;
}

} // namespace

// The parent must be null for the root or point into units_, since its index is found by pointer
// subtraction. The returned reference lets the caller fill in region, unit code and staffing.
SyntheticUnit& SyntheticTree::Add(const SyntheticUnit* parent, std::string name,
                                  std::string shortName, std::string_view kind, std::string level,
                                  UnitRole role) {
    // Going past the reserved capacity would reallocate units_ and leave parent pointers and
    // returned references dangling.
    if (Full()) {
        throw std::logic_error("the tree grew beyond the units it reserved");
    }
    SyntheticUnit unit;
    if (parent == nullptr) {
        unit.code = "001.001";
        unit.sortId = 1;
    } else {
        const auto parentIndex = static_cast<std::size_t>(parent - units_.data());
        const int sibling = ++childCounts_[parentIndex];
        if (sibling > kMostChildren) {
            throw std::runtime_error("organisation " + parent->code +
                                     " would get more than 999 "
                                     "sub-units");
        }
        // The second child of "001.001" gets "001.001.002".
        unit.code = parent->code + "." + ThreeDigits(sibling);
        unit.parent = parent->code;
        unit.sortId = sibling;
        // The region is copied at this moment, so a caller that changes a unit's region must do so
        // before adding its children.
        unit.region = parent->region;
        if (kind != kLegalPersonUnit) {
            // An internal unit is shown below the legal-person unit it belongs to.
            const bool parentCounts =
                parent->kind == kLegalPersonUnit || parent->kind == kInternalDepartment;
            unit.orgPath = parent->kind == kLegalPersonUnit ? "|" + parent->name
                           : parentCounts                   ? parent->orgPath + "|" + parent->name
                                                            : parent->orgPath;
            // Relies on the parent's names being complete already. A section "人事科" below "杭州市财政局"
            // becomes "杭州市财政局人事科".
            unit.fullName = parent->fullName + name;
            unit.shortFullName = parent->shortFullName + shortName;
        }
    }
    // A legal-person unit starts its full names afresh, so a bureau does not carry the names of
    // the group and the root above it. Its orgPath stays empty.
    if (kind == kLegalPersonUnit) {
        unit.fullName = name;
        unit.shortFullName = shortName;
    }
    unit.name = std::move(name);
    unit.shortName = std::move(shortName);
    unit.kind = kind;
    unit.level = std::move(level);
    unit.role = role;
    units_.push_back(std::move(unit));
    // Keeps childCounts_ in step with units_, so that one index serves both.
    childCounts_.push_back(0);
    return units_.back();
}

SyntheticTree::SyntheticTree(std::uint32_t seed, int unitCount, const SyntheticCodes& codes) {
    if (unitCount < 1) {
        throw std::invalid_argument("the organisation tree needs at least one unit");
    }
    // Reserved once: the units point at their parents while the tree grows.
    unitCount_ = static_cast<std::size_t>(unitCount);
    units_.reserve(unitCount_);
    childCounts_.reserve(unitCount_);
    SyntheticRandom random(seed, kTreeStream);

    // All draws come from one sequence, so adding, removing or moving one changes everything drawn
    // after it for the same seed.
    const Subject& subject = random.Pick(std::span<const Subject>(kSubjects));
    std::vector<std::string> provinces;
    for (const std::string& code : codes.Choosable("GB2260")) {
        // A province without cities is left out, which guarantees that AddCityBureaus has at least
        // one city to work with.
        if (code.size() == 6 && code.ends_with("0000") && !Cities(codes, code).empty()) {
            provinces.push_back(code);
        }
    }
    const std::string province = random.Pick(std::span<const std::string>(provinces));
    const std::string provinceName = codes.Caption("GB2260", province);
    const std::string departmentName =
        std::string(subject.name) + std::string(subject.provincialSuffix);
    SyntheticUnit& root = Add(nullptr, provinceName + departmentName, "省" + departmentName,
                              kLegalPersonUnit, "21", UnitRole::kDepartment);
    root.region = province;
    root.unitCode = LegalUnitCode(random, province);
    root.staffing = random.Between(60, 120);

    const int departments = random.Between(8, static_cast<int>(kDepartmentNames.size()));
    for (int d = 0; d < departments && !Full(); ++d) {
        const std::string name(kDepartmentNames[static_cast<std::size_t>(d)]);
        Add(&units_.front(), name, name, kInternalDepartment, "31", UnitRole::kDepartmentOffice);
    }
    if (!Full()) {
        AddCityBureaus(random, codes, subject.name, province);
    }
    // Pointers are collected only once the tree is complete; units_ must not grow or be reordered
    // afterwards.
    for (const SyntheticUnit& unit : units_) {
        if (unit.kind != kOrgGroup) {
            serving_.push_back(&unit);
        }
    }
}

// An organisation group under the root with a bureau per city, those of the root's province
// first, each with its sections; beyond one bureau per city, more sections in turn.
void SyntheticTree::AddCityBureaus(SyntheticRandom& random, const SyntheticCodes& codes,
                                   std::string_view subject, const std::string& province) {
    const std::size_t groupIndex = units_.size();
    Add(&units_.front(), "市级" + std::string(subject) + "部门", "市级部门", kOrgGroup, "",
        UnitRole::kGroup);
    std::vector<std::string> cities = Cities(codes, province);
    // The province's own cities are already at the front, so those sharing its two-digit prefix
    // are skipped here to avoid a second bureau.
    for (const std::string& city : Cities(codes, "")) {
        if (!city.starts_with(province.substr(0, 2))) {
            cities.push_back(city);
        }
    }
    std::vector<std::size_t> bureaus;
    for (const std::string& city : cities) {
        if (Full()) {
            break;
        }
        const std::string cityName = codes.Caption("GB2260", city);
        const std::string bureauName = std::string(subject) + "局";
        SyntheticUnit& bureau = Add(&units_[groupIndex], cityName + bureauName,
                                    WithoutPlaceSuffix(cityName) + bureauName, kLegalPersonUnit,
                                    "31", UnitRole::kBureau);
        // Replaces the province code inherited through the group, before the sections below copy
        // it.
        bureau.region = city;
        bureau.unitCode = LegalUnitCode(random, city);
        bureau.staffing = random.Between(20, 60);
        // Add appends at the end, so the last index is the bureau just made.
        const std::size_t bureauIndex = units_.size() - 1;
        bureaus.push_back(bureauIndex);
        const int sections = random.Between(3, static_cast<int>(kSectionNames.size()) - 2);
        for (int s = 0; s < sections && !Full(); ++s) {
            const std::string name(kSectionNames[static_cast<std::size_t>(s)]);
            Add(&units_[bureauIndex], name, name, kInternalDepartment, "41", UnitRole::kSection);
            if (random.Chance(20)) {
                const std::size_t sectionIndex = units_.size() - 1;
                const int subSections = random.Between(1, 2);
                for (int b = 0; b < subSections && !Full(); ++b) {
                    const std::string sub(kSubSectionNames[static_cast<std::size_t>(b)]);
                    Add(&units_[sectionIndex], sub, sub, kInternalDepartment, "50",
                        UnitRole::kSubSection);
                }
            }
        }
    }
    // Each round gives every bureau one more section, "业务1科", then "业务2科", until the count is
    // reached. The loop ends because a tree that is not yet full has at least one bureau here.
    for (int round = 1; !Full(); ++round) {
        for (const std::size_t bureau : bureaus) {
            if (Full()) {
                break;
            }
            const std::string name = "业务" + std::to_string(round) + "科";
            Add(&units_[bureau], name, name, kInternalDepartment, "41", UnitRole::kSection);
        }
    }
}

// Rows follow the order of units_, so a parent's row is posted before those of its children.
void SyntheticTree::WriteTo(TCommonStru& orgSet) const {
    for (const SyntheticUnit& unit : units_) {
        orgSet.Append();
        const auto set = [&orgSet](std::string_view field, const std::string& value) {
            orgSet.FieldByName(field).SetValue(value);
        };
        set(kOrgKey, unit.code);
        set(kOrgParentField, unit.parent);
        set("B0101", unit.name);
        set("B0104", GetPinyinInitials(unit.name));
        set("B0105", unit.shortName);
        set("B0114", unit.unitCode);
        set("B0117", unit.region);
        set("B0127", unit.level);
        set(kOrgTypeField, unit.kind);
        set("SORTID", std::to_string(unit.sortId));
        // Only legal-person units get these fields. The figures derive from staffing by integer
        // division: 100 gives "3" in B0185, "10" in B0198, "12" in B0151 and "20" in B0152. B0150
        // adds the two rounded quotients, here "32", so that it matches its parts exactly.
        if (unit.kind == kLegalPersonUnit) {
            set("B0124", unit.parent.empty() ? "20" : "40");
            set("B0131", "1003");
            set("B0183", "1");
            set("B0185", std::to_string(2 + unit.staffing % 3));
            set("B0196", std::to_string(unit.staffing));
            set("B0197", "0");
            set("B0198", std::to_string(unit.staffing / 10));
            set("B0151", std::to_string(unit.staffing / 8));
            set("B0152", std::to_string(unit.staffing / 5));
            set("B0150", std::to_string(unit.staffing / 8 + unit.staffing / 5));
        }
        orgSet.PostRow();
    }
}

} // namespace osmir::synthetic
