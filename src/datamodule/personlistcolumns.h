// The nine columns of the person list: their captions and widths as the list shows them, and
// the text of each column for one listed person.
#pragma once

#include "datamodule/personinfo.h"

#include <array>
#include <string>
#include <string_view>

namespace osmir {

struct TPersonListColumn {
    std::string_view caption; // as the list's header shows it, leading blanks included
    int width;
};

inline constexpr std::array<TPersonListColumn, 9> kPersonListColumns = {{
    {"   姓名", 100},
    {" 性别", 60},
    {" 年龄", 60},
    {"     民族", 100},
    {"   政治面貌", 100},
    {"     学历", 120},
    {"    学位", 120},
    {"      工作单位及职务", 200},
    {"    职务层次", 150},
}};

// Name, sex, age, nationality, political status, education, degree, work unit and post, post
// level. Codes show their captions from the program's code tables (empty when unknown); the
// age is empty without a usable birth date.
std::array<std::string, 9> PersonListTexts(const TPersonInfo& person);

} // namespace osmir
