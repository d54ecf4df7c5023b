// A long run of the data module on the delivered field definitions: persons with random valid
// values in every set are saved, loaded, saved again with other values and deleted, and after
// every step what loads must be what was saved, for that person and for the others still held.
// The run is the same for the same seed (OSMIR_SOAK_SEED, OSMIR_SOAK_CYCLES to change them).
#include "base/textcodec.h"
#include "datamodule/dtmsql.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "model/setcodes.h"
#include "sqlite/sqlitetable.h"
#include "support/documentrows.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace osmir {
namespace {

using test::ClearDocument;
using test::Rows;
using test::SortedRows;

using PersonRows = std::map<std::string, Rows>; // by set code

constexpr unsigned kDefaultSeed = 20240611;
constexpr int kDefaultCycles = 1000;
constexpr std::size_t kPersonsHeld = 12; // the most persons the database holds at a time

unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text == nullptr || *text == '\0' ? fallback : std::stoul(text);
}

// Characters that GBK holds: the hanzi of GB2312's first level, a row of its symbols and the
// GBK extension area below it; each counts two bytes of a field's length.
std::vector<std::string> GbkCharacters() {
    std::vector<std::string> characters;
    const auto add = [&characters](int lead, int trail) {
        const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
        characters.push_back(GbkToUtf8(std::string_view(bytes, 2)));
    };
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) {
            add(lead, trail);
        }
    }
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
        add(0xA1, trail);
    }
    for (int lead = 0x81; lead <= 0xA0; lead += 7) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F) {
                add(lead, trail);
            }
        }
    }
    return characters;
}

// Random values that the forms would accept for each field of the delivered definitions.
class RandomValues {
public:
    RandomValues(unsigned seed, TdtmSQL& module, std::vector<std::string> orgCodes)
        : random_(seed), hanzi_(GbkCharacters()), orgCodes_(std::move(orgCodes)) {
        codeTables_.LoadFixedTables(AppPaths(test::BuiltProgramDir()).CodeTableFile());
        ReadColumnTypes(module);
    }

    std::string Id() {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string id;
        for (int i = 0; i < 36; ++i) {
            id += (i == 8 || i == 13 || i == 18 || i == 23) ? '-' : kHex[Below(16)];
        }
        return id;
    }

    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    bool Chance(int percent) { return Below(100) < percent; }

    std::string Value(const TCommonStru& set, const TFieldInfo& field) {
        const std::string& type = columnTypes_.at(set.SetCode() + "." + field.GetFieldName());
        const auto length = static_cast<std::size_t>(field.GetMaxLength());
        if (Chance(15)) {
            return "";
        }
        if (type == "BLOB") {
            return Bytes();
        }
        if (type == "INTEGER") { // a sort number, as many digits as the field takes
            int bound = 1;
            for (std::size_t digits = 0; digits < std::min<std::size_t>(length, 5); ++digits) {
                bound *= 10;
            }
            return std::to_string(Below(bound));
        }
        switch (field.GetDataType()) {
        case TDataType::atcod:
            return Code(field.GetCodeTable(), length);
        case TDataType::atdat:
            return Date(length);
        default:
            return Text(length);
        }
    }

private:
    void ReadColumnTypes(TdtmSQL& module) {
        for (const TDeclaredSchema::Set* set : module.Schema().PersonSets()) {
            const auto columns = module.Database().Query("PRAGMA table_info(" + set->Code() + ")");
            for (; !columns->Eof(); columns->MoveNext()) {
                columnTypes_[set->Code() + "." + columns->TextByName("name")] =
                    columns->TextByName("type");
            }
        }
    }

    // Text within the field's GBK length: now and then exactly as long as it may be, mostly
    // shorter; hanzi and printable ASCII (quotes, "<", "&" and "%" among them) mixed.
    std::string Text(std::size_t maxLength) {
        const std::size_t target =
            Chance(10) ? maxLength
                       : static_cast<std::size_t>(
                             Below(static_cast<int>(std::min<std::size_t>(maxLength, 60) + 1)));
        std::string text;
        for (std::size_t used = 0; used < target;) {
            if (target - used >= 2 && Chance(60)) {
                text += hanzi_[static_cast<std::size_t>(Below(static_cast<int>(hanzi_.size())))];
                used += 2;
            } else {
                text += static_cast<char>(' ' + Below(95));
                used += 1;
            }
        }
        return text;
    }

    // A calendar day as digits: YYYYMMDD, or its year and month when the field holds six.
    std::string Date(std::size_t length) {
        static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int year = 1940 + Below(90);
        const int month = 1 + Below(12);
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        const int day = 1 + Below(kDays[month - 1] + (month == 2 && leap ? 1 : 0));
        const auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
        const std::string digits = std::to_string(year) + twoDigits(month) + twoDigits(day);
        return digits.substr(0, std::min<std::size_t>(length, 8));
    }

    // A code of the field's table that fits its length; organisation fields take the codes of
    // the organisations the database holds.
    std::string Code(const std::string& table, std::size_t length) {
        std::vector<std::string_view> codes;
        if (table == TOpenCodeStru::kOrgTableName) {
            codes.assign(orgCodes_.begin(), orgCodes_.end());
        } else if (const TOpenCodeTable* codeTable =
                       codeTables_.GetTable(table, "", TableReload::Keep)) {
            for (std::size_t i = 0; i < codeTable->NodeCount(); ++i) {
                codes.push_back(codeTable->GetNode(i).GetCode());
            }
        }
        std::erase_if(codes, [length](std::string_view code) { return code.size() > length; });
        if (codes.empty()) {
            ADD_FAILURE() << "no code of table " << table << " fits " << length << " bytes";
            return "";
        }
        return std::string(codes[static_cast<std::size_t>(Below(static_cast<int>(codes.size())))]);
    }

    // A photo's worth of bytes, zero bytes and all, kept small for the run's sake.
    std::string Bytes() {
        std::string bytes(static_cast<std::size_t>(Below(4096)), '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(Below(256));
        }
        return bytes;
    }

    std::mt19937 random_;
    std::vector<std::string> hanzi_;
    std::vector<std::string> orgCodes_;
    TOpenCodeStru codeTables_;
    std::map<std::string, std::string> columnTypes_; // "set.field" -> declared column type
};

class DataModuleSoak : public ::testing::Test {
protected:
    DataModuleSoak()
        : seed_(static_cast<unsigned>(EnvironmentNumber("OSMIR_SOAK_SEED", kDefaultSeed))),
          cycles_(static_cast<int>(EnvironmentNumber("OSMIR_SOAK_CYCLES", kDefaultCycles))),
          values_(seed_, db_.Module(), AddOrganisations()) {
        // What is checked here is what the statements store, not what survives a power cut:
        // without a sync per commit the run takes a third of the time.
        db_.Database().Execute("PRAGMA synchronous = OFF");
    }

    // A small tree for the fields that hold organisation codes.
    std::vector<std::string> AddOrganisations() {
        std::vector<std::string> codes = {"001", "001.001", "001.002", "001.001.001",
                                          "001.001.00A"};
        for (const std::string& code : codes) {
            test::InsertRow(db_.Database(), "B01",
                            {{"B0111", code}, {"B0101", "单位" + code}, {"SORTID", "1"}});
        }
        return codes;
    }

    // Fills every set of the working document with new rows of the person: one row in the
    // simple sets, none to three in the others.
    PersonRows FillPerson(const std::string& person) {
        TPsnStru& document = CurrentPsnStru();
        ClearDocument(document);
        PersonRows rows;
        for (int i = 0; i < document.SetCount(); ++i) {
            TCommonStru& set = document.GetSet(i);
            const int count = set.IsSimple() ? 1 : values_.Below(4);
            for (int r = 0; r < count; ++r) {
                set.Append();
                for (int f = 0; f < set.FieldCount(); ++f) {
                    TFieldInfo& field = set.GetField(f);
                    if (field.GetFieldName() == kPersonKey) {
                        field.SetValue(person);
                    } else if (f == 0) {
                        field.SetValue(values_.Id()); // the row's key
                    } else {
                        field.SetValue(values_.Value(set, field));
                    }
                }
                set.PostRow();
            }
            rows[set.SetCode()] = SortedRows(set);
        }
        return rows;
    }

    // Loads the person into a cleared document and compares every set with what was saved.
    void ExpectLoads(const std::string& person, const PersonRows& expected) {
        TPsnStru& document = CurrentPsnStru();
        ClearDocument(document);
        ASSERT_TRUE(db_.Module().LoadPerson(person)) << person;
        for (int i = 0; i < document.SetCount(); ++i) {
            const TCommonStru& set = document.GetSet(i);
            ASSERT_EQ(SortedRows(set), expected.at(set.SetCode()))
                << person << " " << set.SetCode();
        }
    }

    void ExpectGone(const std::string& person) {
        ClearDocument(CurrentPsnStru());
        EXPECT_FALSE(db_.Module().LoadPerson(person)) << person;
        for (const TDeclaredSchema::Set* set : db_.Module().Schema().PersonSets()) {
            ASSERT_EQ(test::CountRows(db_.Database(), set->Code(), person), 0)
                << person << " " << set->Code();
        }
    }

    // A set saved without rows keeps the rows it has in the database: there is no row to take
    // the person's key from.
    void SaveNewValues(const std::string& person) {
        PersonRows& held = held_[person];
        for (auto& [code, rows] : FillPerson(person)) {
            if (!rows.empty() || !held.contains(code)) {
                held[code] = std::move(rows);
            }
        }
        ASSERT_TRUE(db_.Module().SavePerson());
        ExpectLoads(person, held);
    }

    void DeleteOne() {
        auto victim = held_.begin();
        std::advance(victim, values_.Below(static_cast<int>(held_.size())));
        const std::string person = victim->first;
        held_.erase(victim);
        ASSERT_TRUE(db_.Module().DeletePerson(person));
        ExpectGone(person);
    }

    // One cycle: a new person saved and loaded; that one or another saved again with other
    // values; one deleted when the database holds enough; one of the others checked unharmed.
    void Cycle() {
        ASSERT_NO_FATAL_FAILURE(SaveNewValues(values_.Id()));
        auto changed = held_.begin();
        std::advance(changed, values_.Below(static_cast<int>(held_.size())));
        ASSERT_NO_FATAL_FAILURE(SaveNewValues(changed->first));
        if (held_.size() > kPersonsHeld || (held_.size() > 1 && values_.Chance(30))) {
            ASSERT_NO_FATAL_FAILURE(DeleteOne());
        }
        auto other = held_.begin();
        std::advance(other, values_.Below(static_cast<int>(held_.size())));
        ASSERT_NO_FATAL_FAILURE(ExpectLoads(other->first, other->second));
    }

    test::ScratchDatabase db_;
    unsigned seed_;
    int cycles_;
    RandomValues values_;
    std::map<std::string, PersonRows> held_;
};

TEST_F(DataModuleSoak, EveryCycleLoadsWhatWasSavedAndDeletesLeaveNothing) {
    SCOPED_TRACE("OSMIR_SOAK_SEED=" + std::to_string(seed_));
    for (int cycle = 0; cycle < cycles_; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ASSERT_NO_FATAL_FAILURE(Cycle());
    }
    while (!held_.empty()) {
        ASSERT_NO_FATAL_FAILURE(DeleteOne());
    }
    for (const TDeclaredSchema::Set* set : db_.Module().Schema().PersonSets()) {
        EXPECT_EQ(test::CountRows(db_.Database(), set->Code()), 0) << set->Code();
    }
}

} // namespace
} // namespace osmir
