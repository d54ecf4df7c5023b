// The RTF export: each page a section of the paper's size, its text in reading order (the runs
// of one baseline on one line, left to right, apart by tabs) and its pictures where they stand
// in that order. A word processor shows the text of every box; the grid of the form is not
// kept.
#include "pagelib/pageexport.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace osmir::pagelib {

namespace {

// Turns prepared pages into one RTF byte string and writes it to a file. The writer first gathers
// the font families, then builds the pages as sections, and puts the header with the font table in
// front at the end. Within a page, text runs and pictures become one list of positioned items,
// sorted by height, grouped into lines and then sorted from left to right. Lengths come in as
// millimetres and go out as twips.
constexpr qreal kTwipsPerMm = 1440.0 / 25.4;
// Runs whose baselines lie closer than this stand on one line.
constexpr qreal kSameLineMm = 1.0;

// There are 1440 twips to the inch, so 25.4 mm gives 1440 and a 210 mm page width gives 11906
// after rounding.
int Twips(qreal millimetres) {
    return static_cast<int>(std::lround(millimetres * kTwipsPerMm));
}

// RTF text: ASCII as it is, with its three special characters escaped; everything else as
// \uN? in UTF-16 units (signed), a character beyond the BMP as its surrogate pair.
QByteArray RtfText(const QString& text) {
    QByteArray out;
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        if (code == u'\\' || code == u'{' || code == u'}') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code == u'\t') {
            out += "\\tab ";
        } else if (code >= 0x20 && code < 0x80) {
            out += static_cast<char>(code);
        } else if (code >= 0x80) {
            out += "\\u" + QByteArray::number(static_cast<short>(code)) + "?";
        }
    }
    return out;
}

// One thing to place on the page: either `text` and `run` are set, or `picture` is. The pointers
// lead into the page's own items, so the page must stay alive and unchanged while the list is in
// use.
struct TReadingItem {
    QPointF at;
    const TTextItem* text = nullptr;
    const TTextRun* run = nullptr;
    const TPictureItem* picture = nullptr;
};

class TRtfWriter {
public:
    // Numbers the families in the order in which the document first uses them; that number is the
    // N of \fN in both the font table and the runs.
    explicit TRtfWriter(const TPreparedDocument& document) {
        for (const TPreparedPage& page : document.pages) {
            for (const TPageItem& item : page.items) {
                if (const auto* text = std::get_if<TTextItem>(&item)) {
                    FontIndex(text->font.family);
                }
            }
        }
    }

    // The body is built before the font table is written, so a family that Page still adds through
    // FontIndex gets its entry too.
    QByteArray Write(const TPreparedDocument& document) {
        QByteArray body;
        for (std::size_t index = 0; index < document.pages.size(); ++index) {
            // \sect ends a section, so it stands between pages; written after the last one as
            // well, it would open one more section.
            if (index > 0) {
                body += "\\sect\n";
            }
            body += Page(document.pages[index]);
        }
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
        for (qsizetype index = 0; index < fonts_.size(); ++index) {
            rtf += "{\\f" + QByteArray::number(index) + "\\fnil\\fcharset134 " +
                   RtfText(fonts_[index]) + ";}";
        }
        return rtf + "}\n" + body + "}\n";
    }

private:
    int FontIndex(const QString& family) {
        qsizetype index = fonts_.indexOf(family);
        if (index < 0) {
            fonts_.append(family);
            index = fonts_.size() - 1;
        }
        return static_cast<int>(index);
    }

    static QByteArray Picture(const TPictureItem& picture) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // JPEG has no alpha channel, hence the conversion to RGB32. \picw and \pich give the size
        // in pixels, while the goal values give the printed size from the box, so the image's
        // resolution does not change how large it appears.
        picture.image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 90);
        return "{\\pict\\jpegblip\\picw" + QByteArray::number(picture.image.width()) + "\\pich" +
               QByteArray::number(picture.image.height()) + "\\picwgoal" +
               QByteArray::number(Twips(picture.box.width())) + "\\pichgoal" +
               QByteArray::number(Twips(picture.box.height())) + "\n" + bytes.toHex() + "}";
    }

    // \sectd resets the section's settings, so nothing carries over from the page before, such as
    // its landscape flag. Items that are neither text nor picture are passed over.
    QByteArray Page(const TPreparedPage& page) {
        QByteArray out = "\\sectd\\pgwsxn" + QByteArray::number(Twips(page.paperSize.width())) +
                         "\\pghsxn" + QByteArray::number(Twips(page.paperSize.height())) +
                         "\\marglsxn" + QByteArray::number(Twips(page.margins.left())) +
                         "\\margtsxn" + QByteArray::number(Twips(page.margins.top())) +
                         "\\margrsxn" + QByteArray::number(Twips(page.margins.right())) +
                         "\\margbsxn" + QByteArray::number(Twips(page.margins.bottom())) + "\n";
        if (page.paperSize.width() > page.paperSize.height()) {
            out += "\\lndscpsxn\n";
        }
        std::vector<TReadingItem> items;
        for (const TPageItem& item : page.items) {
            if (const auto* text = std::get_if<TTextItem>(&item)) {
                for (const TTextRun& run : text->runs) {
                    items.push_back({run.origin, text, &run, nullptr});
                }
            } else if (const auto* picture = std::get_if<TPictureItem>(&item)) {
                // A picture is ordered by its lower edge, which puts it on the line of text whose
                // baseline is near that edge.
                items.push_back({picture->box.bottomLeft(), nullptr, nullptr, picture});
            }
        }
        std::ranges::stable_sort(items, [](const TReadingItem& a, const TReadingItem& b) {
            return a.at.y() < b.at.y();
        });
        // Lines of items whose baselines are close, each line left to right.
        std::size_t start = 0;
        while (start < items.size()) {
            std::size_t end = start + 1;
            // The distance is taken from the first item of the line, not from the neighbour, so
            // small steps cannot chain a whole page into one line. Baselines at 10.0, 10.6 and
            // 11.2 mm give two lines: 11.2 is 1.2 mm from the first.
            while (end < items.size() && items[end].at.y() - items[start].at.y() < kSameLineMm) {
                ++end;
            }
            std::sort(
                items.begin() + static_cast<std::ptrdiff_t>(start),
                items.begin() + static_cast<std::ptrdiff_t>(end),
                [](const TReadingItem& a, const TReadingItem& b) { return a.at.x() < b.at.x(); });
            out += "\\pard\\plain ";
            for (std::size_t index = start; index < end; ++index) {
                if (index > start) {
                    out += "\\tab ";
                }
                const TReadingItem& item = items[index];
                if (item.picture != nullptr) {
                    out += Picture(*item.picture);
                    continue;
                }
                // The braces keep font, size and bold to this run. \fs counts half points, so 10.5
                // pt becomes \fs21. The blank that ends the control words matters: without it a
                // run starting with a digit would be read as part of the size.
                out += "{\\f" + QByteArray::number(FontIndex(item.text->font.family)) + "\\fs" +
                       QByteArray::number(std::lround(item.text->font.pointSize * 2.0)) +
                       (item.text->font.bold ? "\\b " : " ") + RtfText(item.run->text) + "}";
            }
            out += "\\par\n";
            start = end;
        }
        return out;
    }

    QStringList fonts_;
};

} // namespace

void ExportRtf(const TPreparedDocument& document, const QString& path) {
    // The whole text is built before the file is opened, since opening for writing empties an
    // existing file.
    const QByteArray rtf = TRtfWriter(document).Write(document);
    QFile file(path);
    // The flush brings out errors, such as a full disk, that a buffered write has not met yet.
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) < 0 || !file.flush()) {
        throw EPageExportError("cannot write " + path.toStdString() + ": " +
                               file.errorString().toStdString());
    }
}

} // namespace osmir::pagelib
