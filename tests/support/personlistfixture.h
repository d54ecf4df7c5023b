// A small organisation tree with a few persons, for the tests of the person list: a unit with
// a department and an empty group below it, a serving person in the unit with two rows flagged
// as highest education, one in the department, a retired one whose post in the unit is still
// flagged current, and a serving one without a current post.
#pragma once

#include <string_view>

namespace osmir {
class TSQLiteDatabase;
} // namespace osmir

namespace osmir::test {

struct PersonListFixture {
    static constexpr std::string_view kUnit = "001.001";           // 省委, type 1
    static constexpr std::string_view kDepartment = "001.001.001"; // 组织部, type 2
    static constexpr std::string_view kEmptyGroup = "001.001.002"; // 机关党委, type 3

    static constexpr std::string_view kZhangSan = "P1"; // 张三, in the unit, listed twice
    static constexpr std::string_view kLiSi = "P2";     // 李四, in the department
    static constexpr std::string_view kWangWu = "P3";   // 王五, retired, post in the unit
    static constexpr std::string_view kZhaoLiu = "P4";  // 赵六, serving, no current post

    // Writes the organisations and persons into an empty program database.
    static void Write(TSQLiteDatabase& database);
};

} // namespace osmir::test
