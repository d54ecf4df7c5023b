// Package documents as files: plain XML text, or that text compressed as one stream.
#pragma once

#include "model/encodingxmlwriter.h"
#include "model/fileprogress.h"
#include "model/packageform.h"

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace osmir {

class PackageFile {
public:
    // Produces a document's whole text, in its declared encoding, into the sink; called twice
    // for the compressed form (the stream begins with the text's length), so it must give the
    // same text each time.
    using TTextProducer = std::function<void(const EncodingXmlWriter::Sink& sink)>;

    // The file's XML text converted to UTF-8 from its declared encoding; decompressed first
    // when it is in the compressed form. A compressed file reports its progress, block by block.
    static std::string ReadText(const std::filesystem::path& fileName, PackageForm form,
                                const TFileProgress& progress = nullptr);
    // The same from a stream: its bytes from where it stands to its end, or, in the compressed
    // form, the stream it holds from its start (the reader rewinds what can seek).
    static std::string ReadText(std::istream& source, PackageForm form,
                                const TFileProgress& progress = nullptr);
    // Receives the text in UTF-8 block by block.
    using TBlockSink = std::function<void(std::string_view block)>;
    // The same text as ReadText gives, passed on in blocks as it is read, never held whole.
    static void ReadBlocks(const std::filesystem::path& fileName, PackageForm form,
                           const TBlockSink& sink, const TFileProgress& progress = nullptr);

    // Writes the document without indentation in its declared encoding, in the form given; the
    // file is replaced only when the whole document was written. A compressed file reports its
    // progress, block by block.
    static void WriteDocument(const pugi::xml_document& document,
                              const std::filesystem::path& fileName, PackageForm form,
                              const TFileProgress& progress = nullptr);
    // The same appended to a stream, which holds part of it after a failure.
    static void WriteDocument(const pugi::xml_document& document, std::ostream& dest,
                              PackageForm form, const TFileProgress& progress = nullptr);
    // The same for a text produced piece by piece, never held whole.
    static void WriteText(const TTextProducer& produce, const std::filesystem::path& fileName,
                          PackageForm form, const TFileProgress& progress = nullptr);
    static void WriteText(const TTextProducer& produce, std::ostream& dest, PackageForm form,
                          const TFileProgress& progress = nullptr);

private:
    // `what` names the source or destination in the message of a failed read or write.
    static std::string Read(std::istream& source, PackageForm form, const TFileProgress& progress,
                            std::string_view what);
    static std::string ReadPlain(std::istream& source, std::string_view what);
    static std::string ReadCompressed(std::istream& source, const TFileProgress& progress);
    // The raw bytes of the file's text, block by block: decompressed, not yet decoded.
    static void ReadRawBlocks(std::istream& source, PackageForm form, const TBlockSink& sink,
                              const TFileProgress& progress, std::string_view what);
    static void Write(const TTextProducer& produce, std::ostream& dest, PackageForm form,
                      const TFileProgress& progress, std::string_view what);
    static void WritePlain(const TTextProducer& produce, std::ostream& dest, std::string_view what);
    static void WriteCompressed(const TTextProducer& produce, std::ostream& dest,
                                const TFileProgress& progress);
};

} // namespace osmir
