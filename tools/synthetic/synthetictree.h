// The organisation tree of the synthetic data: a provincial department (a legal-person unit)
// with its internal departments, and an organisation group of city bureaus (legal-person units)
// each with its sections and some with sub-sections. Codes follow the program's rules: the root
// is "001.001", a child is its parent's code, "." and three digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {
class TCommonStru;
}

namespace osmir::synthetic {

class SyntheticCodes;
class SyntheticRandom;

// Where a unit stands: it decides the posts its staff hold.
enum class UnitRole { kDepartment, kDepartmentOffice, kGroup, kBureau, kSection, kSubSection };

struct SyntheticUnit {
    std::string code;
    std::string parent; // empty for the root
    std::string name;
    std::string shortName;
    std::string kind;          // B0194: kLegalPersonUnit, kInternalDepartment or kOrgGroup
    std::string level;         // JGJB
    std::string region;        // GB2260 code of the place
    std::string unitCode;      // B0114 of legal-person units
    std::string orgPath;       // "|" + caption of each enclosing unit up to the legal-person unit
    std::string fullName;      // the legal-person unit's name followed by the units below it
    std::string shortFullName; // the same from the short names
    UnitRole role = UnitRole::kDepartment;
    int sortId = 0;   // among its siblings, from 1
    int staffing = 0; // administrative posts of a legal-person unit
};

class SyntheticTree {
public:
    // `unitCount` units (at least 1), the same for the same seed and count.
    SyntheticTree(std::uint32_t seed, int unitCount, const SyntheticCodes& codes);

    // Parents before their children, siblings in code order.
    const std::vector<SyntheticUnit>& Units() const { return units_; }
    // The units persons can serve in: every unit but the groups.
    const std::vector<const SyntheticUnit*>& ServingUnits() const { return serving_; }

    // Appends one posted row per unit to the organisation set.
    void WriteTo(TCommonStru& orgSet) const;

private:
    SyntheticUnit& Add(const SyntheticUnit* parent, std::string name, std::string shortName,
                       std::string_view kind, std::string level, UnitRole role);

    void AddCityBureaus(SyntheticRandom& random, const SyntheticCodes& codes,
                        std::string_view subject, const std::string& province);

    bool Full() const { return units_.size() == unitCount_; }

    std::size_t unitCount_ = 0;
    std::vector<SyntheticUnit> units_;
    std::vector<int> childCounts_; // per unit, by index
    std::vector<const SyntheticUnit*> serving_;
};

} // namespace osmir::synthetic
