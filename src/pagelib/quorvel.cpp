// The page library's exported entries: C calls that never let an exception out. A call made
// where no Qt application exists makes one for its own duration.
#include "pagelib/quorvel.h"

#include "pagelib/pagecall.h"
#include "pagelib/pagepreview.h"

#include "base/errorchain.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

namespace {

using namespace osmir;
using namespace osmir::pagelib;

// The application of one call, made only when the caller runs none.
class TCallApplication {
public:
    // Windows makes a QApplication, which widgets need; Offscreen makes a QGuiApplication on the
    // offscreen platform, which draws without a display.
    enum class TKind { Windows, Offscreen };

    // When the caller already runs an application, application_ stays null and the destructor
    // leaves the caller's one alone. The entries therefore still have to check that the running
    // application is of a kind they can use.
    explicit TCallApplication(TKind kind) {
        if (QCoreApplication::instance() != nullptr) {
            return;
        }
        if (kind == TKind::Offscreen) {
            // Three arguments let Qt read "-platform offscreen"; the count of 1 below hides that
            // pair, so the system's usual platform is used.
            argc_ = 3;
            application_ = std::make_unique<QGuiApplication>(argc_, arguments_.data());
        } else {
            argc_ = 1;
            application_ = std::make_unique<QApplication>(argc_, arguments_.data());
        }
    }

    // The application's arguments point into the object itself.
    TCallApplication(const TCallApplication&) = delete;
    TCallApplication& operator=(const TCallApplication&) = delete;
    TCallApplication(TCallApplication&&) = delete;
    TCallApplication& operator=(TCallApplication&&) = delete;
    ~TCallApplication() = default;

    // Drawing needs a GUI application; a caller's plain QCoreApplication cannot draw.
    static bool CanDraw() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

private:
    std::array<char, 8> name_{"Quorvel"};
    std::array<char, 10> platformOption_{"-platform"};
    std::array<char, 10> platform_{"offscreen"};
    std::array<char*, 4> arguments_{name_.data(), platformOption_.data(), platform_.data(),
                                    nullptr};
    // Qt keeps a reference to this count and may change it, so it has to be a member and not a
    // local of the constructor.
    int argc_ = 0;
    // Declared last so that it is destroyed first, while the count and the argument strings it
    // refers to still exist.
    std::unique_ptr<QCoreApplication> application_;
};

void CopyError(const std::string& text, char* error, std::size_t errorSize) {
    if (error == nullptr || errorSize == 0) {
        return;
    }
    // Cut between characters: never inside a UTF-8 sequence.
    std::size_t length = std::min(text.size(), errorSize - 1);
    // Steps back while the first byte left out is a continuation byte (10xxxxxx). Two Chinese
    // characters are 6 bytes; with errorSize 6 the length starts at 5 and goes back to 3, which
    // keeps the first character whole.
    while (length > 0 && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0U) == 0x80U) {
        --length;
    }
    std::memcpy(error, text.data(), length);
    error[length] = '\0';
}

} // namespace

extern "C" {

std::int32_t ShowPageFromXmlP(const char* xml, std::uintptr_t appWindow) {
    if (xml == nullptr) {
        return 1;
    }
    try {
        const TCallApplication application(TCallApplication::TKind::Windows);
        // A caller's QCoreApplication or QGuiApplication is not enough here: creating a widget
        // without a QApplication aborts the program.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            return 1;
        }
        // QWidget::find knows just the widgets of this process's Qt; for another window id it
        // gives null and the preview has no owner.
        QWidget* const owner =
            appWindow == 0 ? nullptr : QWidget::find(static_cast<WId>(appWindow));
        return ShowPageDocument(xml, owner, RunPagePreview);
    } catch (...) {
        return 1;
    }
}

std::int32_t ShowPageFromXml(const char* xml) {
    return ShowPageFromXmlP(xml, 0);
}

std::int32_t RenderPageToFile(const char* xml, const char* path, const char* format, char* error,
                              std::size_t errorSize) {
    // Empties the buffer first, so after a success the caller reads an empty string and not old
    // contents.
    CopyError({}, error, errorSize);
    if (xml == nullptr || path == nullptr || format == nullptr) {
        CopyError("no page document, file or format given", error, errorSize);
        return 1;
    }
    try {
        const TCallApplication application(TCallApplication::TKind::Offscreen);
        if (!TCallApplication::CanDraw()) {
            CopyError("the calling program runs a Qt application that cannot draw", error,
                      errorSize);
            return 1;
        }
        std::string reason;
        if (!RenderPageDocument(xml, QString::fromUtf8(path), format, reason)) {
            CopyError(reason, error, errorSize);
            return 1;
        }
        return 0;
    } catch (const std::exception& failure) {
        CopyError(DescribeError(failure), error, errorSize);
    } catch (...) {
        CopyError("unknown failure", error, errorSize);
    }
    // Both handlers fall through to here, so an exception counts as a failure like the others.
    return 1;
}
}
