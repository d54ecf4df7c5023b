// The page library's exported entries, with C linkage; nothing else of the library is visible.
// Each call parses the page document it is given, prepares its pages and frees everything
// before it returns: the library keeps no state between calls.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(QUORVEL_BUILDING)
#define QUORVEL_EXPORT __attribute__((visibility("default")))
#else
#define QUORVEL_EXPORT
#endif

extern "C" {

// Prepares the page document `xml` (zero-terminated, UTF-8 or GBK) page set by page set, with
// the progress form while "muti" is 1 or more, and shows the pages in the modal preview owned
// by the application window `appWindow` (a window id of the calling process, or 0).
// 0: shown and closed, or cancelled; 1: the document or its template could not be read.
QUORVEL_EXPORT std::int32_t ShowPageFromXmlP(const char* xml, std::uintptr_t appWindow);

// ShowPageFromXmlP(xml, 0).
QUORVEL_EXPORT std::int32_t ShowPageFromXml(const char* xml);

// Prepares every page set of `xml` without any window and writes them to `path` in `format`
// ("pdf", "png", "jpeg", "bmp", "tiff", "html", "rtf"). Works without a running application
// (one is made offscreen for the call). 0: written; 1: failed, with the reason (UTF-8,
// zero-terminated, cut to fit) in `error` when `error` is not null.
QUORVEL_EXPORT std::int32_t RenderPageToFile(const char* xml, const char* path, const char* format,
                                             char* error, std::size_t errorSize);
}
