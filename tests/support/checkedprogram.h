// A running program whose database holds a few synthetic persons that pass every save check,
// with today fixed to the day their dates were made for, and the faults a test can plant into a
// stored person: each breaks one rule, which refuses it at a known cell with a known message.
#pragma once

#include "base/clock.h"
#include "datamodule/dtmsql.h"
#include "model/currentpsnstru.h"
#include "support/runningprogram.h"
#include "syntheticdata.h"

#include <optional>
#include <string>

namespace osmir::test {

struct PlantedFault {
    const char* sql; // binds :A0000
    std::string cell;
    std::string message;
};

inline const PlantedFault kBadBirthDate{"update A01 set A0107 = '17991231' where A0000 = :A0000",
                                        "A0107", "出生年月格式不正确！"};
inline const PlantedFault kBadMailAddress{
    "update A37 set A3708 = 'nobody.example.org' where A0000 = :A0000", "A3708", "邮箱输入错误！"};

inline void Plant(const PlantedFault& fault, const std::string& personId) {
    TSQLiteDatabase& database = dtmSQL().Database();
    database.SetTextParam(":A0000", personId);
    database.Execute(fault.sql);
}

class CheckedProgram {
public:
    static constexpr CivilDate kToday{2025, 12, 31};

    explicit CheckedProgram(int persons = 12) {
        Clock::SetFixedToday(kToday);
        synthetic::SyntheticOptions options;
        options.seed = 7;
        options.persons = persons;
        options.units = 6;
        options.person.photoShare = 0;
        options.person.today = kToday;
        const synthetic::SyntheticData data(options, program.paths.CodeTableFile());
        synthetic::WriteSyntheticDatabase(data, dtmSQL(), CurrentPsnStru());
    }
    ~CheckedProgram() { Clock::SetFixedToday(std::nullopt); }
    CheckedProgram(const CheckedProgram&) = delete;
    CheckedProgram& operator=(const CheckedProgram&) = delete;

    RunningProgram program;
};

} // namespace osmir::test
