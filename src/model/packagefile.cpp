// Reading and writing package files. The text streams through in blocks: it is converted
// while it is read and encoded while it is serialised, so it is never held twice.
#include "model/packagefile.h"

#include "model/encodingxmlwriter.h"
#include "model/infoseterror.h"
#include "model/xmltextdecoder.h"
#include "store/replacingfile.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace osmir {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle OpenForReading(const std::filesystem::path& fileName) {
    FileHandle file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        throw EInfoSetError("cannot open " + fileName.string());
    }
    return file;
}

} // namespace

std::string PackageFile::ReadText(const std::filesystem::path& fileName, bool compressed) {
    return compressed ? ReadCompressed(fileName) : ReadPlain(fileName);
}

std::string PackageFile::ReadPlain(const std::filesystem::path& fileName) {
    const FileHandle file = OpenForReading(fileName);
    XmlTextDecoder decoder(std::filesystem::file_size(fileName));
    std::vector<char> block(kBlockSize);
    std::size_t count = 0;
    while ((count = std::fread(block.data(), 1, block.size(), file.get())) > 0) {
        decoder.Write(std::string_view(block.data(), count));
    }
    if (std::ferror(file.get()) != 0) {
        throw EInfoSetError("cannot read " + fileName.string());
    }
    return decoder.Finish();
}

std::string PackageFile::ReadCompressed(const std::filesystem::path& fileName) {
    throw EInfoSetError("compressed packages are not supported yet: " + fileName.string());
}

void PackageFile::WriteDocument(const pugi::xml_document& document,
                                const std::filesystem::path& fileName, bool compressed) {
    if (compressed) {
        WriteCompressed(document, fileName);
    } else {
        WritePlain(document, fileName);
    }
}

void PackageFile::WritePlain(const pugi::xml_document& document,
                             const std::filesystem::path& fileName) {
    ReplacingFile file(fileName);
    EncodingXmlWriter::Save(document, [&file](std::string_view block) { file.Write(block); });
    file.Commit();
}

void PackageFile::WriteCompressed(const pugi::xml_document& document,
                                  const std::filesystem::path& fileName) {
    (void)document;
    throw EInfoSetError("compressed packages are not supported yet: " + fileName.string());
}

} // namespace osmir
