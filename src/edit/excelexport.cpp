// The workbook is written cell by cell from the sheet model: every cell of the sheet gets a
// format made of its own borders and the look of the piece (single cell or merged range) it
// belongs to, so that the outline of a merged range keeps the sides each of its cells draws.
#include "edit/excelexport.h"

#include "base/fileio.h"
#include "edit/registrationsheet.h"
#include "edit/sheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace osmir::edit {
namespace {

// The form cell whose text becomes the name part of each batch file name.
constexpr std::string_view kNameField = "A0101";
constexpr std::string_view kWorkbookExtension = ".xlsx";
constexpr std::uint8_t kPaperA4 = 9;
// Inches: narrow side margins leave the wide form as large as the page allows.
constexpr double kSideMargin = 0.4;
constexpr double kTopBottomMargin = 0.6;
// Rounding in the library's conversion must not lose the last pixel of the picture.
constexpr double kScaleSlack = 1e-6;

// How far a workbook is, in percent: the cells take most of the building, saving the file (where
// the library writes and compresses every part) the rest.
constexpr int kSizesWritten = 5;
constexpr int kCellsWritten = 60;
constexpr int kPictureWritten = 70;
constexpr int kSaved = 100;

// Each percent reported once, rising.
class ProgressReport {
public:
    explicit ProgressReport(const TExcelProgress& progress) : progress_(progress) {}

    // A percent equal to or below the last one reported is dropped, so the row loop may call this
    // for every row without repeating itself. An empty callback makes the call do nothing.
    void Reach(int percent) {
        if (progress_ && percent > reached_) {
            reached_ = percent;
            progress_(percent);
        }
    }

private:
    // Held by reference: the callback must live as long as the report, which it does as a
    // parameter of SaveAsExcel.
    const TExcelProgress& progress_;
    // Below zero, so that the opening Reach(0) still counts as a rise and is reported.
    int reached_ = -1;
};

// Runs only when an export is left early by an exception, since SaveAsExcel releases the handle
// before its own close. The library frees a workbook in workbook_close; the error that call
// returns is dropped here because another one is already on its way to the caller.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookCloser>;

// The message reads file, step, then the library's own text for the error, parted by colons.
[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view what, lxw_error error) {
    throw EExcelError(file.string() + ": " + std::string(what) + ": " + lxw_strerror(error));
}

// Turns the library's return codes into EExcelError, so the writing steps below can run in
// sequence without handing errors back.
void Check(const std::filesystem::path& file, std::string_view what, lxw_error error) {
    if (error != LXW_NO_ERROR) {
        Fail(file, what, error);
    }
}

lxw_color_t ExcelColor(std::uint32_t rgb) {
    // 0 means "no colour" to the library; black has its own value.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

// The thick frame only marks the current cell on screen: the workbook shows that cell as
// framed normally.
std::uint8_t ExcelBorder(int style) {
    return style == kBorderNone ? LXW_BORDER_NONE : LXW_BORDER_THIN;
}

std::uint8_t ExcelAlign(THorzAlign align) {
    switch (align) {
    case THorzAlign::Center:
        return LXW_ALIGN_CENTER;
    case THorzAlign::Right:
        return LXW_ALIGN_RIGHT;
    case THorzAlign::Left:
        break;
    }
    // Left leaves the switch and lands here, as would a value outside the enumeration.
    return LXW_ALIGN_LEFT;
}

std::uint8_t ExcelVAlign(TVertAlign align) {
    switch (align) {
    case TVertAlign::Top:
        return LXW_ALIGN_VERTICAL_TOP;
    case TVertAlign::Bottom:
        return LXW_ALIGN_VERTICAL_BOTTOM;
    case TVertAlign::Middle:
        break;
    }
    return LXW_ALIGN_VERTICAL_CENTER;
}

// What one cell of the workbook looks like: the piece's look with the cell's own borders;
// laid-out text wraps only at its own line breaks, which the workbook shows when wrapping is on.
struct CellLook {
    TCellFormat format;
    // The wrapping actually applied: LookOf sets it when the format asks for wrapping or when the
    // text was laid out, so Make reads this and not format.wrap.
    bool wrap = false;
    // FormatCache finds a look through this comparison, so a member added here also tells formats
    // apart.
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The workbook's formats, one per distinct look.
class FormatCache {
public:
    FormatCache(lxw_workbook& workbook, const TSheet& sheet) : workbook_(workbook), sheet_(sheet) {}

    // Searches the looks made so far one by one and makes a format only for a new one. The pointer
    // belongs to the workbook: callers must neither free it nor use it after the workbook is
    // closed.
    lxw_format* For(const CellLook& look) {
        const auto found = std::ranges::find(looks_, look, &Entry::first);
        if (found != looks_.end()) {
            return found->second;
        }
        lxw_format* format = Make(look);
        looks_.emplace_back(look, format);
        return format;
    }

private:
    using Entry = std::pair<CellLook, lxw_format*>;

    lxw_format* Make(const CellLook& look) const {
        // Owned by the workbook, freed when it is closed.
        lxw_format* format = workbook_add_format(&workbook_);
        const TCellFormat& cell = look.format;
        if (!cell.fontName.empty()) {
            format_set_font_name(format, cell.fontName.c_str());
        }
        format_set_font_size(format, cell.fontSize);
        if (cell.bold) {
            format_set_bold(format);
        }
        // The library tells horizontal from vertical alignment by the value passed, so the second
        // call adds to the first and does not replace it.
        format_set_align(format, ExcelAlign(cell.align));
        format_set_align(format, ExcelVAlign(cell.valign));
        if (look.wrap) {
            format_set_text_wrap(format);
        }
        // A cell in the default colour gets no pattern at all and so stays unfilled in the
        // workbook, rather than being painted in some fixed colour.
        if (cell.backColor != kDefaultColor) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, ExcelColor(sheet_.ColorOf(cell.backColor)));
        }
        using SetBorder = void (*)(lxw_format*, std::uint8_t);
        using SetColor = void (*)(lxw_format*, lxw_color_t);
        // The order left, top, right, bottom must match the index order of border and borderColor
        // in the cell format, because the loop uses one index for all three.
        constexpr std::array<std::pair<SetBorder, SetColor>, 4> kSides{{
            {format_set_left, format_set_left_color},
            {format_set_top, format_set_top_color},
            {format_set_right, format_set_right_color},
            {format_set_bottom, format_set_bottom_color},
        }};
        for (std::size_t side = 0; side < kSides.size(); ++side) {
            const int style = cell.border.at(side);
            if (style == kBorderNone) {
                continue;
            }
            kSides.at(side).first(format, ExcelBorder(style));
            // Frames (of the current cell too) are drawn in the default colour.
            if (style == kBorderThin && cell.borderColor.at(side) != kDefaultColor) {
                kSides.at(side).second(format,
                                       ExcelColor(sheet_.ColorOf(cell.borderColor.at(side))));
            }
        }
        return format;
    }

    lxw_workbook& workbook_;
    const TSheet& sheet_;
    std::vector<Entry> looks_;
};

// The look comes from the first cell of the piece and only the borders from the cell itself. In a
// merged range B2:C3, cell C3 gets the font, fill and alignment of B2 but draws its own right and
// bottom sides. For a single cell both are the same cell.
CellLook LookOf(const TSheet& sheet, const TCellRange& piece, int col, int row) {
    CellLook look{sheet.GetCellFormat(piece.col1, piece.row1), false};
    look.format.border = sheet.GetCellFormat(col, row).border;
    look.format.borderColor = sheet.GetCellFormat(col, row).borderColor;
    look.wrap = look.format.wrap || sheet.IsCellTextLaidOut(piece.col1, piece.row1);
    return look;
}

// The text as the cell shows it, with bare line breaks.
std::string ShownText(const TSheet& sheet, int col, int row) {
    std::string text = sheet.GetCellText(col, row);
    // A CR LF pair becomes a lone LF, the line break a workbook cell uses.
    std::erase(text, '\r');
    return text;
}

// The sheet counts rows and columns from 1, the library from 0: row 1 becomes 0 and column 22
// becomes 21, which is V. An argument of 0 would wrap round to a huge unsigned value, so callers
// pass only positions inside the sheet.
auto ExcelRow(int row) {
    return static_cast<lxw_row_t>(row - 1);
}
auto ExcelCol(int col) {
    return static_cast<lxw_col_t>(col - 1);
}

void WriteSizes(lxw_worksheet& worksheet, const TSheet& sheet, const std::filesystem::path& file) {
    for (int col = 1; col <= sheet.GetColCount(); ++col) {
        // Clamped before the cast, since a negative width turned unsigned would become a number in
        // the billions.
        const auto pixels = static_cast<std::uint32_t>(std::max(sheet.GetColWidth(col), 0));
        Check(
            file, "column width",
            worksheet_set_column_pixels(&worksheet, ExcelCol(col), ExcelCol(col), pixels, nullptr));
    }
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        lxw_row_col_options options{};
        // A hidden row is still given its height, so showing it again in the workbook brings it
        // back at its proper size.
        options.hidden = sheet.IsRowHidden(row) ? 1 : 0;
        const auto pixels = static_cast<std::uint32_t>(std::max(sheet.GetRowHeight(row), 0));
        Check(file, "row height",
              worksheet_set_row_pixels_opt(&worksheet, ExcelRow(row), pixels, nullptr, &options));
    }
}

// Merged ranges go first, then every cell. Merging writes the text into the first cell and fills
// the others with blanks in that cell's format; the loop afterwards replaces those blanks with
// ones carrying each cell's own borders. In the reverse order the merge would overwrite these
// borders.
void WriteCells(lxw_worksheet& worksheet, FormatCache& formats, const TSheet& sheet,
                const std::filesystem::path& file, ProgressReport& report) {
    for (const TCellRange& range : sheet.MergedRanges()) {
        Check(file, "merged range",
              worksheet_merge_range(&worksheet, ExcelRow(range.row1), ExcelCol(range.col1),
                                    ExcelRow(range.row2), ExcelCol(range.col2),
                                    ShownText(sheet, range.col1, range.row1).c_str(),
                                    formats.For(LookOf(sheet, range, range.col1, range.row1))));
    }
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        for (int col = 1; col <= sheet.GetColCount(); ++col) {
            const TCellRange piece = sheet.GetMergedRange(col, row);
            lxw_format* format = formats.For(LookOf(sheet, piece, col, row));
            if (!piece.IsSingleCell()) {
                // The first cell of a merged range is left alone: it already holds the text and
                // its own look, and a blank written over it would erase the text.
                if (col != piece.col1 || row != piece.row1) {
                    Check(file, "cell",
                          worksheet_write_blank(&worksheet, ExcelRow(row), ExcelCol(col), format));
                }
                continue;
            }
            const std::string text = ShownText(sheet, col, row);
            // An empty cell is written as a blank with a format so that its borders and fill still
            // appear. Other text goes in as a string even when it is all digits, so leading zeros
            // survive.
            Check(file, "cell",
                  text.empty()
                      ? worksheet_write_blank(&worksheet, ExcelRow(row), ExcelCol(col), format)
                      : worksheet_write_string(&worksheet, ExcelRow(row), ExcelCol(col),
                                               text.c_str(), format));
        }
        // Multiplying before dividing keeps the integer arithmetic from collapsing to zero. With
        // 40 rows, row 20 gives 5 + 55 * 20 / 40 = 32, and the last row gives 60. The row count
        // cannot be zero inside the loop.
        report.Reach(kSizesWritten + (kCellsWritten - kSizesWritten) * row / sheet.GetRowCount());
    }
}

void SetUpPrinting(lxw_worksheet& worksheet, const TSheet& sheet,
                   const std::filesystem::path& file) {
    worksheet_set_paper(&worksheet, kPaperA4);
    worksheet_set_portrait(&worksheet);
    // The library takes the margins in the order left, right, top, bottom.
    worksheet_set_margins(&worksheet, kSideMargin, kSideMargin, kTopBottomMargin, kTopBottomMargin);
    worksheet_center_horizontally(&worksheet);
    // One page across and, by the 0, as many pages down as the rows need.
    worksheet_fit_to_pages(&worksheet, 1, 0);
    // A sheet without rows or columns has no last cell, and converting 0 to the library's counting
    // would wrap round.
    if (sheet.GetColCount() > 0 && sheet.GetRowCount() > 0) {
        Check(file, "print area",
              worksheet_print_area(&worksheet, 0, 0, ExcelRow(sheet.GetRowCount()),
                                   ExcelCol(sheet.GetColCount())));
    }
}

// The pixel size of a range as the workbook lays it out.
int RangeWidth(const TSheet& sheet, const TCellRange& range) {
    int width = 0;
    for (int col = range.col1; col <= range.col2; ++col) {
        width += sheet.GetColWidth(col);
    }
    return width;
}

int RangeHeight(const TSheet& sheet, const TCellRange& range) {
    int height = 0;
    for (int row = range.row1; row <= range.row2; ++row) {
        // A hidden row takes no room in the workbook, so counting it would make the picture taller
        // than the area it covers.
        height += sheet.IsRowHidden(row) ? 0 : sheet.GetRowHeight(row);
    }
    return height;
}

// The picture the library took last: its size and resolution are known once it is inserted.
lxw_object_properties* LastPicture(const lxw_worksheet& worksheet) {
    lxw_object_properties* last = nullptr;
    // Walks the library's own linked list, where new pictures are appended at the end; the result
    // is null when the list is empty.
    for (lxw_object_properties* picture = worksheet.image_props->stqh_first; picture != nullptr;
         picture = picture->list_pointers.stqe_next) {
        last = picture;
    }
    return last;
}

// Inserts the picture at its natural size first, because the library reads the pixel size and
// resolution from the bytes only then, and afterwards sets the scale in the library's own record
// of the picture.
void PlacePicture(lxw_worksheet& worksheet, const TSheet& sheet, const TExcelPicture& picture,
                  const std::filesystem::path& file) {
    lxw_image_options options{};
    options.x_offset = static_cast<std::int32_t>(picture.left);
    options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
    const auto* bytes = reinterpret_cast<const unsigned char*>(picture.bytes.data());
    Check(file, "photo",
          worksheet_insert_image_buffer_opt(&worksheet, ExcelRow(picture.range.row1),
                                            ExcelCol(picture.range.col1), bytes,
                                            picture.bytes.size(), &options));
    lxw_object_properties* inserted = LastPicture(worksheet);
    // Both sizes are divisors below, so a picture without them is refused here.
    if (inserted == nullptr || inserted->width <= 0 || inserted->height <= 0) {
        throw EExcelError(file.string() + ": photo: the picture has no size");
    }
    // The library scales by the picture's resolution over 96 dpi and by the scale given.
    const double width = RangeWidth(sheet, picture.range) - picture.narrower;
    const double height = RangeHeight(sheet, picture.range);
    // The divisor is the width the picture would have unscaled. One 300 pixels wide at 192 dpi
    // shows as 300 * 96 / 192 = 150 pixels; for a range of 101 pixels and narrower 1 the scale is
    // 100 / 150, about 0.667. The two axes are scaled separately, so the picture takes the shape
    // of the range, not its own proportions.
    inserted->x_scale = (width + kScaleSlack) / (inserted->width * 96.0 / inserted->x_dpi);
    inserted->y_scale = (height + kScaleSlack) / (inserted->height * 96.0 / inserted->y_dpi);
}

// A character a file name cannot hold on any of the systems the workbooks travel to.
bool UnsafeInFileName(char c) {
    // Unsigned, because the bytes of non-ASCII UTF-8 letters may be negative as char and would
    // then pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

} // namespace

// Builds the whole workbook in memory and writes it out only at the closing call. Each failing
// step throws EExcelError, and the handle then closes the workbook.
void SaveAsExcel(const TSheet& sheet, const std::filesystem::path& file,
                 const TExcelPicture* picture, const TExcelProgress& progress) {
    ProgressReport report(progress);
    report.Reach(0);
    lxw_workbook_options options{};
    // WriteCells goes back to rows already touched by the merged ranges, which the library's
    // constant memory mode does not allow, as it flushes each row once a later one begins.
    options.constant_memory = LXW_FALSE;
    WorkbookHandle workbook(workbook_new_opt(file.c_str(), &options));
    if (!workbook) {
        throw EExcelError(file.string() + ": the workbook cannot be created");
    }
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (worksheet == nullptr) {
        throw EExcelError(file.string() + ": the worksheet cannot be created");
    }
    FormatCache formats(*workbook, sheet);
    WriteSizes(*worksheet, sheet, file);
    report.Reach(kSizesWritten);
    WriteCells(*worksheet, formats, sheet, file, report);
    SetUpPrinting(*worksheet, sheet, file);
    // A picture with empty bytes counts as none: ExportPersonWorkbook always passes one, even when
    // neither a photo nor the default image was found.
    if (picture != nullptr && !picture->bytes.empty()) {
        PlacePicture(*worksheet, sheet, *picture, file);
    }
    report.Reach(kPictureWritten);
    // Closing writes the file and frees the workbook.
    Check(file, "saving", workbook_close(workbook.release()));
    // Reached only after a successful save, so a callback that sees 100 knows the file was
    // written.
    report.Reach(kSaved);
}

// The stored photo comes from a static call; the form itself only supplies the image folder for
// the fallback.
std::string PersonPhotoBytes(const TRegistrationSheet& form) {
    std::string photo = TRegistrationSheet::StoredPhoto();
    if (!photo.empty()) {
        return photo;
    }
    const std::filesystem::path picture = form.Paths().ImgDir() / "Default.bmp";
    std::error_code missing;
    // With the error code passed, a path that cannot be examined counts as missing instead of
    // throwing.
    return std::filesystem::exists(picture, missing) ? ReadWholeFile(picture) : std::string();
}

void ExportPersonWorkbook(const TRegistrationSheet& form, const std::filesystem::path& file,
                          int narrower, const TExcelProgress& progress) {
    // The range and left offset keep the defaults of TExcelPicture.
    TExcelPicture photo;
    photo.bytes = PersonPhotoBytes(form);
    photo.narrower = narrower;
    SaveAsExcel(form.Sheet(), file, &photo, progress);
}

// Replaces byte by byte in both parts, so a name "A/B" with the key "12" gives "A_B_12.xlsx" and
// no separator can lead out of the folder. An empty name still gives a valid file, "_12.xlsx".
std::filesystem::path PersonWorkbookPath(const std::filesystem::path& folder, std::string_view name,
                                         std::string_view personId) {
    std::string fileName;
    fileName.reserve(name.size() + personId.size() + kWorkbookExtension.size() + 1);
    for (const char c : name) {
        fileName += UnsafeInFileName(c) ? '_' : c;
    }
    fileName += '_';
    for (const char c : personId) {
        fileName += UnsafeInFileName(c) ? '_' : c;
    }
    fileName += kWorkbookExtension;
    return folder / fileName;
}

// Failures of the folder or of a person are returned in the result, not thrown. When the batch
// stops midway, the workbooks already written stay on disk and in result.files, and the form is
// left on the last person it opened.
TExcelBatchResult ExportExcelFiles(TRegistrationSheet& form, const std::filesystem::path& folder,
                                   const std::vector<std::string>& personIds,
                                   const TExcelBatchProgress& progress) {
    TExcelBatchResult result;
    if (personIds.empty()) {
        result.failure = "no person to export";
        return result;
    }
    std::error_code error;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        result.failure = folder.string() + ": " + error.message();
        return result;
    }
    const int total = static_cast<int>(personIds.size());
    for (int done = 0; done < total; ++done) {
        const std::string& personId = personIds.at(static_cast<std::size_t>(done));
        // Called outside the try block, so an exception from the callback reaches the caller
        // instead of being recorded as this person's failure.
        if (progress) {
            progress(done, total, personId);
        }
        try {
            // Must come before the path is made, since the name is read from the form and would
            // otherwise belong to the previous person.
            form.OpenPerson(personId);
            const std::filesystem::path file =
                PersonWorkbookPath(folder, form.GetCellTextByName(kNameField), personId);
            ExportPersonWorkbook(form, file, kBatchExportNarrower);
            // Added only after the export returned, so a workbook that failed is not listed.
            result.files.push_back(file);
        } catch (const std::exception& failure) {
            result.failure = personId + ": " + failure.what();
            return result;
        }
    }
    result.ok = true;
    return result;
}

} // namespace osmir::edit
