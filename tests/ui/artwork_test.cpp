// The pictures the build draws into the program folder's Img/: every file the windows load is
// there at its size, the bitmaps have transparent corners, the banner's pieces join, the area
// pictures sit on the banner's colours, and drawing twice gives the same bytes.
#include "support/tempprogramfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Takes a bare file name and returns its path inside Img/ of the built program folder. The path is
// only put together here, so a missing file shows up when a caller opens it.
QString ImgPath(const QString& file) {
    const auto dir = osmir::test::BuiltProgramDir() / "Img";
    return QDir(QString::fromStdString(dir.string())).filePath(file);
}

// One pixel layout for PNG, BMP and JPEG alike, so that pixel() gives comparable values with an
// alpha part. A file that cannot be read yields a null image of size 0 by 0.
QImage LoadPicture(const QString& file) {
    return QImage(ImgPath(file)).convertToFormat(QImage::Format_ARGB32);
}

// These names are parts of file names: btn11 stands for btn_btn11_up.png and btn_btn11_hot.png.
// Both the size table and TransparentPictures() are built from this one list, so a button added
// here is covered by both.
const QStringList& CommandButtonNames() {
    static const QStringList names = {
        "btn11",        "btn12",        "btn13",        "btn14",
        "btn15",        "btnOrgAdd",    "btnOrgDel",    "btnImport",
        "btnExport",    "RzBmpButton1", "RzBmpButton2", "RzBmpButton3",
        "RzBmpButton4", "RzBmpButton5", "RzBmpButton6", "btnUndo"};
    return names;
}

// Five named pictures and an up and a hot picture for each of the 16 command buttons, 37 files in
// all.
QStringList TransparentPictures() {
    QStringList files = {"osmir.png", "tree_unit.png", "tree_unit_selected.png", "tree_group.png",
                         "tree_group_selected.png"};
    for (const QString& name : CommandButtonNames()) {
        files << "btn_" + name + "_up.png"
              << "btn_" + name + "_hot.png";
    }
    return files;
}

// The largest difference of one channel between two colours.
int Distance(QRgb a, QRgb b) {
    // The channels are not summed: (10, 20, 30) against (12, 15, 30) gives 5, not 7. Alpha is
    // ignored.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The largest distance between column `a` of `left` and column `b` of `right` over `rows`.
int ColumnDistance(const QImage& left, int a, const QImage& right, int b, int firstRow,
                   int rowCount) {
    // Both images must contain the rows firstRow to firstRow + rowCount - 1, as pixel() needs
    // valid coordinates. With no rows the result is 0.
    int worst = 0;
    for (int y = firstRow; y < firstRow + rowCount; ++y) {
        worst = std::max(worst, Distance(left.pixel(a, y), right.pixel(b, y)));
    }
    return worst;
}

// JPEG coding moves a flat colour by a few steps.
constexpr int kJpegTolerance = 10;
// The main window places the area pictures this far below the banner's top edge.
constexpr int kAreaPictureTop = 30;

// One value for a whole folder, so that two folders compare with a single test. Subfolders are not
// entered, and an unreadable file gives an empty array.
QByteArray FolderDigest(const QString& folder) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Sorted by name, because the hash depends on the order in which the files are added.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QFile content(QDir(folder).filePath(file));
        if (!content.open(QIODevice::ReadOnly)) {
            return {};
        }
        // With the name in the hash, a renamed file changes the digest although its bytes stay the
        // same.
        hash.addData(file.toUtf8());
        hash.addData(content.readAll());
    }
    // Hashing no data would still give a full digest, so an empty folder is marked by an empty
    // array that the caller can test for.
    return files.isEmpty() ? QByteArray() : hash.result();
}

} // namespace

// QTest runs the private slots. A slot whose name ends in _data fills a table, and the slot of the
// same name without that ending runs once per row.
class ArtworkTest : public QObject {
    Q_OBJECT
private slots:
    void everyPictureHasItsFormatAndSize_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        // The file name doubles as the row's name, so a failure tells which picture is meant.
        const auto row = [](const QString& file, const char* format, QSize size) {
            QTest::newRow(qPrintable(file)) << file << QByteArray(format) << size;
        };
        // Two pictures per code: the highlight test below takes "1" as the inactive and "2" as the
        // active one.
        for (const QString code : {"xxgl", "jggl", "xtgl"}) {
            row(code + "1.jpg", "jpeg", {86, 74});
            row(code + "2.jpg", "jpeg", {86, 74});
        }
        row("banner_left.jpg", "jpeg", {460, 123});
        row("banner_middle.jpg", "jpeg", {160, 123});
        row("banner_fill.jpg", "jpeg", {32, 123});
        row("login.jpg", "jpeg", {598, 317});
        row("xtgl_back.jpg", "jpeg", {1280, 720});
        row("Default.bmp", "bmp", {120, 150});
        row("osmir.png", "png", {64, 64});
        for (const QString tree :
             {"tree_unit", "tree_unit_selected", "tree_group", "tree_group_selected"}) {
            row(tree + ".png", "png", {16, 16});
        }
        for (const QString& name : CommandButtonNames()) {
            row("btn_" + name + "_up.png", "png", {104, 40});
            row("btn_" + name + "_hot.png", "png", {104, 40});
        }
    }

    void everyPictureHasItsFormatAndSize() {
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QImageReader reader(ImgPath(file));
        // Otherwise the suffix would have a say in the format. Judged by its bytes, a PNG stored
        // under a .jpg name is reported as "png" and fails the comparison.
        reader.setDecideFormatFromContent(true);
        QVERIFY2(reader.canRead(), qPrintable(ImgPath(file) + ": " + reader.errorString()));
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.size(), size);
    }

    void bitmapsHaveTransparentCornersAndOpaqueContent_data() {
        QTest::addColumn<QString>("file");
        for (const QString& file : TransparentPictures()) {
            QTest::newRow(qPrintable(file)) << file;
        }
    }

    void bitmapsHaveTransparentCornersAndOpaqueContent() {
        QFETCH(QString, file);
        const QImage image = LoadPicture(file);
        QVERIFY(!image.isNull());
        QVERIFY(image.hasAlphaChannel());
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        }
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Counts fully opaque pixels; half-transparent ones at a smoothed edge do not
                // count.
                opaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
            }
        }
        // Multiplying avoids the rounding of a division. A 64 by 64 picture has 4096 pixels, so
        // 820 opaque ones pass (4100) and 819 do not (4095).
        QVERIFY2(opaque * 5 > image.width() * image.height(),
                 "less than a fifth of the picture is opaque");
    }

    // The stretched column may be any width: each of its rows is one colour, and the rows change.
    void bannerFillIsAVerticalGradient() {
        const QImage fill = LoadPicture("banner_fill.jpg");
        for (int y = 0; y < fill.height(); ++y) {
            for (int x = 1; x < fill.width(); ++x) {
                QVERIFY2(Distance(fill.pixel(0, y), fill.pixel(x, y)) <= kJpegTolerance,
                         qPrintable(QStringLiteral("row %1 changes along its width").arg(y)));
            }
        }
        // A single flat colour would pass the loop above. The top row and the middle one, row 61
        // of 123, must therefore differ by more than JPEG coding explains.
        QVERIFY(Distance(fill.pixel(0, 0), fill.pixel(0, fill.height() / 2)) > kJpegTolerance);
    }

    void bannerPiecesJoinWithoutASeam() {
        const QImage left = LoadPicture("banner_left.jpg");
        const QImage middle = LoadPicture("banner_middle.jpg");
        const QImage fill = LoadPicture("banner_fill.jpg");
        // The ornament crosses the first seam: the step there is no larger than the step
        // between two neighbouring columns of the middle piece itself.
        const int ownStep = ColumnDistance(middle, 0, middle, 1, 0, middle.height());
        QVERIFY(ColumnDistance(left, left.width() - 1, middle, 0, 0, left.height()) <=
                ownStep + kJpegTolerance);
        // This seam gets no allowance beyond the coding tolerance. Column 0 can stand for the
        // whole fill, since its rows are even.
        QVERIFY(ColumnDistance(middle, middle.width() - 1, fill, 0, 0, fill.height()) <=
                kJpegTolerance);
    }

    void areaPicturesSitOnTheBannersColours_data() {
        QTest::addColumn<QString>("file");
        for (const QString file :
             {"xxgl1.jpg", "xxgl2.jpg", "jggl1.jpg", "jggl2.jpg", "xtgl1.jpg", "xtgl2.jpg"}) {
            QTest::newRow(qPrintable(file)) << file;
        }
    }

    void areaPicturesSitOnTheBannersColours() {
        QFETCH(QString, file);
        const QImage picture = LoadPicture(file);
        const QImage fill = LoadPicture("banner_fill.jpg");
        // Only the outermost columns touch the banner, so what is drawn between them is free.
        for (const int x : {0, picture.width() - 1}) {
            for (int y = 0; y < picture.height(); ++y) {
                // Row 0 of the picture is compared with row 30 of the fill and row 73 with row
                // 103, which is still inside the fill's 123 rows.
                QVERIFY2(Distance(picture.pixel(x, y), fill.pixel(0, y + kAreaPictureTop)) <=
                             kJpegTolerance,
                         qPrintable(QStringLiteral("edge pixel %1,%2 is off the banner's colour")
                                        .arg(x)
                                        .arg(y)));
            }
        }
    }

    void activeAreaPictureIsClearlyHighlighted_data() {
        QTest::addColumn<QString>("code");
        for (const QString code : {"xxgl", "jggl", "xtgl"}) {
            QTest::newRow(qPrintable(code)) << code;
        }
    }

    void activeAreaPictureIsClearlyHighlighted() {
        QFETCH(QString, code);
        const QImage inactive = LoadPicture(code + "1.jpg");
        const QImage active = LoadPicture(code + "2.jpg");
        int changed = 0;
        for (int y = 0; y < active.height(); ++y) {
            for (int x = 0; x < active.width(); ++x) {
                // The threshold of 24 lies well above kJpegTolerance, so coding noise is not
                // counted as a change.
                changed += Distance(inactive.pixel(x, y), active.pixel(x, y)) > 24 ? 1 : 0;
            }
        }
        // For 86 by 74, or 6364 pixels, at least 2122 must have changed.
        QVERIFY2(changed * 3 > active.width() * active.height(),
                 "the active picture differs from the inactive one in less than a third");
    }

    // The login window's label, edit and buttons stand on a light, even panel.
    void loginControlsStandOnALightPanel() {
        const QImage login = LoadPicture("login.jpg");
        // QRect's right() and bottom() are the last column and row inside, here 449 and 284, so
        // the loops below use <= to cover exactly 265 by 90 pixels.
        const QRect controls(185, 195, 265, 90);
        for (int y = controls.top(); y <= controls.bottom(); ++y) {
            for (int x = controls.left(); x <= controls.right(); ++x) {
                QVERIFY2(qGray(login.pixel(x, y)) >= 235,
                         qPrintable(QStringLiteral("pixel %1,%2 is not light").arg(x).arg(y)));
            }
        }
        // A dark spot near the corner shows that the picture is not simply light all over.
        QVERIFY(qGray(login.pixel(10, 10)) < 128);
    }

    void drawingTwiceGivesTheSameFiles() {
        const osmir::test::TempDir first;
        const osmir::test::TempDir second;
        // Pointers, because an initializer list would copy the folders themselves.
        for (const auto* dir : {&first, &second}) {
            QProcess drawing;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Lets the program draw without a display, whatever platform the caller's environment
            // names.
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            drawing.setProcessEnvironment(environment);
            // OSMIR_ARTWORK is a string literal set by the build; the program gets the target
            // folder as its single argument.
            drawing.start(QStringLiteral(OSMIR_ARTWORK),
                          {QString::fromStdString(dir->Dir().string())});
            // Also false when the program could not be started. The exit status is looked at
            // before the exit code, which has a meaning only after a normal exit.
            QVERIFY(drawing.waitForFinished(60000));
            QCOMPARE(drawing.exitStatus(), QProcess::NormalExit);
            QCOMPARE(drawing.exitCode(), 0);
        }
        const QByteArray digest = FolderDigest(QString::fromStdString(first.Dir().string()));
        // Without this, two runs that wrote nothing would have equal, empty digests and pass.
        QVERIFY(!digest.isEmpty());
        QCOMPARE(FolderDigest(QString::fromStdString(second.Dir().string())), digest);
    }
};

// QImage needs no window system, so a QCoreApplication is enough. The .moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ArtworkTest)
#include "artwork_test.moc"
