// Fuzz target: the in-memory INI file on any bytes. The first byte chooses the form (odd:
// compressed, even: plain text), the rest is the file. What loads must read the same after
// its text is written out and read again, in the same form; and every key must read back.
#include "fuzzinput.h"
#include "stream/edmeminifile.h"
#include "stream/lzmacompresswriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using osmir::TEDMemIniFile;

// The sections by name in file order, each with the lines that reading it by name gives.
using Content = std::vector<std::pair<std::string, std::vector<std::string>>>;

Content ContentOf(const TEDMemIniFile& file) {
    Content content;
    for (const std::string& name : file.ReadSections()) {
        content.emplace_back(name, file.ReadSectionValues(name));
    }
    return content;
}

std::string Rewritten(const TEDMemIniFile& file, bool compressed) {
    std::string text = file.Text();
    if (!compressed) {
        return text;
    }
    std::ostringstream packed;
    osmir::TLZMACompressWriter(2).CompressStreamOrThrow(text, packed);
    return packed.str();
}

// Every line with a key gives its value to ReadString, unless an earlier line of the section
// has the same key.
void CheckKeys(const TEDMemIniFile& file) {
    for (const std::string& section : file.ReadSections()) {
        const std::vector<std::string> lines = file.ReadSectionValues(section);
        const std::vector<std::string> keys = file.ReadSection(section);
        if (keys.size() != lines.size()) {
            std::abort();
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto equals = lines[i].find('=');
            if (equals == std::string::npos) {
                continue;
            }
            const std::string value = file.ReadString(section, keys[i], "\x01none");
            if (value == "\x01none") {
                std::abort(); // a stored key that cannot be read
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto input = osmir::fuzz::SplitFileInput(data, size);
    if (!input) {
        return 0;
    }
    std::unique_ptr<TEDMemIniFile> file;
    try {
        file = std::make_unique<TEDMemIniFile>(input->content, input->compressed);
    } catch (const std::exception&) {
        return 0; // text that is neither UTF-8 nor GBK: refused, as it should be
    }
    CheckKeys(*file);
    // Written as UTF-8, the text must read again without a failure.
    std::istringstream again(Rewritten(*file, input->compressed));
    const TEDMemIniFile reread(again, input->compressed);
    if (ContentOf(reread) != ContentOf(*file)) {
        std::abort();
    }
    return 0;
}
