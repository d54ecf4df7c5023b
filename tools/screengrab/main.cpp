// osmir_screengrab: pictures of the X screen for the window checks and the screenshots, and
// the two questions the checks ask of them: are they more than a blank area, and does a text
// appear in them as the program draws it (not as boxes, for want of a font).
//
//   osmir_screengrab grab [--window ID] [--rect X,Y,W,H] OUT.png
//   osmir_screengrab colours FILE.png
//   osmir_screengrab find-text FILE.png TEXT [--family NAME] [--pixel-size N | --point-size N]
//
// Run with QT_QPA_PLATFORM=xcb and DISPLAY set for `grab`; the other two need no display.
#include "base/ui/fontsubstitutions.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QStringList>
#include <QTextLayout>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: osmir_screengrab grab [--window ID] [--rect X,Y,W,H] OUT.png\n"
    "       osmir_screengrab colours FILE.png\n"
    "       osmir_screengrab find-text FILE.png TEXT [--family NAME]\n"
    "                        [--pixel-size N | --point-size N]\n"
    "  grab: the whole screen, or the X window ID (decimal or 0x hexadecimal), as a PNG; with\n"
    "  --rect only that rectangle of it (window coordinates).\n"
    "  colours: the number of distinct colours of the picture.\n"
    "  find-text: renders TEXT with the program's faces (the application's font, or NAME) at\n"
    "  N pixels or N points (the font's size by default) and looks for it in the picture;\n"
    "  prints where, and exits 1 when it is not there, 3 when no installed face has a glyph\n"
    "  for some of it.\n";

constexpr int kUsageError = 2;
constexpr int kNoGlyph = 3;
// Share of the text's ink that may differ where it is found: the background under antialiased
// edges differs from the white of the reference.
constexpr double kMismatchAllowed = 0.12;
constexpr int kInkLuminance = 128;

void Print(const QString& line) {
    QTextStream(stdout) << line << '\n';
}

void Fail(const QString& line) {
    QTextStream(stderr) << "osmir_screengrab: " << line << '\n';
}

// "X,Y,W,H" as a rectangle of a positive size.
std::optional<QRect> ParseRect(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) {
        return std::nullopt;
    }
    std::array<int, 4> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        bool ok = false;
        numbers.at(i) = parts[static_cast<qsizetype>(i)].toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    const QRect rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return rect.isValid() ? std::optional<QRect>(rect) : std::nullopt;
}

int Grab(const QStringList& arguments) {
    std::optional<WId> window;
    QRect rect(0, 0, -1, -1); // the whole window
    QString out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--rect") && i + 1 < arguments.size()) {
            const std::optional<QRect> parsed = ParseRect(arguments[++i]);
            if (!parsed) {
                Fail(QStringLiteral("--rect needs X,Y,W,H, not \"%1\"").arg(arguments[i]));
                return kUsageError;
            }
            rect = *parsed;
        } else if (arguments[i] == QStringLiteral("--window") && i + 1 < arguments.size()) {
            bool ok = false;
            window = arguments[++i].toULongLong(&ok, 0);
            if (!ok) {
                Fail(QStringLiteral("--window needs an X window id, not \"%1\"").arg(arguments[i]));
                return kUsageError;
            }
        } else if (out.isEmpty() && !arguments[i].startsWith(QStringLiteral("--"))) {
            out = arguments[i];
        } else {
            Fail(QStringLiteral("unexpected \"%1\"").arg(arguments[i]));
            return kUsageError;
        }
    }
    if (out.isEmpty()) {
        Fail(QStringLiteral("grab needs the file to write"));
        return kUsageError;
    }
    QScreen* const screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        Fail(QStringLiteral("no screen (is DISPLAY set, with QT_QPA_PLATFORM=xcb?)"));
        return 1;
    }
    // Window 0 is the root window: the whole screen with every window on it.
    const QPixmap picture =
        screen->grabWindow(window.value_or(0), rect.x(), rect.y(), rect.width(), rect.height());
    if (picture.isNull()) {
        Fail(QStringLiteral("the X server gave no picture of window %1").arg(window.value_or(0)));
        return 1;
    }
    if (!picture.save(out, "PNG")) {
        Fail(QStringLiteral("cannot write %1").arg(out));
        return 1;
    }
    return 0;
}

std::optional<QImage> Load(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        Fail(QStringLiteral("cannot read the picture %1").arg(path));
        return std::nullopt;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

int Colours(const QStringList& arguments) {
    if (arguments.size() != 1) {
        Fail(QStringLiteral("colours needs one picture"));
        return kUsageError;
    }
    const auto image = Load(arguments[0]);
    if (!image) {
        return 1;
    }
    QSet<QRgb> colours;
    for (int y = 0; y < image->height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image->constScanLine(y));
        for (int x = 0; x < image->width(); ++x) {
            colours.insert(line[x]);
        }
    }
    Print(QString::number(colours.size()));
    return 0;
}

// Dark pixels of a picture, row by row.
struct InkMask {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;

    [[nodiscard]] bool At(int x, int y) const {
        return ink[static_cast<std::size_t>(y) * width + x];
    }
};

InkMask InkOf(const QImage& image) {
    InkMask mask{image.width(), image.height(),
                 std::vector<bool>(static_cast<std::size_t>(image.width()) * image.height())};
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            mask.ink[static_cast<std::size_t>(y) * mask.width + x] = qGray(line[x]) < kInkLuminance;
        }
    }
    return mask;
}

// Whether the font, with every fallback Qt finds, draws the text without the missing glyph box.
bool HasEveryGlyph(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return std::none_of(runs.begin(), runs.end(),
                        [](const QGlyphRun& run) { return run.glyphIndexes().contains(0); });
}

// The characters of the text that the font draws as boxes.
QString CharactersWithoutGlyph(const QString& text, const QFont& font) {
    QString missing;
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        if (!character.trimmed().isEmpty() && !HasEveryGlyph(character, font)) {
            missing += character;
        }
    }
    return missing;
}

// The text as the program draws it, black on white, cut to its ink.
InkMask Reference(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(4, 4 + metrics.ascent(), text);
    }
    const InkMask full = InkOf(image);
    int left = full.width;
    int right = -1;
    int top = full.height;
    int bottom = -1;
    for (int y = 0; y < full.height; ++y) {
        for (int x = 0; x < full.width; ++x) {
            if (full.At(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    InkMask cut{std::max(0, right - left + 1), std::max(0, bottom - top + 1), {}};
    cut.ink.resize(static_cast<std::size_t>(cut.width) * cut.height);
    for (int y = 0; y < cut.height; ++y) {
        for (int x = 0; x < cut.width; ++x) {
            cut.ink[static_cast<std::size_t>(y) * cut.width + x] = full.At(left + x, top + y);
        }
    }
    return cut;
}

struct Match {
    int x = 0;
    int y = 0;
    int mismatches = 0;
};

// The place where the picture's ink differs least from the reference's, counting the pixels
// that are ink in one and not in the other; a place is left as soon as it differs more than
// `limit`.
std::optional<Match> BestMatch(const InkMask& picture, const InkMask& reference, int limit) {
    std::optional<Match> best;
    for (int top = 0; top + reference.height <= picture.height; ++top) {
        for (int left = 0; left + reference.width <= picture.width; ++left) {
            int mismatches = 0;
            for (int y = 0; y < reference.height && mismatches <= limit; ++y) {
                for (int x = 0; x < reference.width; ++x) {
                    mismatches += picture.At(left + x, top + y) != reference.At(x, y) ? 1 : 0;
                }
            }
            if (mismatches <= limit && (!best || mismatches < best->mismatches)) {
                best = Match{left, top, mismatches};
                limit = mismatches;
            }
        }
    }
    return best;
}

int FindText(const QStringList& arguments) {
    QStringList positional;
    QFont font = QApplication::font();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--family") && i + 1 < arguments.size()) {
            font.setFamilies(QStringList{arguments[++i]});
        } else if ((arguments[i] == QStringLiteral("--pixel-size") ||
                    arguments[i] == QStringLiteral("--point-size")) &&
                   i + 1 < arguments.size()) {
            const bool pixels = arguments[i] == QStringLiteral("--pixel-size");
            bool ok = false;
            const int size = arguments[++i].toInt(&ok);
            if (!ok || size <= 0) {
                Fail(pixels ? QStringLiteral("--pixel-size needs a number of pixels")
                            : QStringLiteral("--point-size needs a number of points"));
                return kUsageError;
            }
            if (pixels) {
                font.setPixelSize(size);
            } else {
                font.setPointSize(size);
            }
        } else {
            positional.append(arguments[i]);
        }
    }
    if (positional.size() != 2 || positional[1].isEmpty()) {
        Fail(QStringLiteral("find-text needs a picture and a text"));
        return kUsageError;
    }
    const QString& text = positional[1];
    if (const QString missing = CharactersWithoutGlyph(text, font); !missing.isEmpty()) {
        Fail(QStringLiteral("no installed face has a glyph for \"%1\" (fonts-noto-cjk missing?)")
                 .arg(missing));
        return kNoGlyph;
    }
    const auto image = Load(positional[0]);
    if (!image) {
        return 1;
    }
    const InkMask reference = Reference(text, font);
    const auto ink = static_cast<int>(std::count(reference.ink.begin(), reference.ink.end(), true));
    if (ink == 0) {
        Fail(QStringLiteral("\"%1\" draws no ink").arg(text));
        return kUsageError;
    }
    const auto limit = static_cast<int>(ink * kMismatchAllowed);
    const auto match = BestMatch(InkOf(*image), reference, limit);
    if (!match) {
        Print(QStringLiteral("\"%1\" (%2, %3 px) not found")
                  .arg(text, font.family())
                  .arg(QFontInfo(font).pixelSize()));
        return 1;
    }
    Print(QStringLiteral("\"%1\" found at %2,%3, %4 of %5 ink pixels differing")
              .arg(text)
              .arg(match->x)
              .arg(match->y)
              .arg(match->mismatches)
              .arg(ink));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    // The program's faces, so that a text is rendered here as the program renders it.
    osmir::ui::RegisterFontSubstitutions();
    QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments[0] == QStringLiteral("--help")) {
        std::fputs(kUsage, arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? kUsageError : 0;
    }
    const QString command = arguments.takeFirst();
    if (command == QStringLiteral("grab")) {
        return Grab(arguments);
    }
    if (command == QStringLiteral("colours")) {
        return Colours(arguments);
    }
    if (command == QStringLiteral("find-text")) {
        return FindText(arguments);
    }
    Fail(QStringLiteral("unknown command \"%1\"").arg(command));
    std::fputs(kUsage, stderr);
    return kUsageError;
}
