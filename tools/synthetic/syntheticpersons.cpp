// The persons of the synthetic data.
#include "syntheticpersons.h"

#include "base/asciicase.h"
#include "base/pinyin.h"
#include "edit/a11common.h"
#include "identitynumber.h"
#include "model/commonstru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"
#include "syntheticcodes.h"
#include "syntheticphoto.h"
#include "syntheticrandom.h"
#include "synthetictree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace osmir::synthetic {

namespace {

using RowValues = std::vector<std::pair<std::string_view, std::string>>;

// Identity numbers per district and sex: sequence numbers 1 to 998, odd for men, even for women.
constexpr int kSequencesPerDistrict = 499;

// Makes synthetic persons, each from the seed and its own index. SyntheticPersons collects the
// usable districts and, in Append, creates a PersonBuilder that first settles identity, career and
// education and then writes one set after another into the document. Those facts are shared by the
// writers, so that posts, resume, rewards and dates agree with each other. Each builder draws from
// a single random source, so an added or moved draw changes what the same person gets from later
// draws. Dates are kept as month counts until they are written as text.
constexpr std::array<std::string_view, 60> kSurnames = {
    "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
    "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
    "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏",
    "魏", "吕", "丁", "任", "姚", "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范", "金", "石"};
constexpr std::array<std::string_view, 40> kMaleGiven = {
    "伟", "强", "磊", "军", "勇", "杰", "涛", "明", "超", "刚", "平", "辉", "鹏", "华",
    "飞", "鑫", "波", "斌", "宇", "浩", "凯", "健", "俊", "帆", "旭", "宁", "龙", "林",
    "建", "国", "峰", "亮", "成", "志", "文", "东", "海", "兵", "新", "毅"};
constexpr std::array<std::string_view, 40> kFemaleGiven = {
    "芳", "娜", "敏", "静", "丽", "艳", "娟", "霞", "秀", "玲", "燕", "萍", "红", "梅",
    "琳", "雪", "婷", "慧", "颖", "佳", "倩", "欣", "晶", "丹", "蕾", "莉", "洁", "玉",
    "兰", "英", "华", "云", "月", "莹", "晓", "琴", "凤", "薇", "璐", "楠"};
constexpr std::array<std::string_view, 8> kSpecialities = {"财政预算管理", "法律事务", "信息化建设",
                                                           "统计分析",     "综合文字", "人事管理",
                                                           "审计监督",     "项目管理"};
// MakeSchooling sets one of these between the bare province name and a faculty, as in 河北师范大学法学院.
constexpr std::array<std::string_view, 6> kSchoolKinds = {"大学",     "师范大学", "财经大学",
                                                          "理工大学", "政法学院", "工业大学"};
constexpr std::array<std::string_view, 6> kFaculties = {"经济学院",     "法学院",       "管理学院",
                                                        "信息工程学院", "公共管理学院", "文学院"};
constexpr std::array<std::string_view, 5> kTrainingClasses = {
    "处级干部进修班", "科级干部培训班", "公务员初任培训班", "专题研讨班", "业务骨干培训班"};
constexpr std::array<std::string_view, 3> kTrainingHosts = {"省委组织部", "省人力资源和社会保障厅",
                                                            "省委党校"};

// A post a person can hold: its name and level codes, and whether it is a leading post.
struct Post {
    std::string_view name;  // ZWMC
    std::string_view level; // ZWJB
    // Decides A0219 and the duty text in A0229, and together with the kind of unit the flag
    // A0201D.
    bool leading;
    std::string_view memberKind; // CYLB: "1" head, "3" deputy, "9" other
};

// Posts from the lowest level to the highest: earlier posts of a career come from below.
constexpr std::array<Post, 15> kLadder = {{{"712", "61", false, "9"},
                                           {"711", "51", false, "9"},
                                           {"710", "46", false, "9"},
                                           {"709", "45", false, "9"},
                                           {"708", "44", false, "9"},
                                           {"707", "43", false, "9"},
                                           {"606", "42", true, "3"},
                                           {"605", "41", true, "1"},
                                           {"705", "35", false, "9"},
                                           {"704", "34", false, "9"},
                                           {"703", "33", false, "9"},
                                           {"604", "32", true, "3"},
                                           {"603", "31", true, "1"},
                                           {"324", "22", true, "3"},
                                           {"323", "21", true, "1"}}};

// The posts of the staff of a unit: its head, its deputies (share in percent) and the ranks of
// everybody else, as positions in the ladder.
struct Staffing {
    // This and the other positions count from 0 in kLadder: 14 is the last entry, 323 at level 21.
    // Inserting a post into kLadder shifts the numbers in StaffingOf.
    int head;
    int deputy;
    int headPercent;
    // The share of the deputies comes on top of the heads': with 20 and 60, rolls 0 to 19 give the
    // head, 20 to 79 a deputy and 80 to 99 one of the ranks.
    int deputyPercent;
    // One of the four is drawn evenly, so a repeated position weighs more: in {10, 9, 8, 8}
    // position 8 comes up half the time.
    std::array<int, 4> ranks;
};

// Maps a unit's role to the posts its staff can hold. The roles without leading posts leave the
// switch and share the last return.
Staffing StaffingOf(UnitRole role) {
    switch (role) {
    case UnitRole::kDepartment: // the provincial department itself: its leaders
        return {14, 13, 20, 60, {10, 10, 9, 9}};
    case UnitRole::kDepartmentOffice:
        return {12, 11, 10, 20, {10, 9, 8, 5}};
    case UnitRole::kBureau: // a city bureau's own leaders
        return {12, 11, 20, 60, {10, 9, 8, 8}};
    case UnitRole::kSection:
        return {7, 6, 12, 18, {5, 4, 3, 1}};
    case UnitRole::kSubSection: // no leading posts of its own
    case UnitRole::kGroup:
        break;
    }
    // With both shares at 0 no roll selects the head or deputy position, so the two zeros before
    // them are not used.
    return {0, 0, 0, 0, {3, 2, 1, 0}};
}

// Dates as months since the year 0, so that careers can be laid out by arithmetic.
int MonthOf(const CivilDate& date) {
    // Counts January as 0: December 2025 is 2025 * 12 + 11 = 24311. DateText and MonthText reverse
    // this with / 12 and % 12 + 1, so the three must change together.
    return date.year * 12 + date.month - 1;
}

// Pads one digit to two, which keeps written dates at a fixed width; it expects a value from 0 to
// 99.
std::string Two(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// "yyyymmdd" of a day in that month.
std::string DateText(int month, int day) {
    // Month 24311 and day 5 give "20251205". The day is written unchecked, so callers keep it
    // within 28, a day that every month has.
    return std::to_string(month / 12) + Two(month % 12 + 1) + Two(day);
}

// "yyyy.mm", as resumes and summaries write a month.
std::string MonthText(int month) {
    return std::to_string(month / 12) + "." + Two(month % 12 + 1);
}

// Adds one row: Append opens it, the values are set by field name, and PostRow completes it.
// Fields not listed are left as Append made them.
void AppendRow(TCommonStru& set, const RowValues& values) {
    set.Append();
    for (const auto& [field, value] : values) {
        set.FieldByName(field).SetValue(value);
    }
    set.PostRow();
}

// Looks a set up by its code and turns a missing one into an exception, so the writers can work
// with a reference.
TCommonStru& SetOf(const TPsnStru& document, std::string_view code) {
    TCommonStru* set = document.FindSet(code);
    if (set == nullptr) {
        throw std::runtime_error("the field definitions have no set " + std::string(code));
    }
    return *set;
}

// The span parameter lets the std::array lists above, whatever their length, be passed without a
// conversion at each call.
std::string_view PickText(SyntheticRandom& random, std::span<const std::string_view> texts) {
    return random.Pick(texts);
}

// One person while it is being made: the facts the sets share, then one method per set.
class PersonBuilder {
public:
    // The random source is seeded with the seed and the index, so a person does not depend on
    // which others were made before. The three steps must keep their order: the career starts from
    // the birth month, and the education from the start and end of work.
    PersonBuilder(std::uint32_t seed, int index, const PersonOptions& options,
                  const SyntheticTree& tree, const SyntheticCodes& codes,
                  const std::vector<std::string>& districts, bool withPhoto)
        : index_(index), options_(options), tree_(tree), codes_(codes),
          random_(seed, static_cast<std::uint32_t>(index)), withPhoto_(withPhoto),
          key_(random_.Key()) {
        MakeIdentity(districts);
        MakeCareer();
        MakeEducation();
    }

    // Call it once per builder: the writers add to rewards_ and assessments_ as they go, so a
    // second call would repeat their text. A missing set is noticed only when its turn comes,
    // after rows have been appended to the sets before it.
    void WriteTo(const TPsnStru& document) {
        WritePosts(SetOf(document, kPostsSet));
        WriteEducation(SetOf(document, kEducationSet));
        WriteQualification(SetOf(document, kQualificationsSet));
        WriteTraining(SetOf(document, kTrainingSet));
        WriteRewards(SetOf(document, kRewardsSet));
        WriteFamily(SetOf(document, kFamilySet));
        WriteAssessments(SetOf(document, kAssessmentsSet));
        WriteEntry(SetOf(document, kEntrySet));
        WriteRetirement(SetOf(document, kRetirementSet));
        WriteContact(SetOf(document, kContactSet));
        WritePhoto(SetOf(document, kPhotoSet));
        WriteBasicInfo(SetOf(document, kBaseRecordSet)); // last: it sums up the others
    }

private:
    struct Career {
        // Points into the tree, which must outlive the builder.
        const SyntheticUnit* unit;
        int ladder; // position in kLadder
        int start;  // month
        // WritePosts and Resume test for a negative value to recognise a post still held.
        int end;    // month; -1 while the post is held
        // True for the first entry of careers_ only; a second current post has false.
        bool principal;
    };

    struct Education {
        // A smaller code is a higher level, which WriteEducation uses to find the highest one.
        std::string level;  // GB4658
        std::string degree; // GB6864, empty without one
        std::string school;
        std::string major; // XKZY
        // A month count like graduation, not a year.
        int entry = 0;
        int graduation = 0;
        bool fullTime = false;
    };

    void MakeIdentity(const std::vector<std::string>& districts) {
        today_ = MonthOf(options_.today);
        retired_ = random_.Chance(5);
        male_ = random_.Chance(60);
        name_ = std::string(PickText(random_, kSurnames));
        const auto given = male_ ? std::span<const std::string_view>(kMaleGiven)
                                 : std::span<const std::string_view>(kFemaleGiven);
        for (int c = random_.Between(1, 2); c > 0; --c) {
            name_ += PickText(random_, given);
        }
        // Whole years; the retired are drawn from 61 upwards, so that their latest possible
        // retirement can be held before today.
        const int age = retired_ ? random_.Between(61, 75) : random_.Between(23, 59);
        // Up to 11 further months leave the completed years unchanged. With today at 24311, an age
        // of 30 and a draw of 5, the birth month is 23946, July 1995.
        birth_ = today_ - 12 * age - random_.Below(12);
        // Stops at 28 so that the day exists in February too.
        birthDay_ = random_.Between(1, 28);
        // One district per person in turn, and a sequence number from the person's position:
        // no two persons of a run share an identity number.
        const std::size_t district = static_cast<std::size_t>(index_) % districts.size();
        district_ = districts[district];
        const int round = static_cast<int>(static_cast<std::size_t>(index_) / districts.size());
        const int sequence = 2 * round + (male_ ? 1 : 2);
        identityNumber_ = IdentityNumber(district_, DateText(birth_, birthDay_), sequence);
    }

    // Fills careers_ from the present backwards: first the principal post, then the earlier ones,
    // and finally a possible second current post, which is inserted in between. LevelAt and Resume
    // rely on this order.
    void MakeCareer() {
        // At least a year of work for everybody: the youngest are 23.
        workStart_ =
            std::min(birth_ + 12 * random_.Between(21, 24) + random_.Below(12), today_ - 12);
        // The retired stop 60 to almost 62 years after birth, but at least a month before today:
        // someone of 732 months with a draw of 20 ends at month 731, not 740.
        careerEnd_ = retired_ ? std::min(today_ - 1, birth_ + 12 * 60 + random_.Below(24)) : today_;
        const SyntheticUnit& unit = PickUnit();
        const Staffing staffing = StaffingOf(unit.role);
        // A single roll chooses between head, deputy and ranks, so the two shares are compared one
        // after the other.
        const int roll = random_.Below(100);
        int ladder = roll < staffing.headPercent ? staffing.head
                     : roll < staffing.headPercent + staffing.deputyPercent
                         ? staffing.deputy
                         : staffing.ranks[static_cast<std::size_t>(random_.Below(4))];
        // The young do not lead: at most one step up the ladder per three years of work.
        const int years = (careerEnd_ - workStart_) / 12;
        // Seven years of work allow position 7 / 3 + 1 = 3 at most, whatever the roll gave;
        // position 14 takes 39 years.
        ladder = std::min(ladder, years / 3 + 1);
        // Leaves at least one month between the start of work and the start of the principal post.
        // A career of 12 months has 11 available, so the post has been held for 6 to 11.
        const int available = std::max(1, careerEnd_ - workStart_ - 1);
        const int held = random_.Between(std::min(6, available), std::min(96, available));
        // For a retired person the principal post ends with the career; otherwise -1 marks it as
        // still held.
        careers_.push_back({&unit, ladder, careerEnd_ - held, retired_ ? careerEnd_ : -1, true});
        // Earlier posts, each lower than the next, back to the start of work.
        const int earlier =
            std::min(random_.Between(0, 3), (careers_.front().start - workStart_) / 12);
        std::vector<int> starts;
        starts.reserve(static_cast<std::size_t>(earlier));
        for (int e = 0; e < earlier; ++e) {
            starts.push_back(random_.Between(workStart_, careers_.front().start - 1));
        }
        // Latest first, the order in which careers_ holds the earlier posts.
        std::sort(starts.begin(), starts.end(), std::greater<>());
        if (!starts.empty()) {
            // The earliest post is moved to the start of work, so the posts cover the time from
            // there without a gap.
            starts.back() = workStart_;
        }
        // Each earlier post ends in the month the later one begins. With work from 24000, a
        // principal post from 24120 and draws of 24050 and 24030, the posts run from 24050 to
        // 24120 and from 24000 to 24050.
        int end = careers_.front().start;
        for (const int start : starts) {
            // Goes one or two positions down from the post after it and stops at 0, the bottom of
            // the ladder.
            const int lower = std::max(0, careers_.back().ladder - random_.Between(1, 2));
            careers_.push_back({&PickUnit(), lower, start, end, false});
            end = start;
        }
        // Now and then a second current post held beside the first.
        if (!retired_ && random_.Chance(8)) {
            // Goes in at position 1 so that the principal post stays in front. It takes over that
            // post's start and level, which keeps careers_ ordered by start.
            careers_.insert(careers_.begin() + 1, {&PickUnit(), careers_.front().ladder,
                                                   careers_.front().start, -1, false});
        }
    }

    // Draws a unit where persons serve. The list is not empty, because the constructor of
    // SyntheticPersons refuses a tree without such units.
    const SyntheticUnit& PickUnit() {
        return *random_.Pick(std::span<const SyntheticUnit* const>(tree_.ServingUnits()));
    }

    void MakeEducation() {
        const int roll = random_.Below(100);
        // Rolls 0 to 59 give "21", 60 to 79 "14", 80 to 94 "31" and 95 to 99 "11".
        const char* level = roll < 60 ? "21" : roll < 80 ? "14" : roll < 95 ? "31" : "11";
        const int years = level[0] == '2' ? 4 : 3;
        // School ends one to three months before work begins, so the two do not overlap in the
        // resume.
        const int graduation = workStart_ - random_.Between(1, 3);
        // The 2 moves the entry from the month of graduation to two months later in the calendar:
        // a four-year course that ends in July 2015 begins in September 2011.
        educations_.push_back(MakeSchooling(level, graduation - 12 * years + 2, graduation, true));
        // Some study again while they work, one level higher.
        const int room = careerEnd_ - workStart_;
        // More than 72 months are needed for the range below: at 73 the entry can lie 24 or 25
        // months after the start of work. Study lasts 36 months at most, so it ends at least 12
        // months before the career does.
        if (room > 72 && random_.Chance(25)) {
            const char* higher = level[0] == '3' ? "21" : "14";
            const int entry = workStart_ + random_.Between(24, room - 48);
            educations_.push_back(
                MakeSchooling(higher, entry, entry + random_.Between(24, 36), false));
        }
    }

    // Makes one schooling from a level code and its two months, drawing the major first because
    // the degree follows from it.
    Education MakeSchooling(const char* level, int entry, int graduation, bool fullTime) {
        Education education;
        education.level = level;
        education.major = codes_.Pick(random_, "XKZY");
        // The degree of the major's discipline where the table has it: 4xx bachelor, 3xx master,
        // 2xx doctor; none after a college course.
        const char degreeLevel = level[0] == '2'                   ? '4'
                                 : level == std::string_view("14") ? '3'
                                 : level == std::string_view("11") ? '2'
                                                                   : '\0';
        if (degreeLevel != '\0') {
            const std::string prefix(1, degreeLevel);
            // A level "21" with a major beginning with 02 looks for degree "402". If the table has
            // no such choosable code, a random one beginning with "4" is taken instead.
            const std::string ofMajor = prefix + education.major.substr(0, 2);
            const auto& degrees = codes_.Choosable("GB6864", prefix);
            education.degree = std::find(degrees.begin(), degrees.end(), ofMajor) != degrees.end()
                                   ? ofMajor
                                   : codes_.Pick(random_, "GB6864", prefix);
        }
        // Schools of the department's province.
        const std::string& province = tree_.Units().front().region;
        education.school = PlaceName(province) + std::string(PickText(random_, kSchoolKinds)) +
                           std::string(PickText(random_, kFaculties));
        education.entry = entry;
        education.graduation = graduation;
        education.fullTime = fullTime;
        return education;
    }

    // The name of a place without its suffix: 河北省 gives 河北.
    std::string PlaceName(const std::string& region) const {
        std::string name = codes_.Caption("GB2260", region);
        for (const std::string_view suffix : {"省", "市", "自治区"}) {
            // Sizes count bytes, as ends_with and resize do: 河北省 has nine in UTF-8 and keeps six.
            // A name that is nothing but the suffix stays whole, and only one suffix is removed.
            if (name.size() > suffix.size() && name.ends_with(suffix)) {
                name.resize(name.size() - suffix.size());
                break;
            }
        }
        return name;
    }

    // The native place: the city (or else the province) of the identity number's district.
    std::string NativePlace() const {
        // District 130102 leads to the city code 130100. Where the table has no such city, the
        // caption of the district code itself is used.
        const std::string city = district_.substr(0, 4) + "00";
        return codes_.Caption("GB2260", codes_.Has("GB2260", city) ? city : district_);
    }

    // The ZWMC code of the post: a city bureau's head and deputies are its director and
    // deputy directors, at the level of a division's.
    static std::string_view PostCode(const Career& career) {
        const Post& post = kLadder[static_cast<std::size_t>(career.ladder)];
        // Only leading posts of a bureau change their code: position 12, normally 603, becomes 325
        // there, and position 11 becomes 326. The level still comes from the ladder.
        if (career.unit->role == UnitRole::kBureau && post.leading) {
            return post.memberKind == "1" ? "325" : "326";
        }
        return post.name;
    }

    // Takes the caption of the code that PostCode gives, so the name and the code in a post's row
    // match.
    std::string PostName(const Career& career) const {
        return codes_.Caption("ZWMC", PostCode(career));
    }

    std::string LevelCaption(const Career& career) const {
        return codes_.Caption("ZWJB", kLadder[static_cast<std::size_t>(career.ladder)].level);
    }

    // Uses the year of the given month and a drawn number; each call draws anew, so the
    // appointment and the removal get numbers of their own.
    std::string DocumentNumber(int month) {
        return "人字〔" + std::to_string(month / 12) + "〕" +
               std::to_string(random_.Between(1, 120)) + "号";
    }

    // Writes one row per entry of careers_ in its order, so A0223 numbers the principal post 1.
    void WritePosts(TCommonStru& set) {
        for (std::size_t i = 0; i < careers_.size(); ++i) {
            const Career& career = careers_[i];
            const Post& post = kLadder[static_cast<std::size_t>(career.ladder)];
            const bool current = career.end < 0;
            // A leading post counts here only in a unit that is a legal person, not in a
            // department inside one.
            const bool unitLeader = post.leading && career.unit->kind == kLegalPersonUnit;
            // Values in braces are evaluated from left to right, so moving an entry that draws
            // changes the random values of the entries after it.
            RowValues values = {
                {kPostKey, random_.Key()},
                {kPersonKey, Key()},
                {"A0201", career.unit->code},
                {"A0201A", career.unit->orgPath + "|" + career.unit->name},
                {"A0215A", PostName(career)},
                {"A0215B", std::string(PostCode(career))},
                {"A0219", post.leading ? "1" : "2"},
                {"A0201D", unitLeader ? "1" : "0"},
                {"A0201DA", std::string(post.memberKind)},
                {"A0221", std::string(post.level)},
                {"A0222", "01"},
                {"A0223", std::to_string(i + 1)},
                {"A0229", post.leading ? "负责" + career.unit->name + "全面工作" : ""},
                {"A0243", DateText(career.start, 1)},
                {"A0245", DocumentNumber(career.start)},
                {"A0248", codes_.Pick(random_, "RZFS")},
                {"A0251", codes_.Pick(random_, "ZWBD")},
                {"A0251D", "0"},
                {"A0278", current ? "1" : "0"},
                {"A0279", "0"},
                {"A0281", "1"},
                {"A0288", DateText(career.start, 1)},
                {"A0295", career.principal && current ? "1" : "0"},
                {"SORTID", std::to_string(random_.Between(1, 99))},
            };
            // End date, removal document and reason exist for finished posts only. A retired
            // person's principal post has an end as well and gets them too.
            if (!current) {
                values.insert(values.end(), {{"A0265", DateText(career.end, 1)},
                                             {"A0267", DocumentNumber(career.end)},
                                             {"A0271", codes_.Pick(random_, "MZLX")}});
            }
            AppendRow(set, values);
        }
    }

    void WriteEducation(TCommonStru& set) {
        // Finds the schooling with the smallest non-empty code, null when there is none. The
        // strict comparison keeps the earlier entry when two are equal. With levels "21" and "14"
        // the second wins.
        const auto highest = [this](auto code) {
            const Education* best = nullptr;
            for (const Education& education : educations_) {
                const std::string& value = code(education);
                if (!value.empty() && (best == nullptr || value < code(*best))) {
                    best = &education;
                }
            }
            return best;
        };
        const Education* highestLevel =
            highest([](const Education& e) -> const std::string& { return e.level; });
        // Stays null for a person without a degree; then no row below matches it and A0835 is "0"
        // throughout.
        const Education* highestDegree =
            highest([](const Education& e) -> const std::string& { return e.degree; });
        for (const Education& education : educations_) {
            const bool hasDegree = !education.degree.empty();
            const std::string flagFullTime = education.fullTime ? "1" : "0";
            const std::string flagInService = education.fullTime ? "0" : "1";
            // A0881 rounds the length up to whole years: a four-year course from September to July
            // spans 46 months, and (46 + 11) / 12 gives 4. The two highest flags compare
            // addresses, so they need the elements of educations_ themselves, not copies.
            AppendRow(
                set,
                {
                    {kEducationKey, random_.Key()},
                    {kPersonKey, Key()},
                    {"A0801B", education.level},
                    {"A0801A", codes_.Caption("GB4658", education.level)},
                    {"A0802B", education.degree},
                    {"A0802A", hasDegree ? codes_.Caption("GB6864", education.degree) : ""},
                    {"A0804", DateText(education.entry, 1)},
                    {"A0807", DateText(education.graduation, 1)},
                    {"A0808", hasDegree ? DateText(education.graduation, 1) : ""},
                    {"A0814", education.school},
                    {"A0824", codes_.Caption("XKZY", education.major)},
                    {"A0827", education.major},
                    {"A0831", flagFullTime},
                    {"A0832", hasDegree ? flagFullTime : "0"},
                    {"A0834", &education == highestLevel ? "1" : "0"},
                    {"A0835", &education == highestDegree ? "1" : "0"},
                    {"A0837", education.fullTime ? "1" : "2"},
                    {"A0838", flagInService},
                    {"A0839", hasDegree ? flagInService : "0"},
                    {"A0881", std::to_string((education.graduation - education.entry + 11) / 12)},
                    {"A0898", "1"},
                    {"A0899", "1"},
                });
        }
    }

    void WriteQualification(TCommonStru& set) {
        // Four years of work are required, so the range for the date below, which begins 36 months
        // after the start, is not empty. The second condition draws only when the first lets it.
        if (careerEnd_ - workStart_ < 48 || !random_.Chance(15)) {
            return;
        }
        const std::string code = codes_.Pick(random_, "ZYJSZW");
        // Kept for WriteBasicInfo, which puts it into A0196; without a qualification it stays
        // empty.
        qualification_ = codes_.Caption("ZYJSZW", code);
        AppendRow(set, {{kQualificationKey, random_.Key()},
                        {kPersonKey, Key()},
                        {"A0601", code},
                        {"A0602", qualification_},
                        {"A0604", DateText(random_.Between(workStart_ + 36, careerEnd_ - 1), 15)},
                        {"A0607", codes_.Pick(random_, "ZGTJ")},
                        {"A0611", PlaceName(tree_.Units().front().region) + "省职称评审委员会"}});
    }

    void WriteTraining(TCommonStru& set) {
        // Up to three courses, or none for a career of 12 months or less. The length does not
        // change in the loop; the test is there so that the range for the start has a month in it.
        for (int t = random_.Between(0, 3); t > 0 && careerEnd_ - workStart_ > 12; --t) {
            const int start = random_.Between(workStart_ + 6, careerEnd_ - 1);
            // The course begins on day 1, so 5 days end on day 6 and 27 on day 28, always within
            // the same month.
            const int days = random_.Between(5, 27); // ends on day 28 at the latest
            const std::string first = DateText(start, 1);
            const std::string last = DateText(start, 1 + days);
            // The length as the registration form computes it when it stores the course.
            const edit::TDuration length = edit::TA11Common::ComputeDuration(first, last);
            // A1151 counts six for each of the drawn days, so 5 days give 30.
            AppendRow(set, {{kTrainingKey, random_.Key()},
                            {kPersonKey, Key()},
                            {"A1101", codes_.Pick(random_, "PXLB")},
                            {"A1104", codes_.Pick(random_, "PXLGZT")},
                            {"A1107", length.months},
                            {"A1108", length.days},
                            {"A1109", first},
                            {"A1111", last},
                            {"A1114", std::string(PickText(random_, kTrainingHosts))},
                            {"A1121", std::string(PickText(random_, kTrainingHosts))},
                            {"A1127", codes_.Pick(random_, "PXJGLB")},
                            {"A1131", std::string(PickText(random_, kTrainingClasses))},
                            {"A1151", std::to_string(days * 6)}});
        }
    }

    // The post level held in that month: of the latest post begun by then.
    std::string_view LevelAt(int month) const {
        // careers_ runs from the latest start to the earliest, so the first entry begun by that
        // month is the one wanted.
        for (const Career& career : careers_) {
            if (career.start <= month) {
                return kLadder[static_cast<std::size_t>(career.ladder)].level;
            }
        }
        // Reached when the month lies before the start of every entry, as it can for a person
        // without earlier posts; the earliest entry then stands in.
        return kLadder[static_cast<std::size_t>(careers_.back().ladder)].level;
    }

    void WriteRewards(TCommonStru& set) {
        std::vector<int> months;
        // Needs more than 24 months of work, because rewards are placed from one year after its
        // start up to the month before its end.
        for (int r = random_.Between(0, 2); r > 0 && careerEnd_ - workStart_ > 24; --r) {
            months.push_back(random_.Between(workStart_ + 12, careerEnd_ - 1));
        }
        // Sorting before the loop puts both the rows and the joined text into order of time.
        std::sort(months.begin(), months.end());
        for (const int month : months) {
            const std::string code = codes_.Pick(random_, "JCDM", random_.Chance(5) ? "02" : "01");
            const std::string name = codes_.Caption("JCDM", code);
            // Joins the rewards into one text such as "2018年…；2020年…", which WriteBasicInfo stores
            // in JCQK. The separator is put before each reward but the first.
            rewards_ += (rewards_.empty() ? "" : "；") + std::to_string(month / 12) + "年" + name;
            AppendRow(set, {{kRewardKey, random_.Key()},
                            {kPersonKey, Key()},
                            {"A14Z304A", name},
                            {"A14Z304B", code},
                            {"A14Z307", DateText(month, 10)},
                            {"A14Z311A", tree_.Units().front().name},
                            {"A14Z314", codes_.Pick(random_, "PZJGJB")},
                            {"A14Z315", std::string(LevelAt(month))},
                            {"A14Z328", codes_.Pick(random_, "PZJGXZ")}});
        }
    }

    void WriteFamily(TCommonStru& set) {
        int order = 0;
        // Appends one relative. The surname and given name are drawn afresh, with the given name
        // from the list for the relative's sex.
        const auto member = [&](const char* relation, int birth, bool male) {
            // Skips a child whose drawn birth month has not come yet, as when a person of 30 gets
            // a child born 35 years after them. It returns before order is raised, so SORTID keeps
            // no gap.
            if (birth >= today_) {
                return;
            }
            std::string name(PickText(random_, kSurnames));
            name += PickText(random_, male ? std::span<const std::string_view>(kMaleGiven)
                                           : std::span<const std::string_view>(kFemaleGiven));
            AppendRow(set, {{kFamilyMemberKey, random_.Key()},
                            {kPersonKey, Key()},
                            {"A6001", relation},
                            {"A6003", name},
                            {"A6005", DateText(birth, random_.Between(1, 28))},
                            {"A6007", random_.Chance(50) ? "01" : "13"},
                            {"A6009", today_ - birth > 12 * 60 ? "退休" : "在职"},
                            {"SORTID", std::to_string(++order)}});
        };
        const int age = (today_ - birth_) / 12;
        // The age is tested first, so no chance is drawn for younger persons. The spouse is of the
        // other sex and born within three years of the person.
        if (age >= 26 && random_.Chance(85)) {
            member(male_ ? "12" : "11", birth_ + random_.Between(-36, 36), !male_);
        }
        if (age >= 30) {
            const int children = random_.Between(0, 2);
            for (int c = 0; c < children; ++c) {
                const bool son = random_.Chance(50);
                // The code depends on the sex and on whether this is the first or second pass of
                // the loop.
                const char* relation = son ? (c == 0 ? "22" : "23") : (c == 0 ? "32" : "33");
                member(relation, birth_ + 12 * random_.Between(25, 35), son);
            }
        }
        // Both parents are written or neither; the father is 24 to 35 years older than the person,
        // the mother 22 to 33.
        if (random_.Chance(40)) {
            member("51", birth_ - 12 * random_.Between(24, 35), true);
            member("52", birth_ - 12 * random_.Between(22, 33), false);
        }
    }

    void WriteAssessments(TCommonStru& set) {
        // The last year that is complete both before today and before the end of the career: for a
        // person at work in December 2025 it is 2024.
        const int lastYear = std::min(today_ / 12 - 1, careerEnd_ / 12 - 1);
        // Covers up to three years, beginning no earlier than the year after work began. With 2024
        // as the last year, a start in 2023 gives one row and a start in 2024 none.
        for (int year = std::max(lastYear - 2, workStart_ / 12 + 1); year <= lastYear; ++year) {
            const int roll = random_.Below(100);
            // Rolls 0 to 14 give "1", 15 to 97 "2", and 98 and 99 "4".
            const char* result = roll < 15 ? "1" : roll < 98 ? "2" : "4";
            assessments_ += (assessments_.empty() ? "" : "；") + std::to_string(year) + "年度" +
                            codes_.Caption("KHJG", result);
            AppendRow(set, {{kAssessmentKey, random_.Key()},
                            {kPersonKey, Key()},
                            {"A6101", std::to_string(year)},
                            {"A6103", result}});
        }
    }

    void WriteEntry(TCommonStru& set) {
        // The later of one year after the start of work and June 2006: a start in March 2000 gives
        // June 2006, one in July 2010 gives July 2011.
        const int registration = std::max(workStart_ + 12, 2006 * 12 + 5);
        // A2951 stays empty when the career ended by the month of registration.
        AppendRow(set, {{kPersonKey, Key()},
                        {"A2904", DateText(careers_.front().start, 1)},
                        {"A2950", DateText(workStart_, 1)},
                        {"A2951", registration < careerEnd_ ? DateText(registration, 1) : ""}});
    }

    // Only the retired get a row, dated with the month in which their principal post ends.
    void WriteRetirement(TCommonStru& set) {
        if (retired_) {
            AppendRow(set, {{kPersonKey, Key()},
                            {"A3101", codes_.Pick(random_, "LTLB")},
                            {"A3104", DateText(careerEnd_, 1)}});
        }
    }

    void WriteContact(TCommonStru& set) {
        // The principal unit's region supplies the leading digits of the telephone number and the
        // postcode, so both fit the place of work.
        const std::string& region = careers_.front().unit->region;
        // The index in the mail address keeps persons with the same initials apart. Region 130000
        // gives a number beginning with 0130 and a postcode beginning with 13.
        AppendRow(set, {{kPersonKey, Key()},
                        {"A3707A", "0" + region.substr(0, 3) + "-" + random_.Digits(8)},
                        {"A3707C", "13" + random_.Digits(9)},
                        {"A3708", LowerAscii(GetPinyinInitials(name_)) + std::to_string(index_) +
                                      "@example.org"},
                        {"A3711", careers_.front().unit->fullName},
                        {"A3714", region.substr(0, 2) + random_.Digits(4)}});
    }

    void WritePhoto(TCommonStru& set) {
        // A person without a photo gets no row at all, rather than a row with an empty picture.
        if (!withPhoto_) {
            return;
        }
        AppendRow(set,
                  {{kPersonKey, Key()}, {"A5701", SyntheticPhoto(options_.photoBytes, random_)}});
    }

    // Writes the summary row from the shared facts and from the texts that the earlier writers
    // left in qualification_, rewards_ and assessments_.
    void WriteBasicInfo(TCommonStru& set) {
        const Career& principal = careers_.front();
        const std::string postName = PostName(principal);
        const std::string nativePlace = NativePlace(); // the birthplace too
        const std::string sex = male_ ? "1" : "2";
        const std::string nation = random_.Chance(90) ? "01" : codes_.Pick(random_, "GB3304");
        // Rolls 0 to 64 give "01", 65 to 74 one of "04" to "12", and 75 to 79 give "03" to those
        // under 28. All others get "13", so a roll of 77 means "13" at the age of 30.
        const int partyRoll = random_.Below(100);
        const std::string party = partyRoll < 65 ? "01"
                                  : partyRoll < 75
                                      ? Two(random_.Between(4, 12)) // a democratic party
                                  : partyRoll < 80 && today_ - birth_ < 28 * 12 ? "03"
                                                                                : "13";
        const bool member = party == "01" || party == "02";
        // Joining falls 18 to 30 years after birth but before the current month, which matters for
        // persons younger than the drawn age.
        const int joined = std::min(birth_ + 12 * random_.Between(18, 30), today_ - 1);
        const std::string partyName = codes_.Caption("GB4762", party);
        // MakeEducation puts the full-time schooling first, so front() exists for everyone.
        const Education& fullTime = educations_.front();
        // Null without a second schooling; the four ZZ fields are then written empty.
        const Education* inService = educations_.size() > 1 ? &educations_.back() : nullptr;
        const auto schooling = [this](const Education& e) {
            // The school followed directly by the major, as the form composes it.
            return e.school + codes_.Caption("XKZY", e.major);
        };
        const auto degreeName = [this](const Education& e) {
            // Caption throws for a code that the table lacks, so a missing degree must be caught
            // before the lookup.
            return e.degree.empty() ? std::string() : codes_.Caption("GB6864", e.degree);
        };
        // RDSJ holds the month of joining for members, such as "2010.07", and the party's name in
        // brackets for everybody else. The level in A0148 and its caption in A0149 come from the
        // same ladder position.
        AppendRow(
            set,
            {
                {kPersonKey, Key()},
                {"A0101", name_},
                {"A0101A", GetPinyinInitials(name_)},
                {"A0104", sex},
                {"A0104A", codes_.Caption("GB2261A", sex)},
                {"A0107", DateText(birth_, birthDay_)},
                {"A0111A", nativePlace},
                {"A0114A", nativePlace},
                {"A0117", nation},
                {"A0117A", codes_.Caption("GB3304", nation)},
                {"A0127A", codes_.Caption("GB2261C", random_.Chance(95) ? "1" : "2")},
                {"A0134", DateText(workStart_, 1)},
                {"A0141A", party},
                {"A0144", member ? DateText(joined, 1) : ""},
                {"A0148", std::string(kLadder[static_cast<std::size_t>(principal.ladder)].level)},
                {"A0149", LevelCaption(principal)},
                {"A0160", random_.Chance(80)   ? "1"
                          : random_.Chance(50) ? "2"
                                               : "3"},
                {"A0163", retired_ ? "2" : "1"},
                {"A0184", identityNumber_},
                {"A0192", principal.unit->shortFullName + postName},
                {"A0192A", principal.unit->fullName + postName},
                {"A0195", principal.unit->code},
                {"A0196", qualification_},
                {"A0197", std::string(PickText(random_, kSpecialities))},
                {"A01K03", std::to_string(random_.Between(0, 10))},
                {"RDSJ", member ? MonthText(joined)
                                : "（" + (partyName == "九三学社" ? "九三" : partyName) + "）"},
                {"QRZXL", codes_.Caption("GB4658", fullTime.level)},
                {"QRZXLXX", schooling(fullTime)},
                {"QRZXW", degreeName(fullTime)},
                {"QRZXWXX", fullTime.degree.empty() ? "" : schooling(fullTime)},
                {"ZZXL", inService ? codes_.Caption("GB4658", inService->level) : ""},
                {"ZZXLXX", inService ? schooling(*inService) : ""},
                {"ZZXW", inService ? degreeName(*inService) : ""},
                {"ZZXWXX", inService && !inService->degree.empty() ? schooling(*inService) : ""},
                {"NDKHJG", assessments_},
                {"JCQK", rewards_}, // empty without any, as the form composes it
                {"JL", Resume(schooling)},
                {"XGSJ", DateText(today_, options_.today.day)},
            });
    }

    // The resume: schooling, then the posts from the earliest, a line each.
    template <typename Schooling> std::string Resume(const Schooling& schooling) const {
        std::string resume;
        for (const Education& education : educations_) {
            // Study beside work is left out, since its dates would overlap the posts.
            if (education.fullTime) {
                resume += MonthText(education.entry) + "--" + MonthText(education.graduation) +
                          "  " + schooling(education) + "学习\n";
            }
        }
        // Runs backwards through careers_, which holds the latest posts first. A second current
        // post therefore stands before the principal one.
        for (auto career = careers_.rbegin(); career != careers_.rend(); ++career) {
            // A post still held gets blanks in place of its end month.
            const std::string until = career->end < 0 ? "        " : MonthText(career->end);
            resume += MonthText(career->start) + "--" + until + "  " + career->unit->fullName +
                      PostName(*career) + "\n";
        }
        // Removes the line break after the last line; pop_back must not be called on an empty
        // string.
        if (!resume.empty()) {
            resume.pop_back();
        }
        return resume;
    }

    const std::string& Key() const { return key_; }

    int index_;
    // This and the next two are references, so the options, the tree and the codes must outlive
    // the builder.
    const PersonOptions& options_;
    const SyntheticTree& tree_;
    const SyntheticCodes& codes_;
    // Must stay declared before key_, whose initialiser already draws from it.
    SyntheticRandom random_;
    bool withPhoto_;
    std::string key_;

    // Month count of the configured day, not of the clock; all ages and limits are measured from
    // it.
    int today_ = 0;
    bool retired_ = false;
    bool male_ = true;
    std::string name_;
    // A month count; the day is kept apart in birthDay_.
    int birth_ = 0;
    int birthDay_ = 1;
    std::string district_;
    std::string identityNumber_;
    // Month of the first job, which bounds posts, courses, rewards and assessments from below.
    int workStart_ = 0;
    int careerEnd_ = 0;                 // today, or the month of retirement
    std::vector<Career> careers_;       // the principal post first, then a second current one, then
                                        // the earlier posts from the latest
    std::vector<Education> educations_; // full-time first
    // This and the next two texts are filled by their writers and read by WriteBasicInfo.
    std::string qualification_;
    std::string rewards_;
    std::string assessments_;
};

} // namespace

SyntheticPersons::SyntheticPersons(std::uint32_t seed, const PersonOptions& options,
                                   const SyntheticTree& tree, const SyntheticCodes& codes)
    : seed_(seed), options_(options), tree_(tree), codes_(codes) {
    for (const std::string& code : codes.Choosable("GB2260")) {
        // Leaves out codes ending in four zeros, such as 130000, which name a whole province. The
        // length check keeps codes that IdentityNumber would refuse out of the list.
        if (code.size() == 6 && !code.ends_with("0000")) {
            districts_.push_back(code);
        }
    }
    // Checked once here, because MakeIdentity divides by the number of districts and PickUnit
    // draws from the serving units.
    if (districts_.empty() || tree.ServingUnits().empty()) {
        throw std::runtime_error("the code tables or the tree leave no place for persons");
    }
}

int SyntheticPersons::MostPersons() const {
    // 100 districts allow 49,900 persons.
    return static_cast<int>(districts_.size()) * kSequencesPerDistrict;
}

// Spreads photos evenly without drawing: a person gets one when the rounded-down running total
// rises. With a share of 0.5, person 0 stays at 0 and gets none, while person 1 reaches 1 and gets
// one. The first n persons have floor(share * n) photos between them.
bool SyntheticPersons::HasPhoto(int index) const {
    const auto before = [this](int n) {
        return static_cast<long long>(std::floor(options_.photoShare * n));
    };
    return before(index + 1) > before(index);
}

void SyntheticPersons::Append(int index, TPsnStru& document) const {
    // Beyond the limit the sequence number would pass 998, so the index is refused before a
    // builder is made.
    if (index < 0 || index >= MostPersons()) {
        throw std::out_of_range("a person index from 0 to " + std::to_string(MostPersons() - 1) +
                                " keeps every identity number distinct, not " +
                                std::to_string(index));
    }
    // The builder lives for this one person. Its rows are added to whatever the document holds;
    // saving and clearing are left to the caller.
    PersonBuilder(seed_, index, options_, tree_, codes_, districts_, HasPhoto(index))
        .WriteTo(document);
}

} // namespace osmir::synthetic
