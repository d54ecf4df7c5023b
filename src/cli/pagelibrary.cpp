// The page library loaded with dlopen, closed when the last user is done.
#include "cli/pagelibrary.h"

#include "base/apppaths.h"

#include <dlfcn.h>

#include <array>

namespace osmir::cli {
namespace {

// Opens a shared library at run time, finds its rendering function by name and calls it through a
// pointer. The pointer is valid only while handle_ keeps the library open. The constructor either
// obtains both or throws, so RenderToFile needs no check of its own.
constexpr const char* kLibraryName = "libQuorvel.so";
constexpr const char* kRenderEntry = "RenderPageToFile";
constexpr std::size_t kErrorSize = 1024;

// dlerror clears the error it reports, so its text is copied at once and can be asked for only
// once per failure.
std::string LastLoaderError() {
    const char* error = dlerror();
    return error == nullptr ? std::string("unknown reason") : std::string(error);
}

} // namespace

void TPageLibrary::Closer::operator()(void* handle) const {
    dlclose(handle);
}

std::filesystem::path TPageLibrary::BesideExecutable() {
    return ExecutablePath().parent_path() / kLibraryName;
}

// RTLD_NOW makes an unresolved symbol fail here, not in the middle of a rendering.
TPageLibrary::TPageLibrary(const std::filesystem::path& file)
    : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) {
        throw EPageLibraryError("cannot load the page library " + file.string() + ": " +
                                LastLoaderError());
    }
    // The entry is a C function of the library: its address is what dlsym gives.
    render_ = reinterpret_cast<TRenderPageToFile>(dlsym(handle_.get(), kRenderEntry));
    // Throwing here still closes the library, since handle_ is already constructed.
    if (render_ == nullptr) {
        throw EPageLibraryError("the page library " + file.string() + " has no " + kRenderEntry +
                                ": " + LastLoaderError());
    }
}

void TPageLibrary::RenderToFile(const std::string& xml, const std::filesystem::path& file,
                                const std::string& format) const {
    // Zero-filled, so a failure that writes no text is recognised by its empty first character.
    std::array<char, kErrorSize> error{};
    if (render_(xml.c_str(), file.c_str(), format.c_str(), error.data(), error.size()) != 0) {
        throw EPageLibraryError(error.front() == '\0' ? std::string("the page library failed")
                                                      : std::string(error.data()));
    }
}

} // namespace osmir::cli
