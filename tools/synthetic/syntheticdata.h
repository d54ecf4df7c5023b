// Synthetic registration data: an organisation tree and persons made from a seed, written into
// a program folder's database. The benchmarks, the robustness tests and the command osmir_synth
// use it; the same options give the same data.
#pragma once

#include "syntheticcodes.h"
#include "syntheticpersons.h"
#include "synthetictree.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace osmir {
class TdtmSQL;
class TPsnStru;
} // namespace osmir

namespace osmir::synthetic {

struct SyntheticOptions {
    std::uint32_t seed = 1;
    int persons = 1000;
    int units = 200; // the tree depends on the seed and this alone
    PersonOptions person;
};

class SyntheticData {
public:
    // The codes come from the code table file (Db/encode.db) of a program folder.
    SyntheticData(const SyntheticOptions& options, const std::filesystem::path& codeTableFile);
    SyntheticData(const SyntheticData&) = delete;
    SyntheticData& operator=(const SyntheticData&) = delete;

    const SyntheticOptions& Options() const { return options_; }
    const SyntheticTree& Tree() const { return tree_; }
    const SyntheticPersons& Persons() const { return persons_; }

private:
    SyntheticOptions options_;
    SyntheticCodes codes_;
    SyntheticTree tree_;
    SyntheticPersons persons_;
};

// Called after each stored batch with the persons stored so far.
using SyntheticProgress = std::function<void(int stored)>;

// Stores the tree and the persons through the data module, whose database must hold no
// organisations and no persons (std::runtime_error otherwise), with `document` as the working
// document (its sets are emptied). Persons go in batches, one transaction each.
void WriteSyntheticDatabase(const SyntheticData& data, TdtmSQL& dataModule, TPsnStru& document,
                            const SyntheticProgress& progress = nullptr);

} // namespace osmir::synthetic
