// A person in the documents in force, for the editors of the base record's summaries: the
// built field definitions, the code tables those editors show, an empty editor registry, and one
// base record row of the person 张三 to which rows of the other sets are added.
#pragma once

#include "base/apppaths.h"
#include "base/processwide.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/factory.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "model/setcodes.h"
#include "support/tempprogramfolder.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace osmir::test {

inline constexpr std::string_view kSummaryPersonId = "11111111-2222-3333-4444-555555555555";

class SummaryDocument {
public:
    using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    SummaryDocument() {
        codeTables->AddFixedTable("KHJG", {"1=`优秀|1", "2=`称职|1", "3=`合格|1"});
        codeTables->AddFixedTable(
            "JCDM", {"01=`奖励|0", "0102=01`记三等功|1", "02=`惩处|0", "020101=02`警告|1"});
        codeTables->AddFixedTable("PZJGJB", {"1=`中央|1", "2=`省|1"});
        codeTables->AddFixedTable("ZWJB", {"0122=`正科级|1"});
        codeTables->AddFixedTable("PZJGXZ", {"1=`党委|1"});
        codeTables->AddFixedTable("GB4762", {"01=`中共党员|1", "02=`预备党员|1",
                                             "05=`中国民主同盟|1", "10=`九三学社|1", "13=`群众|1"});
        codeTables->AddFixedTable("ZYJSZW", {"1=`工程师|1", "2=`高级工程师|1"});
        codeTables->AddFixedTable("ZGTJ", {"1=`评审|1", "2=`考试|1"});
        AddRow(kBaseRecordSet, {{kPersonKey, kSummaryPersonId}, {"A0101", "张三"}});
    }

    static TCommonStru& Set(std::string_view code) {
        TCommonStru* set = CurrentPsnStru().FindSet(code);
        if (set == nullptr) {
            throw std::logic_error("no set " + std::string(code));
        }
        return *set;
    }
    static TFieldInfo& Person(std::string_view field) {
        TCommonStru& persons = Set(kBaseRecordSet);
        persons.First();
        return persons.FieldByName(field);
    }

    // Appends an accepted row of the person.
    static void AddRow(std::string_view code, Values values) {
        TCommonStru& set = Set(code);
        set.Append();
        set.FieldByName(kPersonKey).SetValue(std::string(kSummaryPersonId));
        for (const auto& [field, value] : values) {
            set.FieldByName(field).SetValue(std::string(value));
        }
        set.PostRow();
        set.First();
    }

    // One field of every row of the set, in row order.
    static std::vector<std::string> Column(std::string_view code, std::string_view field) {
        TCommonStru& set = Set(code);
        std::vector<std::string> values;
        for (int row = 0; row < set.RowCount(); ++row) {
            set.SetRowIndex(row);
            values.push_back(set.FieldByName(field).GetValue());
        }
        set.First();
        return values;
    }

    ProcessWide<TOpenCodeStru> codeTables;
    ProcessWide<TFactory> editors;
    ProcessWide<TPackageDocuments> documents{AppPaths(BuiltProgramDir()).FieldDefinitionsFile()};
};

} // namespace osmir::test
