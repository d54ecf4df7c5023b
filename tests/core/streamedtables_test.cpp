// Packages written with streamed person tables: the bytes are those of the whole document
// written at once with the same rows, in both encodings and both forms, whatever the batches.
#include "base/textcodec.h"
#include "model/psnstru.h"
#include "packagefixture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace osmir {
namespace {

using Row = std::vector<std::string>;

// Writes the same rows into a package in two ways and demands equal bytes. WrittenWhole stores
// every set into the document and then saves it; WrittenStreamed saves while a callback fills the
// set it is handed and flushes it batch by batch. Both work on the one document that SetUp loads
// in the encoding under test, so what one writing leaves there matters to the next. The streamed
// package is also loaded again and compared with kRows.
std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    // 956 bytes in all, two more than a multiple of three, so the Base64 text of this photo needs
    // padding.
    return bytes + std::string(700, '\xFF');
}

// Values that need escaping, that XML cannot carry, that GBK holds in two bytes; a photo of
// every byte; a set (A06) without rows.
const std::map<std::string, std::vector<Row>> kRows = {
    {"A01",
     {{"P1", "张三", "1", "19800101", "科长 & \"主任\" <副>", "一行\n二行\t三\r"},
      {"P2", "李\x01四", "2", "", "", ""},
      {"P3", "王五", "", "197001", "'引号'", "简历"},
      {"P4", "", "", "", "", ""},
      {"P5", "赵六", "1", "19991231", ">", "&amp;"}}},
    {"A02", {{"P1", "R1", "处长", "1"}, {"P1", "R2", "科员", "2"}, {"P3", "R3", "职员", "1"}}},
    {"A57", {{"P1", AllByteValues()}, {"P3", std::string(5000, 'x')}, {"P5", ""}}},
};

// Replaces the set's rows with those from `from` up to, but not including, `to`. Values go in by
// field position, and at() throws if a row holds fewer values than the set has fields.
void FillRows(TCommonStru& set, const std::vector<Row>& rows, std::size_t from, std::size_t to) {
    set.ClearData(DeletedRows::Discard);
    for (std::size_t r = from; r < to; ++r) {
        set.Append();
        for (int f = 0; f < set.FieldCount(); ++f) {
            set.GetField(f).SetValue(rows[r].at(static_cast<std::size_t>(f)));
        }
        set.PostRow();
    }
}

// A set missing from kRows, such as A06, gets the shared empty list. It is static so that the
// returned reference outlives the call.
const std::vector<Row>& RowsOf(const TCommonStru& set) {
    static const std::vector<Row> none;
    const auto found = kRows.find(set.SetCode());
    return found == kRows.end() ? none : found->second;
}

class StreamedTables : public ::testing::TestWithParam<std::tuple<const char*, PackageForm>> {
protected:
    void SetUp() override {
        std::string text = test::PackageWith("");
        const std::string encoding = std::get<0>(GetParam());
        // Changes the encoding name in the declaration, 5 being the length of "UTF-8". For GBK the
        // text itself is converted below, so that declaration and bytes agree.
        text.replace(text.find("UTF-8"), 5, encoding);
        test::LoadBytes(document, dir, encoding == "UTF-8" ? text : Utf8ToGbk(text));
        TCommonStru& orgs = *document.OrgSet();
        orgs.Append();
        orgs.FieldByName("B0111").SetValue("001.001");
        orgs.FieldByName("B0101").SetValue("省局 <总>");
        orgs.PostRow();
        document.SetOrgName("省局");
        for (int i = 0; i < document.SetCount(); ++i) {
            sets.push_back(&document.GetSet(i));
        }
    }

    static PackageForm Form() { return std::get<1>(GetParam()); }

    // Every set's rows stored into the document, then the document written whole.
    std::string WrittenWhole(std::size_t& dropped) {
        dropped = 0;
        for (TCommonStru* set : sets) {
            FillRows(*set, RowsOf(*set), 0, RowsOf(*set).size());
            dropped += set->StoreRows("");
            set->ClearData(DeletedRows::Discard);
        }
        // Unlike the other sets, the organisation set is not cleared after storing:
        // WrittenStreamed stores the same rows from it again.
        dropped += document.OrgSet()->StoreRows("");
        std::ostringstream out;
        dropped += document.SaveToStream(out, "B", Form());
        return out.str();
    }

    // The same rows streamed in batches of `batchRows`.
    std::string WrittenStreamed(std::size_t batchRows, std::size_t& dropped) {
        // Tables stored by an earlier writing have to go first, since a streamed set whose table
        // is already in the document is refused.
        document.DataSectionForWriting().remove_children();
        dropped = document.OrgSet()->StoreRows("");
        std::ostringstream out;
        dropped += document.SaveToStreamStreamed(
            out, "B", Form(), sets,
            [batchRows](TCommonStru& set, const std::function<void()>& flush) {
                const std::vector<Row>& rows = RowsOf(set);
                // For the five rows of A01 and batches of 2 the ranges are 0-2, 2-4 and 4-5, the
                // last one short. A set without rows is never flushed, and its part of the package
                // must still match. A batch size of zero would loop for ever.
                for (std::size_t from = 0; from < rows.size(); from += batchRows) {
                    // FillRows clears the batch before, so each flush finds only its own rows in
                    // the set.
                    FillRows(set, rows, from, std::min(rows.size(), from + batchRows));
                    flush();
                }
                set.ClearData(DeletedRows::Discard);
            });
        return out.str();
    }

    test::TempDir dir;
    TPsnStru document;
    std::vector<TCommonStru*> sets;
};

TEST_P(StreamedTables, WriteTheBytesOfTheWholeDocument) {
    std::size_t droppedWhole = 0;
    const std::string whole = WrittenWhole(droppedWhole);
    ASSERT_EQ(droppedWhole, 1U) << "the control character of P2's name";
    for (const std::size_t batchRows : {1U, 2U, 100U}) {
        SCOPED_TRACE(batchRows);
        std::size_t dropped = 0;
        EXPECT_EQ(WrittenStreamed(batchRows, dropped), whole);
        EXPECT_EQ(dropped, droppedWhole);
    }
}

TEST_P(StreamedTables, ReadBackHoldEveryRowAndThePhotosByteForByte) {
    std::size_t dropped = 0;
    test::WriteBytes(dir / "streamed", WrittenStreamed(2, dropped));
    TPsnStru loaded;
    loaded.LoadFromFile(dir / "streamed", Form());
    EXPECT_EQ(loaded.GetFileType(), "B");
    for (TCommonStru* set : sets) {
        SCOPED_TRACE(set->SetCode());
        TCommonStru& read = *loaded.FindSet(set->SetCode());
        read.LoadRows("");
        std::vector<Row> rows;
        for (read.First(); !read.Eof(); read.Next()) {
            Row row;
            for (int f = 0; f < read.FieldCount(); ++f) {
                row.push_back(read.GetField(f).GetValue());
            }
            rows.push_back(row);
        }
        std::vector<Row> expected = RowsOf(*set);
        // The photo of P1 contains the byte 1 and must keep it, while the name of P2 comes back
        // without it.
        if (set->SetCode() != "A57") { // photos go as Base64, every byte kept
            for (Row& row : expected) {
                for (std::string& value : row) {
                    std::erase(value, '\x01'); // XML cannot carry it
                }
            }
        }
        EXPECT_TRUE(rows == expected);
    }
}

// One table is stored beforehand and the callback supplies no rows, so the exception can only come
// from the table that is there.
TEST_P(StreamedTables, RefuseAStreamedSetWhoseTableIsAlreadyThere) {
    document.DataSectionForWriting().remove_children();
    sets.front()->StoreRows("");
    std::ostringstream out;
    EXPECT_THROW(document.SaveToStreamStreamed(out, "B", Form(), sets,
                                               [](TCommonStru&, const std::function<void()>&) {}),
                 std::logic_error);
}

// Two encodings and two forms give four runs of each test.
INSTANTIATE_TEST_SUITE_P(EncodingsAndForms, StreamedTables,
                         ::testing::Combine(::testing::Values("UTF-8", "GBK"),
                                            ::testing::Values(PackageForm::Plain,
                                                              PackageForm::Compressed)));

} // namespace
} // namespace osmir
