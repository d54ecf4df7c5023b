// Receives a document's UTF-8 serialisation and passes it on in the encoding the document
// declares, in blocks of at least 64 KiB, so that no whole copy of the text is ever held.
#pragma once

#include "base/textstreamconverter.h"

#include <pugixml.hpp>

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace osmir {

class EncodingXmlWriter : public pugi::xml_writer {
public:
    using Sink = std::function<void(std::string_view block)>;

    // `encoding` as a declaration names it ("UTF-8", "GBK" ...).
    EncodingXmlWriter(const std::string& encoding, Sink sink);

    void write(const void* data, std::size_t size) override;

    // Passes on what is left; rethrows the first failure of the conversion or of the sink.
    void Finish();

    // Serialises `document` without indentation in its declared encoding into `sink`.
    static void Save(const pugi::xml_document& document, Sink sink);

private:
    void Flush();

    Sink sink_;
    TextStreamConverter converter_;
    std::string block_;
    std::exception_ptr failure_; // pugixml cannot pass an exception on, so it waits here
};

} // namespace osmir
