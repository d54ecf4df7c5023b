// Serialising a package document in its declared encoding.
#include "model/encodingxmlwriter.h"

#include "base/textcodec.h"
#include "model/xmldeclaration.h"

namespace osmir {

namespace {
constexpr std::size_t kBlockSize = 64 * 1024;
} // namespace

// UTF-8 goes through the converter as well, which checks it: a document is never written in
// a form that would not load again.
EncodingXmlWriter::EncodingXmlWriter(const std::string& encoding, Sink sink)
    : sink_(std::move(sink)),
      converter_(IsUtf8EncodingName(encoding) ? std::string("UTF-8") : CharsetForWriting(encoding),
                 "UTF-8") {
    block_.reserve(kBlockSize * 2);
}

void EncodingXmlWriter::write(const void* data, std::size_t size) {
    if (failure_) {
        return;
    }
    try {
        converter_.Write(std::string_view(static_cast<const char*>(data), size), block_);
        if (block_.size() >= kBlockSize) {
            Flush();
        }
    } catch (...) {
        failure_ = std::current_exception();
    }
}

void EncodingXmlWriter::Flush() {
    if (!block_.empty()) {
        sink_(block_);
        block_.clear();
    }
}

void EncodingXmlWriter::Finish() {
    if (!failure_) {
        try {
            converter_.Finish();
            Flush();
        } catch (...) {
            failure_ = std::current_exception();
        }
    }
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void EncodingXmlWriter::Save(const pugi::xml_document& document, Sink sink) {
    EncodingXmlWriter writer(xml::DeclaredEncoding(document), std::move(sink));
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    writer.Finish();
}

} // namespace osmir
