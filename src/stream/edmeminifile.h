// An INI file held in memory: sections of "name=value" lines, stored either as plain text or
// as one compressed stream (the code table file is of the second kind). The text is written
// as UTF-8; text read that is not valid UTF-8 is taken as GBK, so older files still load.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace osmir {

class TEDMemIniFile {
public:
    // Reads the whole file. A missing file (or an empty name) gives no sections, and so does a
    // compressed file that does not decode. Throws EFileError when an existing file cannot be
    // read, ETextConversionError when its text is neither UTF-8 nor GBK.
    TEDMemIniFile(std::filesystem::path fileName, bool compressed);
    // The text of a stream: its bytes from where it stands, or, when `compressed`, what the
    // stream it holds from its start decodes to. Without a file name, UpdateFile throws.
    TEDMemIniFile(std::istream& source, bool compressed);

    // Section names in file order, a name twice when two sections carry it.
    std::vector<std::string> ReadSections() const;
    // The key names of the section's lines (empty for a line without "=").
    std::vector<std::string> ReadSection(std::string_view section) const;
    // The section's lines as they are stored.
    std::vector<std::string> ReadSectionValues(std::string_view section) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

    // Writes every section back to the file name, in the form chosen at creation (compressed
    // at level 2). Throws EFileError or ECompressError when the file could not be written.
    void UpdateFile() const;
    // The same to another file and form.
    void SaveToFile(const std::filesystem::path& fileName, bool compressed) const;

    // The file's text: per section "[name]", its lines, an empty line, joined by `lineBreak`.
    std::string Text(std::string_view lineBreak = "\r\n") const;

private:
    struct Section {
        std::string name;
        std::vector<std::string> lines;
    };

    // `what` names the source in the message of a failed read.
    void Load(std::istream& source, std::string_view what);
    void Parse(std::string_view text);
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);

    std::filesystem::path fileName_;
    bool compressed_;
    std::vector<Section> sections_;
};

} // namespace osmir
