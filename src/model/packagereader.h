// Reading a package too large to be held: the file is read in passes, each decompressing and
// decoding it as it goes. The first pass loads the document without the person rows (the
// schema, the header, the organisations) and checks and counts every row; each further pass
// hands the rows of the person sets over batch by batch, so that only one batch is held.
#pragma once

#include "model/fileprogress.h"
#include "model/packageform.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {

class TCommonStru;
class TPsnStru;

class TPackageReader {
public:
    // Which sets a pass reads, and what is done with each batch of a set's rows.
    using TWanted = std::function<bool(const TCommonStru& set)>;
    using TBatch = std::function<void(TCommonStru& set)>;

    TPackageReader(std::filesystem::path file, PackageForm form);

    const std::filesystem::path& File() const { return file_; }
    PackageForm Form() const { return form_; }

    // The first pass: `document` gets the package as LoadFromFile would give it, without the
    // rows of the person tables; every row is parsed once as a check. Throws as LoadFromFile
    // does for a file that cannot be read, is not its form or not well-formed, and leaves the
    // document as it was then.
    void LoadDocument(TPsnStru& document, const TFileProgress& progress = nullptr);
    // The z:row elements of the data table with that id, as a set loads them.
    int RowCount(std::string_view setCode) const;
    // Whether a pass meets every row of the set's table before any row of another table that
    // a set of `document` reads (true when the table has no row).
    bool RowsComeFirst(const TPsnStru& document, std::string_view setCode) const;

    // A further pass: the rows of each set of `document` that `wanted` names, in the order of
    // the file, into that set batch by batch, `batch` called with each (the set is empty again
    // afterwards). The organisations are in the document already and are never passed here.
    void ReadRows(TPsnStru& document, const TWanted& wanted, const TBatch& batch,
                  const TFileProgress& progress = nullptr) const;

    // The name (A0101) in the first row of the data table A01 whose A0000 is exactly the id, as
    // TPsnStru::GetPersonName finds it in a whole document: a pass of its own.
    std::string PersonName(std::string_view personId) const;

private:
    std::filesystem::path file_;
    PackageForm form_;
    std::map<std::string, int> rowCounts_; // by folded table id
    std::vector<std::string> rowOrder_;    // folded ids of the tables with rows, as they come
};

} // namespace osmir
