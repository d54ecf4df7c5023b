// Texts of the SQLite result codes.
#include "sqlite/sqliteerrortext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace osmir {
namespace {

// Checks SQLiteErrorText against a table of result codes and the exact text expected for each.
// Every row becomes a test of its own, named by CaseName and shown by PrintTo when it fails. The
// rows hold codes with a text of their own and codes without one, for which the number is quoted
// in a general text.
struct ErrorTextCase {
    int code;
    std::string text;
};

void PrintTo(const ErrorTextCase& testCase, std::ostream* out) {
    *out << testCase.code << " \"" << testCase.text << '"';
}

// GoogleTest takes no minus sign in a parameter name, so -1 becomes Minus1. Names must be unique
// too, so a code may stand in the table only once.
std::string CaseName(const ::testing::TestParamInfo<ErrorTextCase>& testCase) {
    const int code = testCase.param.code;
    return code < 0 ? "Minus" + std::to_string(-code) : std::to_string(code);
}

class SQLiteErrorTextTest : public ::testing::TestWithParam<ErrorTextCase> {};

TEST_P(SQLiteErrorTextTest, NamesTheCode) {
    EXPECT_EQ(SQLiteErrorText(GetParam().code), GetParam().text);
}

// 2067 holds 19 in its low byte (8 * 256 + 19), yet must not get the text of 19.
INSTANTIATE_TEST_SUITE_P(
    Codes, SQLiteErrorTextTest,
    ::testing::Values(ErrorTextCase{0, "Successful result"},
                      ErrorTextCase{1, "SQL error or missing database"},
                      ErrorTextCase{12, "(Internal Only) Table or record not found"},
                      ErrorTextCase{19, "Abort due to contraint violation"},
                      ErrorTextCase{26, "File opened that is not a database file"},
                      ErrorTextCase{100, "sqlite3_step() has another row ready"},
                      ErrorTextCase{101, "sqlite3_step() has finished executing"},
                      ErrorTextCase{27, "Unknown SQLite Error Code \"27\""},
                      ErrorTextCase{99, "Unknown SQLite Error Code \"99\""},
                      ErrorTextCase{2067, "Unknown SQLite Error Code \"2067\""},
                      ErrorTextCase{-1, "Unknown SQLite Error Code \"-1\""}),
    CaseName);

} // namespace
} // namespace osmir
