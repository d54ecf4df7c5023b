// The page library, loaded when a command renders pages: osmirctl does not link it (nor the
// widgets it brings), so that the commands that print nothing start without them.
#pragma once

#include "base/osmirerror.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace osmir::cli {

// The library's RenderPageToFile entry (page document, file, format, error buffer and its size).
using TRenderPageToFile = std::int32_t (*)(const char*, const char*, const char*, char*,
                                           std::size_t);

// The library could not be loaded, lacks its entry, or failed to render: the message is the
// library's own text (for a failed rendering) or names the file.
class EPageLibraryError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

class TPageLibrary {
public:
    // The library of the running executable's folder.
    static std::filesystem::path BesideExecutable();

    // Loads the library; throws EPageLibraryError when it cannot be loaded or lacks the entry.
    explicit TPageLibrary(const std::filesystem::path& file);

    // Writes every page set of the page document into the file; throws EPageLibraryError with
    // the library's reason when it fails.
    void RenderToFile(const std::string& xml, const std::filesystem::path& file,
                      const std::string& format) const;

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Closer> handle_;
    TRenderPageToFile render_ = nullptr;
};

} // namespace osmir::cli
