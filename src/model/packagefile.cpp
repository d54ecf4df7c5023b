// Reading and writing package files. The text streams through in blocks: it is converted
// while it is read and encoded while it is serialised, so that it is never held twice.
#include "model/packagefile.h"

#include "base/fileio.h"
#include "base/replacingfile.h"
#include "base/textcodec.h"
#include "base/textstreamconverter.h"
#include "model/encodingxmlwriter.h"
#include "model/xmldeclaration.h"
#include "model/xmltextdecoder.h"
#include "stream/lzmacompresswriter.h"
#include "stream/lzmadecompressreader.h"

#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

namespace osmir {

namespace {

// The unit of reading, 65536 bytes: a text of 150000 bytes passes as blocks of 65536, 65536 and
// 18928.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr int kPackageLevel = 2;

// The bytes between the stream's position and its end; 0 when it cannot seek.
std::size_t RemainingSize(std::istream& source) {
    const std::streampos here = source.tellg();
    // tellg reports failure as -1, which is how a stream without positions shows itself. The
    // caller then starts decoding with a size of 0.
    if (here == std::streampos(-1)) {
        return 0;
    }
    // The size is found by going to the end and back, so the reading that follows starts where the
    // stream stood. At position 10 of 250 bytes the result is 240.
    source.seekg(0, std::ios::end);
    const std::streampos end = source.tellg();
    source.seekg(here);
    return end > here ? static_cast<std::size_t>(end - here) : 0;
}

} // namespace

std::string PackageFile::ReadText(const std::filesystem::path& fileName, PackageForm form,
                                  const TFileProgress& progress) {
    std::ifstream file = OpenForReading(fileName);
    return Read(file, form, progress, "文件 \"" + fileName.string() + "\"");
}

std::string PackageFile::ReadText(std::istream& source, PackageForm form,
                                  const TFileProgress& progress) {
    return Read(source, form, progress, "数据");
}

std::string PackageFile::Read(std::istream& source, PackageForm form, const TFileProgress& progress,
                              std::string_view what) {
    // Only the plain form uses the description for its error message, and only the compressed form
    // reports progress.
    return form == PackageForm::Compressed ? ReadCompressed(source, progress)
                                           : ReadPlain(source, what);
}

std::string PackageFile::ReadPlain(std::istream& source, std::string_view what) {
    XmlTextDecoder decoder(RemainingSize(source), SizeCertainty::Exact);
    std::vector<char> block(kBlockSize);
    // The last, short read sets the fail state although it delivered bytes, so gcount decides
    // whether there is still a block to handle. With 70000 bytes the reads give 65536, then 4464
    // with the stream already failed, then 0, which ends the loop.
    while (source.read(block.data(), static_cast<std::streamsize>(block.size())) ||
           source.gcount() > 0) {
        decoder.Write(std::string_view(block.data(), static_cast<std::size_t>(source.gcount())));
    }
    // Reaching the end also sets failbit, so testing fail() would reject every complete read;
    // badbit marks a real input error.
    if (source.bad()) {
        throw EFileError("无法读取" + std::string(what));
    }
    return decoder.Finish();
}

std::string PackageFile::ReadCompressed(std::istream& source, const TFileProgress& progress) {
    TLZMADeCompressReader reader;
    const std::size_t length = reader.Begin(source);
    // This length is what the compressed stream says about itself, not something measured, hence
    // Claimed where ReadPlain passes Exact.
    XmlTextDecoder decoder(length, SizeCertainty::Claimed);
    std::string block;
    // Asks for exactly the announced number of bytes, the last block being whatever remains. A
    // length of 0 skips the loop, and then progress is not called at all.
    for (std::size_t remaining = length; remaining > 0;) {
        const std::size_t count = std::min(remaining, kBlockSize);
        block.clear();
        reader.Read(block, count);
        decoder.Write(block);
        remaining -= count;
        if (progress) {
            // Progress counts decompressed bytes: a length of 150000 is reported as 65536, 131072
            // and 150000, so the last call has both values equal.
            progress(length - remaining, length);
        }
    }
    return decoder.Finish();
}

namespace {

PackageFile::TTextProducer DocumentText(const pugi::xml_document& document) {
    // The producer keeps a reference, so the document must outlive it. Each call serialises anew,
    // and the document must not change between the two calls the compressed form makes.
    return [&document](const EncodingXmlWriter::Sink& sink) {
        EncodingXmlWriter::Save(document, sink);
    };
}

} // namespace

namespace {

// Decodes the raw text block by block as XmlTextDecoder decodes it whole: from the encoding the
// declaration of the first block names, UTF-8 checked by a converter as well.
class BlockDecoder {
public:
    // The sink is held by reference and has to live as long as the decoder.
    explicit BlockDecoder(const PackageFile::TBlockSink& sink) : sink_(sink) {}

    void Write(std::string_view raw) {
        // The encoding is known only once text arrives, so the first block creates the converter.
        // It is the only block searched for a declaration; later ones continue with the same
        // converter, which also carries the conversion across block borders.
        if (!converter_) {
            const std::string encoding = xml::DeclaredEncoding(raw);
            converter_.emplace("UTF-8", IsUtf8EncodingName(encoding) ? std::string("UTF-8")
                                                                     : CharsetForReading(encoding));
        }
        converter_->Write(raw, block_);
        // The block size is a threshold, not a limit. Shorter output waits for the next Write,
        // while a raw block that grows in conversion is passed on whole, so the sink may receive
        // more than 65536 bytes at once.
        if (block_.size() >= kBlockSize) {
            sink_(block_);
            block_.clear();
        }
    }

    void Finish() {
        // An empty text never reached Write, so there is no converter to finish and the sink is
        // not called.
        if (converter_) {
            // Runs before the remainder is handed over, so if it throws, the sink does not receive
            // that last piece.
            converter_->Finish();
        }
        if (!block_.empty()) {
            sink_(block_);
        }
    }

private:
    const PackageFile::TBlockSink& sink_;
    std::optional<TextStreamConverter> converter_;
    std::string block_;
};

} // namespace

void PackageFile::ReadBlocks(const std::filesystem::path& fileName, PackageForm form,
                             const TBlockSink& sink, const TFileProgress& progress) {
    std::ifstream file = OpenForReading(fileName);
    BlockDecoder decoder(sink);
    ReadRawBlocks(
        file, form, [&decoder](std::string_view raw) { decoder.Write(raw); }, progress,
        "文件 \"" + fileName.string() + "\"");
    // Passes on the text still gathered below the threshold; without it a short file would give
    // the sink nothing. When reading throws, this is not reached, though the sink may already have
    // received earlier blocks.
    decoder.Finish();
}

void PackageFile::ReadRawBlocks(std::istream& source, PackageForm form, const TBlockSink& sink,
                                const TFileProgress& progress, std::string_view what) {
    std::string block;
    if (form == PackageForm::Plain) {
        block.resize(kBlockSize);
        while (source.read(block.data(), static_cast<std::streamsize>(block.size())) ||
               source.gcount() > 0) {
            // The view points into a buffer that the next read overwrites, so a sink must use or
            // copy the bytes before it returns.
            sink(std::string_view(block.data(), static_cast<std::size_t>(source.gcount())));
        }
        if (source.bad()) {
            throw EFileError("无法读取" + std::string(what));
        }
        return;
    }
    TLZMADeCompressReader reader;
    const std::size_t length = reader.Begin(source);
    for (std::size_t remaining = length; remaining > 0;) {
        const std::size_t count = std::min(remaining, kBlockSize);
        block.clear();
        reader.Read(block, count);
        sink(block);
        // Counted after the sink has returned, so progress covers only blocks already handled.
        remaining -= count;
        if (progress) {
            progress(length - remaining, length);
        }
    }
}

void PackageFile::WriteDocument(const pugi::xml_document& document,
                                const std::filesystem::path& fileName, PackageForm form,
                                const TFileProgress& progress) {
    WriteText(DocumentText(document), fileName, form, progress);
}

void PackageFile::WriteDocument(const pugi::xml_document& document, std::ostream& dest,
                                PackageForm form, const TFileProgress& progress) {
    WriteText(DocumentText(document), dest, form, progress);
}

void PackageFile::WriteText(const TTextProducer& produce, const std::filesystem::path& fileName,
                            PackageForm form, const TFileProgress& progress) {
    ReplacingFile file(fileName);
    Write(produce, file.Stream(), form, progress, "文件 \"" + fileName.string() + "\"");
    // Reached only when Write returned normally; an exception leaves the function without
    // committing.
    file.Commit();
}

void PackageFile::WriteText(const TTextProducer& produce, std::ostream& dest, PackageForm form,
                            const TFileProgress& progress) {
    Write(produce, dest, form, progress, "数据");
}

void PackageFile::Write(const TTextProducer& produce, std::ostream& dest, PackageForm form,
                        const TFileProgress& progress, std::string_view what) {
    if (form == PackageForm::Compressed) {
        WriteCompressed(produce, dest, progress);
    } else {
        WritePlain(produce, dest, what);
    }
}

void PackageFile::WritePlain(const TTextProducer& produce, std::ostream& dest,
                             std::string_view what) {
    produce([&dest, what](std::string_view block) {
        if (!dest.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            // Throwing from inside the sink also ends the producer's run, so no further text is
            // serialised after the first failed write.
            throw EFileError("无法写入" + std::string(what));
        }
    });
}

void PackageFile::WriteCompressed(const TTextProducer& produce, std::ostream& dest,
                                  const TFileProgress& progress) {
    // The stream begins with the length of the text, so a first serialisation counts it (and
    // meets any character the encoding cannot hold before anything is written); the second
    // goes straight into the encoder.
    std::size_t length = 0;
    produce([&length](std::string_view block) { length += block.size(); });
    TLZMACompressWriter writer(kPackageLevel);
    // The length is fixed here, before any text is written, so the second pass must deliver
    // exactly as many bytes as the first one counted.
    writer.Begin(dest, length);
    std::size_t written = 0;
    produce([&](std::string_view block) {
        writer.Write(block);
        written += block.size();
        if (progress) {
            // The steps follow the sizes of the blocks the producer emits, not kBlockSize; equal
            // passes end with written equal to length.
            progress(written, length);
        }
    });
    // Closes the stream after the last block. If the producer or the writer throws earlier, this
    // is skipped and the destination keeps an incomplete stream.
    writer.End();
}

} // namespace osmir
