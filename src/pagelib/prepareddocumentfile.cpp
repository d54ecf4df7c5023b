// The preview document file. Layout: an 8-byte signature, the format version (32 bits), the
// length of the body (32 bits), the body, and the SHA-256 of the body. The body is a QDataStream
// (big-endian, doubles at full precision): the pages with their paper, margins and items, each
// item a kind byte and its fields, pictures as PNG with their pixel format, then the outline.
#include "pagelib/prepareddocumentfile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <type_traits>

namespace osmir::pagelib {

namespace {

// Turns a TPreparedDocument into one block of bytes with a checksum, and back. Saving goes through
// EncodePreparedDocument and EncodeBody, which visits each item with ItemWriter. Loading goes
// through DecodePreparedDocument, which tests signature, version, length and checksum before
// BodyReader reads the body. The stream holds no field names, so writer and reader must agree on
// the order and type of every field; a change to one needs the same change in the other and a new
// format version. Refusals are thrown as EPreparedDocumentFileError.
constexpr char kSignature[] = "\x89QVD\r\n\x1a\n";
// Leaves out the zero that ends the string literal.
constexpr int kSignatureSize = 8;
constexpr quint32 kFormatVersion = 1;
// Fixed, so that the encoding of strings and byte arrays does not change with the Qt the program
// is built with.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// 16 bytes: the version is at offset 8 and the body's length at offset 12.
constexpr int kHeaderSize = kSignatureSize + 4 + 4;
constexpr int kChecksumSize = 32;

// These numbers are stored in files, so an existing one must keep its meaning.
enum class ItemKind : quint8 { Text = 1, Line = 2, Rect = 3, Picture = 4 };

[[noreturn]] void Refuse(const std::string& reason) {
    throw EPreparedDocumentFileError(reason);
}

// Used by both writer and reader, whose settings must be equal. With single precision on one side
// a qreal would take 4 bytes instead of 8, and everything after it would be misread.
void Prepare(QDataStream& stream) {
    stream.setVersion(kStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

// --- writing ---

void Write(QDataStream& out, const QRectF& box) {
    out << box.x() << box.y() << box.width() << box.height();
}

void WriteCount(QDataStream& out, std::size_t count) {
    // Without this test the cast would cut the count: 4294967296 entries would be written as 0.
    if (count > std::numeric_limits<quint32>::max()) {
        throw EPreparedDocumentFileError("too many entries for a preview document");
    }
    out << static_cast<quint32>(count);
}

QByteArray PngOf(const QImage& image) {
    QByteArray png;
    if (image.isNull()) {
        // An empty array stands for a null image; PictureItem turns it back into one.
        return png;
    }
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw EPreparedDocumentFileError("a picture cannot be written as PNG");
    }
    return png;
}

// Has one overload for each alternative of TPageItem, so a new alternative does not compile in
// std::visit until it is handled here. Each overload writes the kind byte first, because
// BodyReader::Item chooses by it.
struct ItemWriter {
    QDataStream& out;

    void operator()(const TTextItem& item) const {
        out << static_cast<quint8>(ItemKind::Text);
        Write(out, item.box);
        out << item.font.family << item.font.pointSize << item.font.bold;
        WriteCount(out, item.runs.size());
        for (const TTextRun& run : item.runs) {
            out << run.origin.x() << run.origin.y() << run.text;
        }
    }
    void operator()(const TLineItem& item) const {
        out << static_cast<quint8>(ItemKind::Line) << item.line.x1() << item.line.y1()
            << item.line.x2() << item.line.y2() << item.penWidth;
    }
    void operator()(const TRectItem& item) const {
        out << static_cast<quint8>(ItemKind::Rect);
        Write(out, item.box);
        // The colour's four bytes are written even without a fill, as 0, so that a rectangle takes
        // the same number of bytes in either case.
        out << item.penWidth << item.fill.isValid()
            << static_cast<quint32>(item.fill.isValid() ? item.fill.rgba() : 0U);
    }
    void operator()(const TPictureItem& item) const {
        out << static_cast<quint8>(ItemKind::Picture);
        Write(out, item.box);
        // The pixel format is stored beside the PNG because decoding may give another one, and
        // documents are compared with their images.
        out << static_cast<quint32>(item.image.format()) << PngOf(item.image);
    }
};

QByteArray EncodeBody(const TPreparedDocument& document) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    Prepare(out);
    WriteCount(out, document.pages.size());
    for (const TPreparedPage& page : document.pages) {
        out << page.paperSize.width() << page.paperSize.height() << page.margins.left()
            << page.margins.top() << page.margins.right() << page.margins.bottom();
        WriteCount(out, page.items.size());
        const ItemWriter write{out};
        for (const TPageItem& item : page.items) {
            std::visit(write, item);
        }
    }
    WriteCount(out, document.outline.size());
    for (const TOutlineEntry& entry : document.outline) {
        out << entry.title << static_cast<qint32>(entry.firstPage);
    }
    return body;
}

// --- reading ---

// Reads from the body and refuses whatever a written document cannot hold. Every loop reads at
// least one byte per turn and stops when the stream runs out, so that a count in a damaged or
// forged file cannot make it allocate or loop beyond the file's size.
class BodyReader {
public:
    // The settings must be in place before the first value is read.
    explicit BodyReader(const QByteArray& body) : in_(body) { Prepare(in_); }

    TPreparedDocument Document() {
        TPreparedDocument document;
        const quint32 pages = Count();
        for (quint32 index = 0; index < pages; ++index) {
            document.pages.push_back(Page());
        }
        const quint32 entries = Count();
        for (quint32 index = 0; index < entries; ++index) {
            TOutlineEntry entry;
            entry.title = Text();
            const auto firstPage = Value<qint32>();
            // Pages count from 0: with 3 pages, 0 to 2 pass. In a document without pages any
            // outline entry is refused.
            if (firstPage < 0 || static_cast<quint32>(firstPage) >= pages) {
                Refuse("an outline entry points to page " + std::to_string(firstPage) +
                       " of a document of " + std::to_string(pages) + " pages");
            }
            entry.firstPage = firstPage;
            document.outline.push_back(entry);
        }
        // Bytes left over mean that the counts and the content do not agree.
        if (!in_.atEnd()) {
            Refuse("the document is followed by bytes that do not belong to it");
        }
        return document;
    }

private:
    template <typename T> T Value() {
        T value{};
        in_ >> value;
        // Checked after every single read, so a count of four billion in a short body fails at the
        // first value that is missing.
        Check();
        if constexpr (std::is_floating_point_v<T>) {
            // NaN has to be stopped here, because it would pass later tests such as `width <=
            // 0.0`.
            if (!std::isfinite(value)) {
                Refuse("a length is not a finite number");
            }
        }
        return value;
    }

    quint32 Count() { return Value<quint32>(); }

    QString Text() {
        QString text;
        in_ >> text;
        Check();
        return text;
    }

    QRectF Box() {
        // Each value gets its own statement to fix the order of the reads; as arguments of a
        // constructor call they could be evaluated in any order.
        const auto x = Value<qreal>();
        const auto y = Value<qreal>();
        const auto width = Value<qreal>();
        const auto height = Value<qreal>();
        return {x, y, width, height};
    }

    TPreparedPage Page() {
        TPreparedPage page;
        const auto width = Value<qreal>();
        const auto height = Value<qreal>();
        if (width <= 0.0 || height <= 0.0) {
            Refuse("a page has no paper size");
        }
        page.paperSize = QSizeF(width, height);
        const auto left = Value<qreal>();
        const auto top = Value<qreal>();
        const auto right = Value<qreal>();
        const auto bottom = Value<qreal>();
        page.margins = QMarginsF(left, top, right, bottom);
        const quint32 items = Count();
        for (quint32 index = 0; index < items; ++index) {
            page.items.push_back(Item());
        }
        return page;
    }

    TPageItem Item() {
        // A byte that matches no kind falls out of the switch to the refusal below.
        switch (static_cast<ItemKind>(Value<quint8>())) {
        case ItemKind::Text:
            return TextItem();
        case ItemKind::Line: {
            TLineItem item;
            const auto x1 = Value<qreal>();
            const auto y1 = Value<qreal>();
            const auto x2 = Value<qreal>();
            const auto y2 = Value<qreal>();
            item.line = QLineF(x1, y1, x2, y2);
            item.penWidth = Value<qreal>();
            return item;
        }
        case ItemKind::Rect: {
            TRectItem item;
            item.box = Box();
            item.penWidth = Value<qreal>();
            const bool filled = Value<bool>();
            // Read even when there is no fill, since the stream must move on to the next item.
            const auto rgba = Value<quint32>();
            if (filled) {
                item.fill = QColor::fromRgba(rgba);
            }
            return item;
        }
        case ItemKind::Picture:
            return PictureItem();
        }
        Refuse("an item of an unknown kind");
    }

    TTextItem TextItem() {
        TTextItem item;
        item.box = Box();
        item.font.family = Text();
        item.font.pointSize = Value<qreal>();
        if (item.font.pointSize <= 0.0) {
            Refuse("a text has no font size");
        }
        item.font.bold = Value<bool>();
        const quint32 runs = Count();
        for (quint32 index = 0; index < runs; ++index) {
            TTextRun run;
            const auto x = Value<qreal>();
            const auto y = Value<qreal>();
            run.origin = QPointF(x, y);
            run.text = Text();
            item.runs.push_back(run);
        }
        return item;
    }

    TPictureItem PictureItem() {
        TPictureItem item;
        item.box = Box();
        const auto format = Value<quint32>();
        QByteArray png;
        in_ >> png;
        Check();
        // A null picture; its format has been read already, so the stream stands at the next item.
        if (png.isEmpty()) {
            return item;
        }
        if (!item.image.loadFromData(png, "PNG")) {
            Refuse("a picture is not a readable PNG");
        }
        // A number outside Qt's known formats is not an error: the image stays in the format the
        // PNG was decoded to.
        if (format > QImage::Format_Invalid && format < QImage::NImageFormats) {
            item.image.convertTo(static_cast<QImage::Format>(format));
        }
        return item;
    }

    void Check() const {
        // QDataStream keeps its first error status until it is reset, so a failed read cannot be
        // hidden by a later one.
        if (in_.status() != QDataStream::Ok) {
            Refuse("the document ends before its last page");
        }
    }

    QDataStream in_;
};

quint32 ReadBigEndian32(const QByteArray& bytes, int offset) {
    quint32 value = 0;
    for (int index = 0; index < 4; ++index) {
        // The cast to quint8 matters where char is signed: 0x89 would otherwise widen to
        // 0xFFFFFF89 and overwrite the higher bytes. The bytes 0, 0, 1, 2 give 258. The caller
        // makes sure that four bytes follow `offset`.
        value = (value << 8U) | static_cast<quint8>(bytes[offset + index]);
    }
    return value;
}

void AppendBigEndian32(QByteArray& bytes, quint32 value) {
    // Highest byte first, the reverse of ReadBigEndian32: 258 is appended as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFU));
    }
}

std::string Named(const QString& path) {
    return "\"" + path.toStdString() + "\"";
}

} // namespace

QByteArray EncodePreparedDocument(const TPreparedDocument& document) {
    const QByteArray body = EncodeBody(document);
    // Header and checksum take 48 bytes, so the body may have at most 2147483599. This also keeps
    // the cast of its size to 32 bits exact.
    if (body.size() > std::numeric_limits<qint32>::max() - kHeaderSize - kChecksumSize) {
        throw EPreparedDocumentFileError("the document is too large for a preview document file");
    }
    QByteArray bytes(kSignature, kSignatureSize);
    AppendBigEndian32(bytes, kFormatVersion);
    AppendBigEndian32(bytes, static_cast<quint32>(body.size()));
    bytes += body;
    // Covers the body only; the header is checked field by field when it is read.
    bytes += QCryptographicHash::hash(body, QCryptographicHash::Sha256);
    return bytes;
}

TPreparedDocument DecodePreparedDocument(const QByteArray& bytes) {
    // The length test comes first and also guarantees that the two header numbers read below lie
    // inside the array.
    if (bytes.size() < kHeaderSize || !bytes.startsWith(QByteArray(kSignature, kSignatureSize))) {
        Refuse("not a preview document (its signature is missing)");
    }
    const quint32 version = ReadBigEndian32(bytes, kSignatureSize);
    // Tested before the length, so that a file of another version is reported as that and not as
    // one of the wrong size.
    if (version != kFormatVersion) {
        Refuse("a preview document of format version " + std::to_string(version) +
               ", this program reads version " + std::to_string(kFormatVersion));
    }
    const quint32 bodySize = ReadBigEndian32(bytes, kSignatureSize + 4);
    // Added in 64 bits, because a body size close to the 32-bit limit would wrap. A body of 100
    // bytes needs a file of exactly 148, neither shorter nor longer.
    if (static_cast<qint64>(bytes.size()) !=
        static_cast<qint64>(kHeaderSize) + bodySize + kChecksumSize) {
        Refuse("the file is " + std::to_string(bytes.size()) + " bytes long, its header says " +
               std::to_string(static_cast<qint64>(kHeaderSize) + bodySize + kChecksumSize));
    }
    const QByteArray body = bytes.mid(kHeaderSize, static_cast<qsizetype>(bodySize));
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha256) != bytes.right(kChecksumSize)) {
        Refuse("the file is damaged (its checksum does not match)");
    }
    return BodyReader(body).Document();
}

void SavePreparedDocument(const TPreparedDocument& document, const QString& path) {
    const QByteArray bytes = EncodePreparedDocument(document);
    QSaveFile file(path);
    // The order counts: commit() runs only after every byte was accepted, and only then does
    // QSaveFile replace the file at `path`. If a step fails, an earlier file there stays as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw EPreparedDocumentFileError("the preview document " + Named(path) +
                                         " cannot be written: " + file.errorString().toStdString());
    }
}

TPreparedDocument LoadPreparedDocument(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EPreparedDocumentFileError("the preview document " + Named(path) +
                                         " cannot be opened: " + file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    try {
        return DecodePreparedDocument(bytes);
    } catch (const EPreparedDocumentFileError&) {
        // The outer error names the file and the nested one keeps the reason, so a caller has to
        // unwrap it to show both.
        std::throw_with_nested(
            EPreparedDocumentFileError("the file " + Named(path) + " cannot be opened"));
    }
}

} // namespace osmir::pagelib
