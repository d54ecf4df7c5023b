// The preview document file: a document comes back exactly as it was saved, pictures pixel for
// pixel in their own format, and anything that is not such a file, or is damaged, is refused
// with its reason.
#include "pagelib/prepareddocumentfile.h"

#include "samplepages.h"

#include "base/errorchain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace osmir::pagelib;

namespace {

// The tests below edit these bytes directly: the signature takes bytes 0 to 7, the version 8 to 11
// and the body length 12 to 15, both numbers with the most significant byte first.
constexpr int kHeaderSize = 16;   // signature, version, body length
// The checksum stands behind the body, at the very end of the file.
constexpr int kChecksumSize = 32; // SHA-256 of the body

// The file's bytes with its body changed by `change` and the checksum made to match, so that
// what is refused is the content and not the damage.
QByteArray WithBody(const QByteArray& file, const std::function<void(QByteArray&)>& change) {
    // What lies between header and checksum. The change may lengthen or shorten it, so both the
    // length and the checksum are worked out again afterwards.
    QByteArray body = file.mid(kHeaderSize, file.size() - kHeaderSize - kChecksumSize);
    change(body);
    QByteArray result = file.left(kHeaderSize);
    const auto size = static_cast<quint32>(body.size());
    for (int byte = 0; byte < 4; ++byte) {
        // Writes the length into bytes 12 to 15, highest byte first: a body of 300 bytes gives 00
        // 00 01 2C.
        result[8 + 4 + byte] = static_cast<char>((size >> (8 * (3 - byte))) & 0xFFU);
    }
    // The hash covers the body and not the header, so a test may alter the version without
    // computing a new checksum.
    return result + body + QCryptographicHash::hash(body, QCryptographicHash::Sha256);
}

// A document of every kind of item, the pictures in three pixel formats.
TPreparedDocument EveryKindOfItem() {
    TPreparedDocument document = osmir::test::SampleDocument(2, 2);
    // Refers into document.pages, so no page may be added while it is in use.
    TPreparedPage& page = document.pages.back();
    page.paperSize = QSizeF(297, 210);
    page.margins = QMarginsF(5, 6, 7, 8);
    // These fractions are exact in binary, and the colour is partly transparent, so a lost alpha
    // value or a shortened coordinate shows up in the comparison.
    page.items.emplace_back(TRectItem{QRectF(1.25, 2.5, 3.75, 4), 0.0, QColor(10, 20, 30, 40)});
    // QImage pads each row to a multiple of 4 bytes, so 17 grey pixels occupy 20. An odd width
    // shows whether rows are stored and read back with the right length.
    QImage grey(17, 9, QImage::Format_Grayscale8);
    grey.fill(77);
    page.items.emplace_back(TPictureItem{QRectF(10, 10, 17, 9), grey});
    QImage rgb = osmir::test::SamplePicture().convertToFormat(QImage::Format_RGB32);
    page.items.emplace_back(TPictureItem{QRectF(30, 10, 20, 25), rgb});
    // A picture item without a picture has to survive as well, and come back as a null image.
    page.items.emplace_back(TPictureItem{QRectF(60, 10, 20, 25), QImage()});
    TTextItem bold = osmir::test::TextBox(QRectF(20, 100, 100, 10), {QStringLiteral("粗体 Bold")});
    bold.font.bold = true;
    bold.font.pointSize = 7.5;
    page.items.emplace_back(bold);
    // The bare minimum of a text item: a default font and no runs.
    page.items.emplace_back(TTextItem{QRectF(0, 0, 5, 5), TFontSpec{}, {}});
    return document;
}

// Gives the decoder's reason, or an empty text when it accepts the bytes. Exceptions of other
// types are not caught and fail the test that called it.
QString Refusal(const QByteArray& bytes) {
    try {
        DecodePreparedDocument(bytes);
    } catch (const EPreparedDocumentFileError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

class PreparedDocumentFileTest : public QObject {
    Q_OBJECT

private slots:
    void aDocumentComesBackAsItWasSaved() {
        const TPreparedDocument document = EveryKindOfItem();
        const TPreparedDocument back = DecodePreparedDocument(EncodePreparedDocument(document));
        QCOMPARE(back.pages.size(), document.pages.size());
        // Page by page first, so that a failure names the page. The comparison of the whole
        // document at the end covers whatever lies outside pages and outline.
        for (std::size_t page = 0; page < document.pages.size(); ++page) {
            QVERIFY2(back.pages[page] == document.pages[page], qPrintable(QString::number(page)));
        }
        QVERIFY(back.outline == document.outline);
        QVERIFY(back == document);
    }

    void picturesComeBackPixelForPixelInTheirFormat() {
        const TPreparedDocument document = EveryKindOfItem();
        const TPreparedDocument back = DecodePreparedDocument(EncodePreparedDocument(document));
        // Counted so that the test cannot pass by comparing no pictures at all.
        int pictures = 0;
        for (std::size_t page = 0; page < document.pages.size(); ++page) {
            const auto& items = document.pages[page].items;
            for (std::size_t item = 0; item < items.size(); ++item) {
                const auto* saved = std::get_if<TPictureItem>(&items[item]);
                if (saved == nullptr) {
                    continue;
                }
                // std::get throws if the loaded item is of another kind, so the order and the
                // kinds of the items are checked along the way.
                const auto& loaded = std::get<TPictureItem>(back.pages[page].items[item]).image;
                QCOMPARE(loaded.format(), saved->image.format());
                QCOMPARE(loaded.size(), saved->image.size());
                // A null image has no rows, so for the empty picture the loop does nothing and the
                // format and size checks stand alone.
                for (int y = 0; y < loaded.height(); ++y) {
                    for (int x = 0; x < loaded.width(); ++x) {
                        QCOMPARE(loaded.pixel(x, y), saved->image.pixel(x, y));
                    }
                }
                ++pictures;
            }
        }
        QCOMPARE(pictures, 5); // two sample photos, grey, RGB and the empty one
    }

    void aSavedFileOpensAgain() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("预览.qvd"));
        const TPreparedDocument document = EveryKindOfItem();
        // The file name is not ASCII, so the path has to pass through saving and loading without
        // loss.
        SavePreparedDocument(document, path);
        QVERIFY(LoadPreparedDocument(path) == document);
        // Saving again replaces the file.
        SavePreparedDocument(osmir::test::SampleDocument(1, 1), path);
        QCOMPARE(LoadPreparedDocument(path).pages.size(), std::size_t{1});
    }

    void whatIsNotAPreviewDocumentIsRefusedWithItsReason_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Rows below are copies of this valid file with one thing changed, so the expected reason
        // can come from that change alone.
        const QByteArray good = EncodePreparedDocument(EveryKindOfItem());

        QTest::newRow("empty") << QByteArray() << QStringLiteral("signature");
        QTest::newRow("another file")
            << QByteArray("%PDF-1.4\n% not ours at all") << QStringLiteral("signature");
        QByteArray version = good;
        // The lowest byte of the version number.
        version[11] = 2;
        QTest::newRow("a later version") << version << QStringLiteral("format version 2");
        // The length in the header no longer matches the file. This is expected to be reported as
        // such, ahead of the checksum, which could not match either.
        QTest::newRow("cut short") << good.left(good.size() - 100) << QStringLiteral("bytes long");
        QByteArray flipped = good;
        // Flipping a bit is sure to change the byte, whatever it held, and leaves the length
        // right. Only the checksum can notice it.
        flipped[kHeaderSize + 40] = static_cast<char>(flipped[kHeaderSize + 40] ^ 0x10);
        QTest::newRow("one byte changed") << flipped << QStringLiteral("checksum");
        // Inside the body: page count (4), paper and margins (48), item count (4), then the first
        // item's kind.
        QTest::newRow("an unknown item") << WithBody(good, [](QByteArray& body) { body[56] = 9; })
                                         << QStringLiteral("unknown kind");
        // Bytes 4 to 11 hold the first of the six 8-byte numbers for paper and margins. All zero
        // bits make it 0.0, a paper without width.
        QTest::newRow("no paper") << WithBody(good, [](QByteArray& body) {
            for (int byte = 4; byte < 12; ++byte) {
                body[byte] = 0;
            }
        }) << QStringLiteral("no paper size");
        QTest::newRow("more pages than it holds")
            << WithBody(good, [](QByteArray& body) { body[3] = static_cast<char>(body[3] + 1); })
            << QStringLiteral("ends before");
        QTest::newRow("bytes after the document")
            << WithBody(good, [](QByteArray& body) { body.append('x'); })
            << QStringLiteral("do not belong");
        // A document of one page whose outline points to page 3. Encoding accepts it, and the
        // check on the outline is made when the file is read.
        TPreparedDocument badOutline = osmir::test::SampleDocument(1, 1);
        badOutline.outline.push_back({QStringLiteral("无页"), 3});
        QTest::newRow("an outline beyond the pages")
            << EncodePreparedDocument(badOutline) << QStringLiteral("points to page 3");
    }

    void whatIsNotAPreviewDocumentIsRefusedWithItsReason() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString refusal = Refusal(bytes);
        // If the bytes were accepted the refusal is empty and contains no reason, so the row
        // fails.
        QVERIFY2(refusal.contains(reason), qPrintable(refusal));
    }

    void aFileThatCannotBeReadNamesItself() {
        QTemporaryDir folder;
        const QString missing = folder.filePath(QStringLiteral("无.qvd"));
        try {
            LoadPreparedDocument(missing);
            // Reached when nothing was thrown. QFAIL leaves the test at once.
            QFAIL("a missing file was read");
        } catch (const EPreparedDocumentFileError& error) {
            QVERIFY(QString::fromUtf8(error.what()).contains(missing));
        }
        const QString damaged = folder.filePath(QStringLiteral("坏.qvd"));
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Starts with the correct 8-byte signature, so it gets past the first check and is refused
        // for what follows.
        file.write("\x89QVD\r\n\x1a\n but then nothing");
        // Closing writes out what is still buffered before the file is opened again by its path.
        file.close();
        try {
            LoadPreparedDocument(damaged);
            QFAIL("a damaged file was read");
        } catch (const EPreparedDocumentFileError& error) {
            // The error carries the path and wraps the decoder's own error as its cause.
            // DescribeError puts the chain into one text, so both the file and the reason can be
            // looked for in it.
            const QString described = QString::fromStdString(osmir::DescribeError(error));
            QVERIFY2(described.contains(damaged) && described.contains(QStringLiteral("caused by")),
                     qPrintable(described));
        }
    }

    void aFileThatCannotBeWrittenNamesItself() {
        QTemporaryDir folder;
        // The folder in this path does not exist, and saving is expected to fail rather than
        // create it.
        const QString path = folder.filePath(QStringLiteral("无此目录/预览.qvd"));
        try {
            SavePreparedDocument(osmir::test::SampleDocument(1, 1), path);
            QFAIL("a file was written into a missing folder");
        } catch (const EPreparedDocumentFileError& error) {
            QVERIFY(QString::fromUtf8(error.what()).contains(path));
        }
    }
};

// As in the painter's tests, this supplies main with an application object, and the moc file below
// belongs to the class defined here.
QTEST_MAIN(PreparedDocumentFileTest)
#include "prepareddocumentfile_test.moc"
