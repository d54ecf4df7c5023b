// Deterministic sample payloads.
#include "support/samplepayload.h"

#include <array>
#include <cstdio>
#include <random>

namespace osmir::test {

// Produces test data from a generator seeded anew in each call, so nothing carries over from one
// call to the next. One function formats random picks into XML rows, the other takes its bytes
// straight from the generator.
std::string XmlLikePayload(std::size_t size, std::uint32_t seed) {
    static constexpr std::array<const char*, 8> kNames = {"张三", "李四",   "王五", "赵六",
                                                          "钱七", "孙小明", "周芳", "吴国强"};
    static constexpr std::array<const char*, 4> kUnits = {"办公室", "组织人事科", "财务科",
                                                          "市人力资源和社会保障局"};
    std::mt19937 random(seed);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<package><data>\r\n";
    char row[512];
    while (text.size() < size) {
        // Gives 0 to count - 1. Below, 1 + pick(28) stays within 1 to 28, a day that exists in
        // every month; picks of 30, 4 and 0 make the date 19800501.
        const auto pick = [&random](std::size_t count) { return random() % count; };
        std::snprintf(row, sizeof row,
                      "<row A0000=\"%08X-%04X-%04X-%04X-%08X%04X\" A0101=\"%s\" A0104=\"%u\" "
                      "A0107=\"19%02u%02u%02u\" A0141=\"%s\" A0192=\"%s科员\"/>\r\n",
                      static_cast<unsigned>(random()), static_cast<unsigned>(random() & 0xFFFF),
                      static_cast<unsigned>(random() & 0xFFFF),
                      static_cast<unsigned>(random() & 0xFFFF), static_cast<unsigned>(random()),
                      static_cast<unsigned>(random() & 0xFFFF), kNames[pick(kNames.size())],
                      static_cast<unsigned>(1 + pick(2)), static_cast<unsigned>(50 + pick(50)),
                      static_cast<unsigned>(1 + pick(12)), static_cast<unsigned>(1 + pick(28)),
                      kUnits[pick(kUnits.size())], kUnits[pick(kUnits.size())]);
        text += row;
    }
    // The loop ends at or past the size, so the text is cut to exactly that many bytes, possibly
    // inside a tag or a multi-byte character. A size shorter than the opening lines gets no row at
    // all.
    text.resize(size);
    return text;
}

std::string RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

} // namespace osmir::test
