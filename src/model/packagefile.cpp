// Reading and writing package files. The text streams through in blocks: it is converted
// while it is read and encoded while it is serialised, so that it is never held twice.
#include "model/packagefile.h"

#include "exchange/lzmacompresswriter.h"
#include "exchange/lzmadecompressreader.h"
#include "model/encodingxmlwriter.h"
#include "model/xmltextdecoder.h"
#include "store/fileio.h"
#include "store/replacingfile.h"

#include <algorithm>
#include <vector>

namespace osmir {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr int kPackageLevel = 2;

} // namespace

std::string PackageFile::ReadText(const std::filesystem::path& fileName, bool compressed) {
    return compressed ? ReadCompressed(fileName) : ReadPlain(fileName);
}

std::string PackageFile::ReadPlain(const std::filesystem::path& fileName) {
    std::ifstream file = OpenForReading(fileName);
    XmlTextDecoder decoder(std::filesystem::file_size(fileName));
    std::vector<char> block(kBlockSize);
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) ||
           file.gcount() > 0) {
        decoder.Write(std::string_view(block.data(), static_cast<std::size_t>(file.gcount())));
    }
    if (file.bad()) {
        throw EFileError("无法读取文件 \"" + fileName.string() + "\"");
    }
    return decoder.Finish();
}

std::string PackageFile::ReadCompressed(const std::filesystem::path& fileName) {
    std::ifstream file = OpenForReading(fileName);
    TLZMADeCompressReader reader;
    const std::size_t length = reader.Begin(file);
    XmlTextDecoder decoder(length);
    std::string block;
    for (std::size_t remaining = length; remaining > 0;) {
        const std::size_t count = std::min(remaining, kBlockSize);
        block.clear();
        reader.Read(block, count);
        decoder.Write(block);
        remaining -= count;
    }
    return decoder.Finish();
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
    // The stream begins with the length of the text, so a first serialisation counts it (and
    // meets any character the encoding cannot hold before the file is touched); the second
    // goes straight into the encoder.
    std::size_t length = 0;
    EncodingXmlWriter::Save(document,
                            [&length](std::string_view block) { length += block.size(); });
    ReplacingFile file(fileName);
    TLZMACompressWriter writer(kPackageLevel);
    writer.Begin(file.Stream(), length);
    EncodingXmlWriter::Save(document, [&writer](std::string_view block) { writer.Write(block); });
    writer.End();
    file.Commit();
}

} // namespace osmir
