// The registration sheet saved as a workbook, read back as the zip of XML documents it is: the
// texts, merges, hidden rows, column widths and row heights of the sheet, the faces, fills and
// frames of its cells, the progress of a save, the photo over the photo area,
// the default picture for a person without a photo, and the batch's files and failures.
#include "base/fileio.h"
#include "edit/excelexport.h"
#include "edit/registrationsheet.h"
#include "edit/sheet.h"
#include "registrationformfixture.h"
#include "support/osmirctl.h"
#include "support/tempprogramfolder.h"
#include "support/zipreader.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace osmir {
namespace {

using edit::TCellRange;
using edit::TSheet;
using test::PersonIds;
using test::RegistrationForm;

// The tests export the registration sheet of a person opened in the form, then read the written
// file back through Workbook and compare it with the sheet still held in memory. Workbook unzips
// the file once and turns its XML into maps keyed by cell reference, row or column, so whole maps
// are compared and a surplus entry fails as surely as a missing one. The order in each test
// matters: open a person, export, then read. Batch and command tests check the names, number and
// contents of the files instead, and how a failure ends the run.
constexpr int kEmuPerPixel = 9525;

// Letters are built from the right, counting without a zero digit, which is why 1 is taken off
// before each division. For 28, 27 % 26 = 1 gives B and 27 / 26 = 1 gives A, so AB; for 26, 25 %
// 26 = 25 gives Z and the loop ends. Zero or less gives an empty string.
std::string ColumnLetters(int col) {
    std::string letters;
    for (; col > 0; col = (col - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (col - 1) % 26));
    }
    return letters;
}

std::string CellRef(int col, int row) {
    return ColumnLetters(col) + std::to_string(row);
}

std::string RangeRef(const TCellRange& range) {
    return CellRef(range.col1, range.row1) + ":" + CellRef(range.col2, range.row2);
}

// A 24-bit bottom-up bitmap of the size, every pixel grey.
std::string Bitmap(int width, int height) {
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
    // 16, while a width of 120 needs 360 and stays at 360.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int pixelBytes = rowBytes * height;
    std::string bmp;
    // Writes the low byte first, as the bitmap format wants whatever the machine's own byte order:
    // put(54, 4) appends 36 00 00 00 in hexadecimal.
    const auto put = [&bmp](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    bmp += "BM";
    // The 54 bytes are the file header of 14 and the information header of 40, so the pixels start
    // at offset 54. A bitmap of 120 by 150 has 360 * 150 = 54000 pixel bytes and a file size of
    // 54054.
    put(static_cast<std::uint32_t>(54 + pixelBytes), 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(static_cast<std::uint32_t>(pixelBytes), 4);
    put(3780, 4); // 96 dpi
    put(3780, 4);
    put(0, 4);
    put(0, 4);
    bmp += std::string(static_cast<std::size_t>(pixelBytes), '\x80');
    return bmp;
}

// What a workbook holds, read from its XML documents.
struct Workbook {
    // The shared strings and the styles must be read before the rows, because cells refer to both
    // by index. An index beyond either list makes at() throw std::out_of_range, so a damaged
    // workbook surfaces as an exception from this constructor.
    explicit Workbook(const std::filesystem::path& file) : members(test::ReadZipMembers(file)) {
        Parse(sheet, "xl/worksheets/sheet1.xml");
        pugi::xml_document strings;
        Parse(strings, "xl/sharedStrings.xml");
        std::vector<std::string> shared;
        // The position in this list is the number a cell stores, so each item adds one entry. An
        // item with no text element directly under it adds an empty string and keeps the later
        // numbers right.
        for (const pugi::xml_node item : strings.child("sst").children("si")) {
            shared.emplace_back(item.child_value("t"));
        }
        ReadStyles();
        for (const pugi::xml_node row : sheet.child("worksheet").child("sheetData").children()) {
            if (row.attribute("hidden").as_int() == 1) {
                hiddenRows.insert(row.attribute("r").as_int());
            }
            // Points, three quarters of a pixel.
            rowPixels[row.attribute("r").as_int()] =
                static_cast<int>(std::lround(row.attribute("ht").as_double() * 4 / 3));
            for (const pugi::xml_node cell : row.children("c")) {
                // Recorded for cells without text as well, so the covered cells of a merged piece
                // can be checked for their share of the frame. A cell with no style attribute
                // reads as 0, the first format.
                looks[cell.attribute("r").value()] = formatLooks.at(cell.attribute("s").as_uint());
                // Type "s" means that the value is an index into the shared strings. A cell of
                // another type is left out of texts, so a text stored in some other way would show
                // up as missing in the comparisons.
                if (std::string_view(cell.attribute("t").value()) == "s") {
                    texts[cell.attribute("r").value()] =
                        shared.at(std::stoul(cell.child_value("v")));
                }
            }
        }
        for (const pugi::xml_node merge :
             sheet.child("worksheet").child("mergeCells").children("mergeCell")) {
            merges.insert(merge.attribute("ref").value());
        }
        for (const pugi::xml_node col : sheet.child("worksheet").child("cols").children("col")) {
            // The stored width counts the column's padding too: the pixels over the width of a
            // digit of the default font (7 pixels).
            const auto pixels =
                static_cast<int>(std::lround(col.attribute("width").as_double() * 7));
            // One element can stand for a run of equal columns: min 2 and max 4 set columns 2, 3
            // and 4, which lets the map be compared column by column with the sheet.
            for (int c = col.attribute("min").as_int(); c <= col.attribute("max").as_int(); ++c) {
                colPixels[c] = pixels;
            }
        }
    }

    // Each cell format of the styles described as "face size [bold] | fill | horizontal
    // vertical [wrap] | the sides framed with their style and colour".
    void ReadStyles() {
        pugi::xml_document styles;
        Parse(styles, "xl/styles.xml");
        const pugi::xml_node root = styles.child("styleSheet");
        std::vector<std::string> fonts;
        for (const pugi::xml_node font : root.child("fonts").children("font")) {
            std::string look = font.child("name").attribute("val").value();
            look += " " + std::string(font.child("sz").attribute("val").value());
            // The presence of the element counts as bold; its value is not looked at.
            if (font.child("b")) {
                look += " bold";
            }
            fonts.push_back(look);
        }
        std::vector<std::string> fills;
        for (const pugi::xml_node fill : root.child("fills").children("fill")) {
            const pugi::xml_node pattern = fill.child("patternFill");
            // In a solid fill the foreground colour is the one that covers the cell, so the
            // background colour is not read.
            fills.emplace_back(std::string_view(pattern.attribute("patternType").value()) == "solid"
                                   ? pattern.child("fgColor").attribute("rgb").value()
                                   : "no fill");
        }
        std::vector<std::string> borders;
        for (const pugi::xml_node border : root.child("borders").children("border")) {
            std::string look;
            // The order of the sides is fixed here, and the expected strings of the tests have to
            // list them in the same order: left, top, right, bottom.
            for (const char* side : {"left", "top", "right", "bottom"}) {
                const pugi::xml_node line = border.child(side);
                // A side may be present as an empty element; only one with a style is a drawn
                // line.
                if (line.attribute("style")) {
                    const pugi::xml_node color = line.child("color");
                    look += std::string(look.empty() ? "" : " ") + side + ":" +
                            line.attribute("style").value() + ":" +
                            (color.attribute("auto").as_bool() ? "auto"
                                                               : color.attribute("rgb").value());
                }
            }
            borders.push_back(look.empty() ? "no border" : look);
        }
        for (const pugi::xml_node format : root.child("cellXfs").children("xf")) {
            const pugi::xml_node alignment = format.child("alignment");
            // The fallbacks are the defaults of the file format, where an omitted attribute means
            // general horizontally and bottom vertically.
            std::string align =
                std::string(alignment.attribute("horizontal").as_string("general")) + " " +
                alignment.attribute("vertical").as_string("bottom");
            if (alignment.attribute("wrapText").as_bool()) {
                align += " wrap";
            }
            formatLooks.push_back(fonts.at(format.attribute("fontId").as_uint()) + " | " +
                                  fills.at(format.attribute("fillId").as_uint()) + " | " + align +
                                  " | " + borders.at(format.attribute("borderId").as_uint()));
        }
    }

    // The ASSERT macros return without a value, so this has to be a void function. A failure
    // leaves only this function: the caller goes on with an empty document when the member is
    // missing, and may then throw at the first lookup.
    void Parse(pugi::xml_document& document, const std::string& member) const {
        const auto found = members.find(member);
        ASSERT_NE(found, members.end()) << member;
        ASSERT_TRUE(document.load_string(found->second.c_str())) << member;
    }

    // The media files, by name.
    std::map<std::string, std::string> Media() const {
        std::map<std::string, std::string> media;
        for (const auto& [name, bytes] : members) {
            // The key keeps the whole path inside the zip, extension included, which the photo
            // test uses to tell the picture's format.
            if (name.starts_with("xl/media/")) {
                media.emplace(name, bytes);
            }
        }
        return media;
    }

    std::map<std::string, std::string> members;
    pugi::xml_document sheet;
    std::map<std::string, std::string> texts;
    std::set<std::string> merges;
    std::set<int> hiddenRows;
    std::map<int, int> colPixels;
    std::map<int, int> rowPixels;
    std::vector<std::string> formatLooks;
    std::map<std::string, std::string> looks; // by cell reference
};

// The picture's anchor in the drawing: the first cell and offset, and the size in pixels.
struct Anchor {
    int col = -1; // 0-based, as the drawing counts
    int colOffset = -1;
    int row = -1;
    int rowOffset = -1;
    long width = -1;
    long height = -1;
};

// Takes the first anchor under the drawing's root, whichever kind of anchor it is. The parser does
// not resolve namespaces, so the prefixes are part of the names and must match the file literally.
// A missing position makes std::stoi throw on the empty text.
Anchor PictureAnchor(const Workbook& workbook) {
    pugi::xml_document drawing;
    workbook.Parse(drawing, "xl/drawings/drawing1.xml");
    const pugi::xml_node anchor = drawing.first_child().first_child();
    const pugi::xml_node from = anchor.child("xdr:from");
    const pugi::xml_node extent =
        anchor.child("xdr:pic").child("xdr:spPr").child("a:xfrm").child("a:ext");
    // Drawings measure in EMU, 914400 to the inch, which at 96 pixels to the inch is 9525 to the
    // pixel. The division drops a remainder: an offset of 9525 gives 1, one of 9524 gives 0.
    return {std::stoi(from.child_value("xdr:col")),
            std::stoi(from.child_value("xdr:colOff")) / kEmuPerPixel,
            std::stoi(from.child_value("xdr:row")),
            std::stoi(from.child_value("xdr:rowOff")) / kEmuPerPixel,
            extent.attribute("cx").as_llong() / kEmuPerPixel,
            extent.attribute("cy").as_llong() / kEmuPerPixel};
}

// Both end columns of the range count. The widths come from the sheet, so the expected picture
// follows a change of the template.
int PhotoAreaWidth(const TSheet& sheet) {
    int width = 0;
    for (int col = edit::kExcelPhotoRange.col1; col <= edit::kExcelPhotoRange.col2; ++col) {
        width += sheet.GetColWidth(col);
    }
    return width;
}

int PhotoAreaHeight(const TSheet& sheet) {
    int height = 0;
    for (int row = edit::kExcelPhotoRange.row1; row <= edit::kExcelPhotoRange.row2; ++row) {
        height += sheet.GetRowHeight(row);
    }
    return height;
}

// The test framework builds a new fixture object for each test, so each has its own form and
// output folder and may change the database without affecting the next.
class ExcelExport : public RegistrationForm {
protected:
    // The first person with a stored photo, or without one, opened in the form.
    std::string OpenPersonWithPhoto(bool withPhoto) {
        for (const std::string& id : PersonIds(Database())) {
            form->OpenPerson(id);
            // The two sides differ exactly when the person fits: with a photo wanted, a stored one
            // gives false != true. StoredPhoto takes no person and answers for the one opened just
            // before, so the calls must stay in this order. The person returned is left open for
            // the export.
            if (edit::TRegistrationSheet::StoredPhoto().empty() != withPhoto) {
                return id;
            }
        }
        // This failure does not stop the test; the caller gets an empty id and the form stays on
        // the last person tried.
        ADD_FAILURE() << "no person " << (withPhoto ? "with" : "without") << " a photo";
        return {};
    }

    test::TempDir out;
};

TEST_F(ExcelExport, TheWorkbookShowsTheSheetsTextsMergesHiddenRowsAndWidths) {
    OpenPersonWithPhoto(true);
    // The current cell framed thick, as the window shows it.
    form->RefreshHighlight();
    const TSheet& sheet = form->Sheet();
    // Makes sure the thick frame really is on the sheet before the export. Without it the check at
    // the end, that no such line reached the workbook, would pass for nothing.
    ASSERT_EQ(
        sheet.GetCellBorder(sheet.GetCurrentCol(), sheet.GetCurrentRow(), edit::TBorderSide::Left),
        edit::kBorderThick);
    ASSERT_FALSE(sheet.MergedRanges().empty());
    const auto file = out.Dir() / "one.xlsx";
    edit::ExportPersonWorkbook(*form, file);
    const Workbook workbook(file);

    std::map<std::string, std::string> expectedTexts;
    std::set<int> expectedHidden;
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        if (sheet.IsRowHidden(row)) {
            expectedHidden.insert(row);
        }
        for (int col = 1; col <= sheet.GetColCount(); ++col) {
            // A merged piece has its text expected at its top left cell only; the cells it covers
            // must have none in the workbook.
            const TCellRange piece = sheet.GetMergedRange(col, row);
            std::string text = sheet.GetCellText(col, row);
            // Line breaks are compared as a bare line feed, so carriage returns are taken out of
            // the sheet's text first. A text that is empty after this is not expected in the
            // workbook.
            std::erase(text, '\r');
            if (piece.col1 == col && piece.row1 == row && !text.empty()) {
                expectedTexts[CellRef(col, row)] = text;
            }
        }
    }
    // A sheet with no hidden row would let the comparison of hidden rows succeed without testing
    // anything.
    ASSERT_FALSE(expectedHidden.empty());
    EXPECT_EQ(workbook.texts, expectedTexts);
    EXPECT_EQ(workbook.hiddenRows, expectedHidden);

    std::set<std::string> expectedMerges;
    for (const TCellRange& range : sheet.MergedRanges()) {
        expectedMerges.insert(RangeRef(range));
    }
    EXPECT_EQ(workbook.merges, expectedMerges);

    std::map<int, int> expectedWidths;
    for (int col = 1; col <= sheet.GetColCount(); ++col) {
        expectedWidths[col] = sheet.GetColWidth(col);
    }
    EXPECT_EQ(workbook.colPixels, expectedWidths);

    std::map<int, int> expectedHeights;
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        expectedHeights[row] = sheet.GetRowHeight(row);
    }
    EXPECT_EQ(workbook.rowPixels, expectedHeights);

    // Every line of the template is thin; the current cell's frame is not the workbook's.
    const std::string& styles = workbook.members.at("xl/styles.xml");
    // Finding the thin style first shows that the attribute is spelled as searched for, which
    // gives the absence on the next line its meaning.
    EXPECT_NE(styles.find("style=\"thin\""), std::string::npos);
    EXPECT_EQ(styles.find("style=\"medium\""), std::string::npos);
}

// A few cells of each kind as the template draws them: a label, an input cell, a heading band
// across the sheet and the resume, each piece framed on its outline only.
TEST_F(ExcelExport, CellsKeepTheirFacesFillsAlignmentAndFrames) {
    OpenPersonWithPhoto(true);
    const auto file = out.Dir() / "looks.xlsx";
    edit::ExportPersonWorkbook(*form, file);
    const Workbook workbook(file);
    // Follows the notation of ReadStyles, so "left" + frame reads "left:thin:auto". In C1:G1 the
    // first cell has the left line, while E1 in the middle has just top and bottom; a right line
    // on E1 would mean the piece was framed cell by cell.
    const std::string frame = ":thin:auto";
    const std::vector<std::pair<std::string, std::string>> cells{
        // "姓　　名" over A1:B1
        {"A1", "宋体 10 | FFEFEFEF | center center wrap | left" + frame + " top" + frame +
                   " bottom" + frame},
        {"B1", "宋体 10 | FFEFEFEF | center center wrap | top" + frame + " right" + frame +
                   " bottom" + frame},
        // The name over C1:G1
        {"C1",
         "宋体 10 | FFFFFFFF | left center | left" + frame + " top" + frame + " bottom" + frame},
        {"E1", "宋体 10 | FFFFFFFF | left center | top" + frame + " bottom" + frame},
        // "政治面貌" over A12:Z12
        {"A12", "宋体 11 bold | FFC9D7EE | left center | left" + frame + " top" + frame +
                    " bottom" + frame},
        {"M12", "宋体 11 bold | FFC9D7EE | left center | top" + frame + " bottom" + frame},
        {"Z12", "宋体 11 bold | FFC9D7EE | left center | top" + frame + " right" + frame +
                    " bottom" + frame},
        // The resume over C133:T152: its corner and a cell inside
        {"C133", "仿宋_GB2312 12 | FFFFFFFF | left top wrap | left" + frame + " top" + frame},
        {"J140", "仿宋_GB2312 12 | FFFFFFFF | left top wrap | no border"},
    };
    for (const auto& [cell, look] : cells) {
        const auto found = workbook.looks.find(cell);
        ASSERT_NE(found, workbook.looks.end()) << cell;
        EXPECT_EQ(found->second, look) << cell;
    }
}

TEST_F(ExcelExport, CodeCellsShowTheirCaptionsAndTheResumeItsLines) {
    OpenPersonWithPhoto(true);
    const auto file = out.Dir() / "one.xlsx";
    edit::ExportPersonWorkbook(*form, file);
    const Workbook workbook(file);
    int captions = 0;
    for (const edit::TCellPos& cell : form->Sheet().NamedCells()) {
        const std::string value = form->Sheet().GetCellValue(cell.col, cell.row);
        const std::string text = form->Sheet().GetCellText(cell.col, cell.row);
        // A cell whose value differs from the text it shows holds a code with a caption. Cells
        // where both are equal could not tell which of the two was exported, so they are passed
        // over.
        if (!value.empty() && !text.empty() && value != text) {
            ++captions;
            const auto shown = workbook.texts.find(CellRef(cell.col, cell.row));
            ASSERT_NE(shown, workbook.texts.end()) << CellRef(cell.col, cell.row);
            EXPECT_EQ(shown->second, text);
        }
    }
    // Guards against a person with no such cell, for whom the loop would check nothing.
    EXPECT_GT(captions, 0);
    const std::string resume = form->GetCellTextByName("JL");
    ASSERT_NE(resume.find('\n'), std::string::npos);
    // CurCol and CurRow are read on the understanding that the lookup of "JL" above has made that
    // cell the current one. Another lookup by name in between could point this at a different
    // cell.
    std::string shownResume = workbook.texts.at(CellRef(form->CurCol(), form->CurRow()));
    EXPECT_EQ(std::ranges::count(shownResume, '\n'), std::ranges::count(resume, '\n'));
}

// The progress rises from 0 through the rows of cells to 100, which comes once the workbook is
// saved whole.
TEST_F(ExcelExport, ProgressRisesToAHundredOnceTheWorkbookIsSaved) {
    OpenPersonWithPhoto(true);
    const auto file = out.Dir() / "progress.xlsx";
    std::vector<int> reported;
    bool savedAtHundred = false;
    // The callback runs while the export is under way and reads the file back at the moment 100
    // arrives, so a report of 100 before the file is complete on disk would be caught.
    edit::ExportPersonWorkbook(*form, file, edit::kSingleExportNarrower,
                               [&reported, &savedAtHundred, &file](int percent) {
                                   reported.push_back(percent);
                                   if (percent == 100) {
                                       savedAtHundred = !test::ReadZipMembers(file).empty();
                                   }
                               });
    ASSERT_GE(reported.size(), 10U);
    EXPECT_EQ(reported.front(), 0);
    EXPECT_EQ(reported.back(), 100);
    EXPECT_TRUE(std::ranges::is_sorted(reported));
    // Sorted and without equal neighbours together mean strictly rising: 0, 5, 5, 9 would pass the
    // line above and fail here.
    EXPECT_EQ(std::ranges::adjacent_find(reported), reported.end());
    EXPECT_TRUE(savedAtHundred);
}

struct PhotoCase {
    const char* name;
    bool withPhoto;
    int narrower;
};

// The test framework finds this overload through the type's namespace and prints the name in place
// of the raw bytes of the struct.
void PrintTo(const PhotoCase& photoCase, std::ostream* out) {
    *out << photoCase.name;
}

class ExcelPhoto : public ExcelExport, public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(ExcelPhoto, ThePictureCoversThePhotoAreaAndIsTheStoredPhotoOrTheDefault) {
    const std::string defaultPicture = Bitmap(120, 150);
    // Written in both cases and before the export. With a stored photo present, the test thus also
    // shows that the photo wins over the default picture.
    WriteWholeFile(folder.Paths().ImgDir() / "Default.bmp", defaultPicture);
    OpenPersonWithPhoto(GetParam().withPhoto);
    const auto file = out.Dir() / "photo.xlsx";
    edit::ExportPersonWorkbook(*form, file, GetParam().narrower);
    const Workbook workbook(file);

    const auto media = workbook.Media();
    ASSERT_EQ(media.size(), 1U);
    const std::string expected =
        GetParam().withPhoto ? edit::TRegistrationSheet::StoredPhoto() : defaultPicture;
    EXPECT_EQ(media.begin()->second, expected);
    // The stored photo goes in as JPEG, while the bitmap must keep another extension.
    EXPECT_EQ(media.begin()->first.ends_with(".jpeg"), GetParam().withPhoto);

    const Anchor anchor = PictureAnchor(workbook);
    // The sheet counts columns and rows from 1 and the drawing from 0, hence the 1 taken off. The
    // picture starts one pixel inside the first column, and only its width is reduced, by the
    // amount the case passes in; the height fills the area.
    EXPECT_EQ(anchor.col, edit::kExcelPhotoRange.col1 - 1);
    EXPECT_EQ(anchor.colOffset, 1);
    EXPECT_EQ(anchor.row, edit::kExcelPhotoRange.row1 - 1);
    EXPECT_EQ(anchor.rowOffset, 0);
    EXPECT_EQ(anchor.width, PhotoAreaWidth(form->Sheet()) - GetParam().narrower);
    EXPECT_EQ(anchor.height, PhotoAreaHeight(form->Sheet()));
}

// The names returned by the lambda become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    People, ExcelPhoto,
    ::testing::Values(PhotoCase{"PhotoSingle", true, edit::kSingleExportNarrower},
                      PhotoCase{"DefaultBatch", false, edit::kBatchExportNarrower}),
    [](const ::testing::TestParamInfo<PhotoCase>& photoCase) {
        return std::string(photoCase.param.name);
    });

TEST(PersonWorkbookPath, EveryNameGivesAFileDirectlyInTheFolder) {
    const std::filesystem::path folder = "/exports";
    const std::string id = "0A1B2C3D-0000-0000-0000-000000000001";
    // Slash, backslash and colon each become an underscore, while dots stay: the three slashes of
    // "../../etc/passwd" give ".._.._etc_passwd". The id behind the name keeps even "..", "." and
    // the empty name from being a folder reference or an empty file name.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"张三", "张三_" + id + ".xlsx"},
        {"a/b", "a_b_" + id + ".xlsx"},
        {"../../etc/passwd", ".._.._etc_passwd_" + id + ".xlsx"},
        {"..", ".._" + id + ".xlsx"},
        {".", "._" + id + ".xlsx"},
        {"", "_" + id + ".xlsx"},
        {"x\\y:z", "x_y_z_" + id + ".xlsx"},
    };
    for (const auto& [name, expected] : cases) {
        const std::filesystem::path path = edit::PersonWorkbookPath(folder, name, id);
        EXPECT_EQ(path.parent_path(), folder) << name;
        EXPECT_EQ(path.filename().string(), expected) << name;
    }
}

TEST_F(ExcelExport, TheBatchNamesItsFilesReportsProgressAndMakesTheFolder) {
    const std::vector<std::string> all = PersonIds(Database());
    // The database of the fixture must hold at least three persons, as the range is taken without
    // a check.
    const std::vector<std::string> ids(all.begin(), all.begin() + 3);
    Database().SetTextParam(":A0000", ids[1]);
    // Only the second person gets a name with path separators; the others show that ordinary names
    // pass through unchanged.
    Database().Execute("update A01 set A0101 = '../../外' where A0000 = :A0000");
    const auto target = out.Dir() / "new" / "folder";
    std::vector<std::pair<int, std::string>> progress;
    const edit::TExcelBatchResult result = edit::ExportExcelFiles(
        *form, target, ids, [&progress](int done, int total, const std::string& id) {
            EXPECT_EQ(total, 3);
            progress.emplace_back(done, id);
        });
    ASSERT_TRUE(result.ok) << result.failure;
    // The callback comes before each person, with the number already finished: 0, 1, 2 for three
    // persons. There is no closing call with 3.
    EXPECT_EQ(progress,
              (std::vector<std::pair<int, std::string>>{{0, ids[0]}, {1, ids[1]}, {2, ids[2]}}));
    std::set<std::filesystem::path> written;
    // The search starts at the outer folder and not at the target. Two steps up from new/folder is
    // exactly this outer folder, so a file that followed the "../../" of the name would be found
    // here and break the comparison.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.Dir())) {
        if (entry.is_regular_file()) {
            written.insert(entry.path());
        }
    }
    std::set<std::filesystem::path> expected;
    for (const std::string& id : ids) {
        form->OpenPerson(id);
        expected.insert(target / (form->GetCellTextByName("A0101") + "_" + id + ".xlsx"));
    }
    // The loop above built this path from the raw name; it is exchanged for the one with
    // underscores that the batch must use.
    expected.erase(target / ("../../外_" + ids[1] + ".xlsx"));
    expected.insert(target / (".._.._外_" + ids[1] + ".xlsx"));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(std::set<std::filesystem::path>(result.files.begin(), result.files.end()), written);
    for (const auto& file : written) {
        EXPECT_NO_THROW(Workbook{file}) << file;
    }
}

TEST_F(ExcelExport, TheFirstFailureStopsTheBatch) {
    // An empty selection counts as a failure, not as a batch that finished with nothing to do.
    EXPECT_FALSE(edit::ExportExcelFiles(*form, out.Dir(), {}).ok);

    const std::vector<std::string> all = PersonIds(Database());
    const std::vector<std::string> ids(all.begin(), all.begin() + 3);
    form->OpenPerson(ids[1]);
    // A folder where the second workbook goes: the file cannot be written.
    std::filesystem::create_directories(
        edit::PersonWorkbookPath(out.Dir(), form->GetCellTextByName("A0101"), ids[1]));
    int reached = 0;
    const edit::TExcelBatchResult result = edit::ExportExcelFiles(
        *form, out.Dir(), ids, [&reached](int, int, const std::string&) { ++reached; });
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.failure.find(ids[1]), std::string::npos) << result.failure;
    // The callback was reached for the first person and for the second, whose file then failed; a
    // 3 would mean that the batch went on. The first workbook stays on disk and in the result.
    EXPECT_EQ(reached, 2);
    ASSERT_EQ(result.files.size(), 1U);
    EXPECT_TRUE(std::filesystem::is_regular_file(result.files.front()));
}

// The command writes the files the batch names, one per person of the organisation, each with
// the person's photo; a wrong selection is a wrong command line.
TEST_F(ExcelExport, TheCommandWritesOneWorkbookPerSelectedPerson) {
    const std::string person = OpenPersonWithPhoto(true);
    const std::string photo = edit::TRegistrationSheet::StoredPhoto();
    const std::string name = form->GetCellTextByName("A0101");
    test::RunResult result = test::RunOsmirctlResults(
        "excel --person " + person + " --out " + test::Quoted(out / "one"), folder.Dir());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::filesystem::path file = out / "one" / (name + "_" + person + ".xlsx");
    EXPECT_EQ(result.output, file.string() + "\n");
    EXPECT_EQ(Workbook(file).Media().begin()->second, photo);

    const test::RunResult listed =
        test::RunOsmirctlResults("list --org 001.001 --include-sub", folder.Dir());
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    std::set<std::string> listedIds;
    for (const std::string& id : PersonIds(Database())) {
        // The id must open a line and end at a tab, so an id appearing elsewhere in the text does
        // not count. The leading line feed means that the very first line of the output is never
        // matched.
        if (listed.output.find("\n" + id + "\t") != std::string::npos) {
            listedIds.insert(id);
        }
    }
    ASSERT_FALSE(listedIds.empty());
    result = test::RunOsmirctlResults(
        "excel --org 001.001 --include-sub --out " + test::Quoted(out / "org"), folder.Dir());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::set<std::string> exportedIds;
    for (const auto& entry : std::filesystem::directory_iterator(out / "org")) {
        const std::string stem = entry.path().stem().string();
        // The id is what follows the last underscore, so underscores in a name do no harm:
        // "a_b_ID" gives "ID".
        exportedIds.insert(stem.substr(stem.rfind('_') + 1));
    }
    EXPECT_EQ(exportedIds, listedIds);

    // No output folder, no selection, and two selections at once all end with status 2. The
    // unknown person below is a well-formed command that fails in its work, which gives 1.
    const std::vector<std::string> wrongLines{"excel --person " + person, "excel --out x",
                                              "excel --org 001 --person " + person + " --out x"};
    for (const std::string& arguments : wrongLines) {
        EXPECT_EQ(test::RunOsmirctl(arguments, folder.Dir()).exitCode, 2) << arguments;
    }
    EXPECT_EQ(test::RunOsmirctl("excel --person nobody --out x", folder.Dir()).exitCode, 1);
}

} // namespace
} // namespace osmir
