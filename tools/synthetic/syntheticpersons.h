// The persons of the synthetic data: every set filled as the registration form would fill it,
// with names, valid identity numbers, dates in their natural order, current and former posts in
// the units of the tree, education, qualifications, training, rewards, family, assessments,
// contact data and, for a chosen share of them, a photo.
#pragma once

#include "base/clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace osmir {
class TPsnStru;
}

namespace osmir::synthetic {

class SyntheticCodes;
class SyntheticTree;

struct PersonOptions {
    double photoShare = 0.5;            // of the persons, those with a photo
    std::size_t photoBytes = 20 * 1024; // each photo's size
    CivilDate today{2025, 12, 31};      // every date lies before it
};

class SyntheticPersons {
public:
    SyntheticPersons(std::uint32_t seed, const PersonOptions& options, const SyntheticTree& tree,
                     const SyntheticCodes& codes);

    // Appends the posted rows of person `index` to the sets of the document. The same index
    // gives the same person, whatever was made before. Throws std::out_of_range for an index
    // outside 0 .. MostPersons() - 1.
    void Append(int index, TPsnStru& document) const;

    // How many persons can be made with distinct identity numbers: Append takes an index below.
    int MostPersons() const;

    // Whether person `index` has a photo: exactly the share asked for, spread evenly.
    bool HasPhoto(int index) const;

private:
    std::uint32_t seed_;
    PersonOptions options_;
    const SyntheticTree& tree_;
    const SyntheticCodes& codes_;
    std::vector<std::string> districts_; // GB2260 codes of counties and city districts
};

} // namespace osmir::synthetic
