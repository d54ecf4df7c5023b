// Writing prepared pages to files: PDF and images drawn by the page painter, HTML and RTF
// written as text.
#include "pagelib/pageexport.h"

#include "pagelib/pagepainter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <array>
#include <cmath>
#include <utility>

namespace osmir::pagelib {

namespace {

// Pixel sizes follow from the paper: A4, 210 by 297 mm, gives 210 / 25.4 * 150 = 1240 by 1754
// pixels.
constexpr int kImageDpi = 150;
constexpr qreal kMillimetresPerInch = 25.4;

struct TFormatName {
    std::string_view name;
    TExportFormat format;
};

// Several spellings may lead to one format. The names are compared exactly, so an entry must be
// written in lower case to be found as callers are told to ask for it.
constexpr std::array kFormatNames{
    TFormatName{"bmp", TExportFormat::Bmp},   TFormatName{"jpeg", TExportFormat::Jpeg},
    TFormatName{"jpg", TExportFormat::Jpeg},  TFormatName{"tiff", TExportFormat::Tiff},
    TFormatName{"tif", TExportFormat::Tiff},  TFormatName{"pdf", TExportFormat::Pdf},
    TFormatName{"html", TExportFormat::Html}, TFormatName{"htm", TExportFormat::Html},
    TFormatName{"rtf", TExportFormat::Rtf},   TFormatName{"png", TExportFormat::Png},
};

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// A file that cannot be opened for writing is refused before anything is drawn: the PDF writer
// and the image writers would only say that they failed.
void CheckWritable(const QString& path) {
    // Opening for writing creates the file, or empties one that exists. The local QFile closes it
    // again on return, before the real writer opens the same path.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EPageExportError("cannot write " + Utf8(path) + ": " + Utf8(file.errorString()));
    }
}

void ExportPdf(const TPreparedDocument& document, const QString& path) {
    CheckWritable(path);
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("OSMIR"));
    // The first outline entry belongs to the first page set, so its title names the whole PDF.
    if (!document.outline.empty()) {
        writer.setTitle(document.outline.front().title);
    }
    PaintDocument(document, writer);
}

// A single page keeps `path` as given. Otherwise the number goes before the last suffix: page
// index 0 of three in "list.png" becomes "list_1.png", and "list" without a suffix becomes
// "list_1".
QString PageFileName(const QString& path, std::size_t page, std::size_t pageCount) {
    if (pageCount == 1) {
        return path;
    }
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    const QString base = path.left(path.size() - suffix.size());
    return base + "_" + QString::number(page + 1) + suffix;
}

QImage PageImage(const TPreparedPage& page) {
    const QSize pixels(qRound(page.paperSize.width() / kMillimetresPerInch * kImageDpi),
                       qRound(page.paperSize.height() / kMillimetresPerInch * kImageDpi));
    QImage image(pixels, QImage::Format_RGB32);
    // 150 / 25.4 * 1000 rounds to 5906 dots per metre. Stored in the image, it lets a reader of
    // the file recover the paper size from the pixel count.
    const int dotsPerMetre = qRound(kImageDpi / kMillimetresPerInch * 1000.0);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage holds uninitialised pixels, and the page items need not cover the whole paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PaintPage(painter, page, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

const char* ImageFormatName(TExportFormat format) {
    switch (format) {
    case TExportFormat::Bmp:
        return "BMP";
    case TExportFormat::Jpeg:
        return "JPEG";
    case TExportFormat::Tiff:
        return "TIFF";
    // PNG also stands for the formats that are not images, but ExportDocument sends none of those
    // here.
    default:
        return "PNG";
    }
}

// Pages are drawn and saved one at a time, so only one page image is held in memory. When a page
// fails, the files of the pages before it stay on disk.
void ExportImages(const TPreparedDocument& document, TExportFormat format, const QString& path) {
    const std::size_t count = document.pages.size();
    for (std::size_t page = 0; page < count; ++page) {
        const QString name = PageFileName(path, page, count);
        CheckWritable(name);
        // The format is passed by name, so the content follows `format` even when the path has
        // another suffix.
        if (!PageImage(document.pages[page]).save(name, ImageFormatName(format))) {
            throw EPageExportError("cannot write " + Utf8(name) + " as " + ImageFormatName(format));
        }
    }
}

} // namespace

std::optional<TExportFormat> ExportFormatNamed(std::string_view name) {
    for (const TFormatName& entry : kFormatNames) {
        if (entry.name == name) {
            return entry.format;
        }
    }
    return std::nullopt;
}

void ExportDocument(const TPreparedDocument& document, TExportFormat format, const QString& path) {
    // This comes before any file is opened, so an existing file at `path` keeps its content when
    // there is nothing to write.
    if (document.pages.empty()) {
        throw EPageExportError("no page to write into " + Utf8(path));
    }
    switch (format) {
    case TExportFormat::Pdf:
        ExportPdf(document, path);
        break;
    case TExportFormat::Html:
        ExportHtml(document, path);
        break;
    case TExportFormat::Rtf:
        ExportRtf(document, path);
        break;
    case TExportFormat::Bmp:
    case TExportFormat::Jpeg:
    case TExportFormat::Tiff:
    case TExportFormat::Png:
        ExportImages(document, format, path);
        break;
    }
}

} // namespace osmir::pagelib
