// The synthetic persons' photos: of the size asked for, however the padding falls, and still a
// picture every reader decodes.
#include "syntheticphoto.h"
#include "syntheticrandom.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <string>

using osmir::synthetic::SyntheticPhoto;
using osmir::synthetic::SyntheticRandom;

namespace {

// Each call starts a generator from the same two arguments, so the data rows and the test body
// measure their portraits from equal starts.
SyntheticRandom Random() {
    return {7, 1};
}

} // namespace

class SyntheticPhotoTest : public QObject {
    Q_OBJECT

private slots:
    void ofTheSizeAskedForAndDecodable_data() {
        QTest::addColumn<int>("bytes");
        SyntheticRandom random = Random();
        // Zero bytes leave nothing to pad, so this is the bare portrait's size, from which the
        // next rows are offset.
        const std::size_t portrait = SyntheticPhoto(0, random).size();
        QTest::newRow("smaller than the portrait") << 10;
        QTest::newRow("the portrait exactly") << static_cast<int>(portrait);
        // A JPEG comment costs four bytes before its text, two of marker and two of length: 3
        // spare bytes cannot hold one, 5 hold a single character.
        QTest::newRow("too little room for a comment") << static_cast<int>(portrait + 3);
        QTest::newRow("one byte of comment") << static_cast<int>(portrait + 5);
        QTest::newRow("20 KiB") << 20 * 1024;
        // A comment's 16-bit length caps its text at 65533 bytes, so these 204800 need several.
        QTest::newRow("more than one comment holds") << 200 * 1024;
    }

    void ofTheSizeAskedForAndDecodable() {
        QFETCH(int, bytes);
        SyntheticRandom random = Random();
        const std::string portrait = SyntheticPhoto(0, random);
        const std::string photo = SyntheticPhoto(static_cast<std::size_t>(bytes), random);
        QCOMPARE(photo.size(), std::max(portrait.size(), static_cast<std::size_t>(bytes)));
        const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(photo.data()),
                                                static_cast<int>(photo.size()), "JPEG");
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(120, 150));
    }
};

QTEST_MAIN(SyntheticPhotoTest)
#include "syntheticphoto_test.moc"
