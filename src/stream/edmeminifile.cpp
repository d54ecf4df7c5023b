// The in-memory INI file: parsing the text, the section operations, writing it back.
#include "stream/edmeminifile.h"

#include "base/fileio.h"
#include "base/textcodec.h"
#include "stream/lzmacompresswriter.h"
#include "stream/lzmadecompressreader.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace osmir {

namespace {

// Turns INI text into a list of sections, each a name with its lines, and back again. Unless there
// is no file to read, both constructors go through Load: ReadText fetches the bytes, ToUtf8
// settles their encoding and Parse fills sections_. Reads and edits then work on sections_ alone,
// and nothing reaches the disk until UpdateFile or SaveToFile writes what Text builds. Comment
// lines and lines ahead of the first section are dropped in parsing, so a save does not bring them
// back.
constexpr int kCompressionLevel = 2;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Blanks and control characters, as trimmed from both ends of every line.
bool IsBlank(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and Trim would
    // eat the ends of multi-byte characters.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The text before the first "=", empty for a line without one.
std::string_view KeyOf(std::string_view line) {
    const auto equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

// The test for "=" matters for an empty key: KeyOf is also empty for a line without "=", which
// would then match.
bool HasKey(std::string_view line, std::string_view key) {
    return line.find('=') != std::string_view::npos && EqualsIgnoringCase(KeyOf(line), key);
}

// Splits at the first "=" and trims both halves, so "a = b = c" becomes "a=b = c".
std::string StoredLine(std::string_view trimmed) {
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return std::string(trimmed);
    }
    return std::string(Trim(trimmed.substr(0, equals))) + "=" +
           std::string(Trim(trimmed.substr(equals + 1)));
}

// False when the source could not be read; an undecodable compressed stream gives no text.
bool ReadText(std::istream& source, bool compressed, std::string& text) {
    if (!compressed) {
        return ReadToEnd(source, text);
    }
    TLZMADeCompressReader().DecompressStream(source, text);
    return true;
}

// The byte order mark goes first: left in front of a "[", it would keep Parse from seeing that
// section. Text valid as UTF-8 is kept even if it could also be read as GBK.
std::string ToUtf8(std::string text) {
    if (text.starts_with(kUtf8Bom)) {
        text.erase(0, kUtf8Bom.size());
    }
    return IsValidUtf8(text) ? text : GbkToUtf8(text);
}

} // namespace

TEDMemIniFile::TEDMemIniFile(std::filesystem::path fileName, bool compressed)
    : fileName_(std::move(fileName)), compressed_(compressed) {
    if (fileName_.empty() || !std::filesystem::exists(fileName_)) {
        return;
    }
    std::ifstream file = OpenForReading(fileName_);
    Load(file, "文件 \"" + fileName_.string() + "\"");
}

TEDMemIniFile::TEDMemIniFile(std::istream& source, bool compressed) : compressed_(compressed) {
    Load(source, "数据");
}

void TEDMemIniFile::Load(std::istream& source, std::string_view what) {
    std::string text;
    if (!ReadText(source, compressed_, text)) {
        throw EFileError("无法读取" + std::string(what));
    }
    Parse(ToUtf8(std::move(text)));
}

void TEDMemIniFile::Parse(std::string_view text) {
    // Points into sections_, which may move when it grows, so it is set again right after each
    // push_back.
    Section* current = nullptr;
    std::size_t position = 0;
    while (position < text.size()) {
        // A last line without a line break gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find_first_of("\r\n", position), text.size());
        const std::string_view line = Trim(text.substr(position, end - position));
        position = end;
        if (position < text.size() && text.compare(position, 2, "\r\n") == 0) {
            position += 2;
        } else if (position < text.size()) {
            ++position;
        }
        if (line.empty() || line.front() == ';') {
            continue;
        }
        // "[ Main ]" opens section "Main". A repeated name opens a second section instead of
        // adding to the first.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections_.push_back({std::string(Trim(line.substr(1, line.size() - 2))), {}});
            current = &sections_.back();
        } else if (current != nullptr) {
            current->lines.push_back(StoredLine(line));
        }
    }
}

// Of two sections with one name the earlier is found; the later can be reached by name only once
// the first is erased.
const TEDMemIniFile::Section* TEDMemIniFile::FindSection(std::string_view name) const {
    const auto found = std::find_if(sections_.begin(), sections_.end(), [name](const Section& s) {
        return EqualsIgnoringCase(s.name, name);
    });
    return found == sections_.end() ? nullptr : &*found;
}

// Turns the const search's pointer into an index to get a mutable section without a const_cast.
// The result holds only until sections_ grows or loses an element.
TEDMemIniFile::Section* TEDMemIniFile::FindSection(std::string_view name) {
    const Section* found = std::as_const(*this).FindSection(name);
    return found == nullptr ? nullptr
                            : &sections_[static_cast<std::size_t>(found - sections_.data())];
}

std::vector<std::string> TEDMemIniFile::ReadSections() const {
    std::vector<std::string> names;
    names.reserve(sections_.size());
    for (const Section& section : sections_) {
        names.push_back(section.name);
    }
    return names;
}

std::vector<std::string> TEDMemIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* found = FindSection(section)) {
        for (const std::string& line : found->lines) {
            keys.emplace_back(KeyOf(line));
        }
    }
    return keys;
}

std::vector<std::string> TEDMemIniFile::ReadSectionValues(std::string_view section) const {
    const Section* found = FindSection(section);
    return found == nullptr ? std::vector<std::string>() : found->lines;
}

// The value is all that follows the first "=", so "a=b=c" gives "b=c" for key "a". A key with an
// empty value gives "", not the default.
std::string TEDMemIniFile::ReadString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    if (const Section* found = FindSection(section)) {
        for (const std::string& line : found->lines) {
            if (HasKey(line, key)) {
                return line.substr(line.find('=') + 1);
            }
        }
    }
    return std::string(defaultValue);
}

// Replaces the first line with that key where it stands, taking over the new spelling of the key,
// or appends one; a new section goes to the end. Nothing is trimmed here, unlike in Parse.
void TEDMemIniFile::WriteString(std::string_view section, std::string_view key,
                                std::string_view value) {
    Section* found = FindSection(section);
    if (found == nullptr) {
        sections_.push_back({std::string(section), {}});
        found = &sections_.back();
    }
    std::string line = std::string(key) + "=" + std::string(value);
    const auto existing = std::find_if(found->lines.begin(), found->lines.end(),
                                       [key](const std::string& l) { return HasKey(l, key); });
    if (existing == found->lines.end()) {
        found->lines.push_back(std::move(line));
    } else {
        *existing = std::move(line);
    }
}

// Removes the first match only; a later line with the same key is then the one ReadString finds.
void TEDMemIniFile::DeleteKey(std::string_view section, std::string_view key) {
    if (Section* found = FindSection(section)) {
        const auto existing = std::find_if(found->lines.begin(), found->lines.end(),
                                           [key](const std::string& l) { return HasKey(l, key); });
        if (existing != found->lines.end()) {
            found->lines.erase(existing);
        }
    }
}

void TEDMemIniFile::EraseSection(std::string_view section) {
    if (const Section* found = FindSection(section)) {
        // The pointer's distance from data() is the section's index, which gives the iterator
        // erase needs.
        sections_.erase(sections_.begin() + (found - sections_.data()));
    }
}

// Breaks go between lines, so the empty line closing each section leaves one break at the end:
// section A with k=v gives "[A]", break, "k=v", break. Without sections the text is empty.
std::string TEDMemIniFile::Text(std::string_view lineBreak) const {
    std::string text;
    bool first = true;
    const auto addLine = [&](std::string_view line) {
        if (!first) {
            text += lineBreak;
        }
        first = false;
        text += line;
    };
    for (const Section& section : sections_) {
        addLine("[" + section.name + "]");
        for (const std::string& line : section.lines) {
            addLine(line);
        }
        addLine("");
    }
    return text;
}

void TEDMemIniFile::UpdateFile() const {
    SaveToFile(fileName_, compressed_);
}

void TEDMemIniFile::SaveToFile(const std::filesystem::path& fileName, bool compressed) const {
    // Built before the file is opened, so a failure here leaves the old file alone.
    const std::string text = Text();
    if (!compressed) {
        WriteWholeFile(fileName, text);
        return;
    }
    std::ofstream file = CreateForWriting(fileName);
    TLZMACompressWriter(kCompressionLevel).CompressStreamOrThrow(text, file);
    FinishWriting(file, fileName);
}

} // namespace osmir
