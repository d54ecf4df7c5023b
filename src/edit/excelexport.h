// The registration sheet saved as an Excel workbook (.xlsx) that looks like the sheet, with the
// person's photo placed over the photo area, for one person or for a list of persons into one
// folder.
#pragma once

#include "edit/cellrange.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace osmir::edit {

class TSheet;
class TRegistrationSheet;

// A workbook that could not be written; the message names the file and the cause.
class EExcelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The range of the first worksheet the photo covers (V1:Z4).
inline constexpr TCellRange kExcelPhotoRange{22, 1, 26, 4};

// A picture over a range: its bytes (PNG, JPEG or BMP), placed `left` pixels right of the
// range's left edge, as tall as the range and `narrower` pixels narrower than it.
struct TExcelPicture {
    std::string bytes;
    TCellRange range = kExcelPhotoRange;
    int left = 1;
    int narrower = 1;
};

// A single export leaves the photo one pixel narrower than the photo area, a batch two.
inline constexpr int kSingleExportNarrower = 1;
inline constexpr int kBatchExportNarrower = 2;

// How much of a workbook is written, in percent: from 0 before anything is written, rising
// with the rows of cells, to 100 once the file is saved.
using TExcelProgress = std::function<void(int percent)>;

// One worksheet with the sheet's column widths, row heights, hidden rows, merged ranges, looks
// and the texts as the cells show them, set up to print on A4 across one page width; the
// picture, when given, placed over its range. Throws EExcelError.
void SaveAsExcel(const TSheet& sheet, const std::filesystem::path& file,
                 const TExcelPicture* picture = nullptr, const TExcelProgress& progress = {});

// The photo of the person the form shows, or Img/Default.bmp of the program folder when the
// person has none (empty bytes when that is missing too).
std::string PersonPhotoBytes(const TRegistrationSheet& form);

// The person the form shows, saved with the photo.
void ExportPersonWorkbook(const TRegistrationSheet& form, const std::filesystem::path& file,
                          int narrower = kSingleExportNarrower,
                          const TExcelProgress& progress = {});

// The file of a person in a batch folder: name + "_" + key + ".xlsx", the name's characters a
// file name cannot hold replaced, so that the file always lies directly in the folder.
std::filesystem::path PersonWorkbookPath(const std::filesystem::path& folder, std::string_view name,
                                         std::string_view personId);

struct TExcelBatchResult {
    bool ok = false;
    std::string failure;                      // why the batch stopped; empty when it did not
    std::vector<std::filesystem::path> files; // the workbooks written, in order
};

// Called before each person with the number of persons done so far and the total.
using TExcelBatchProgress = std::function<void(int done, int total, const std::string& personId)>;

// Every listed person opened in the form and saved into the folder (created when missing). The
// first failure stops the batch; an empty list is a failure too.
TExcelBatchResult ExportExcelFiles(TRegistrationSheet& form, const std::filesystem::path& folder,
                                   const std::vector<std::string>& personIds,
                                   const TExcelBatchProgress& progress = {});

} // namespace osmir::edit
