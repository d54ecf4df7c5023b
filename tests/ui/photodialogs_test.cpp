// The photo viewer and the crop dialog: their components; pictures of portrait proportion taken
// whole, others cropped to 4 : 5 at the working image's resolution and stored as the person's
// JPEG photo file; small and unreadable pictures refused without a change; the crop rectangle
// dragged and moved with the mouse within its limits; clearing and cancelling.
#include "base/apppaths.h"
#include "base/ui/prompter.h"
#include "edit/ui/photofix.h"
#include "edit/ui/photoshow.h"
#include "support/modalwindow.h"
#include "support/tempprogramfolder.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

using osmir::AppPaths;
using osmir::edit::TPhotoRect;
using osmir::test::ModalVisit;
using osmir::test::TempDir;
using osmir::test::WhileModal;
using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::TfrmPhotoFix;
using osmir::ui::TfrmPhotoShow;
using osmir::ui::TPhotoChange;

// The test tables keep rectangles and changes as columns, and QTest::addColumn and QFETCH handle
// every cell by its metatype. The macro has to stand at global scope, so both lines come before
// the unnamed namespace.
Q_DECLARE_METATYPE(TPhotoRect)
Q_DECLARE_METATYPE(TPhotoChange)

namespace {

const std::string kPersonId = "11111111-2222-3333-4444-555555555555";
// Compared character for character with the text recorded for the open-file prompt, so a change to
// the dialog's filter must be made here too.
const QString kOpenFilter = QStringLiteral("图片文件(jpg,bmp) (*.jpg *.jpeg *.bmp *.png)");

// A picture of three upright bands, red, green and blue, the green one in the middle third:
// a centred portrait cut from a square or wide picture lies in the green band.
QImage Bands(int width, int height) {
    // Integer division sets the band edges: a width of 300 gives red 0 to 99, green 100 to 199 and
    // blue 200 to 299. The centre column is green, which is what the stored-photo test samples.
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        const QColor colour = x < width / 3 ? Qt::red : x < 2 * width / 3 ? Qt::green : Qt::blue;
        for (int y = 0; y < height; ++y) {
            image.setPixelColor(x, y, colour);
        }
    }
    return image;
}

// A picture green inside its largest centred portrait of 4 : 5 and red around it.
QImage Framed(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The height limits the portrait in wide pictures and the width in narrow ones. For 2400 x
    // 1200 it is 960 x 1200, starting at x = 720; for 80 x 2000 it is 80 x 100, starting at y =
    // 950.
    const int portraitWidth = std::min(width, height * 4 / 5);
    const int portraitHeight = portraitWidth * 5 / 4;
    for (int x = 0; x < portraitWidth; ++x) {
        for (int y = 0; y < portraitHeight; ++y) {
            image.setPixelColor((width - portraitWidth) / 2 + x, (height - portraitHeight) / 2 + y,
                                Qt::green);
        }
    }
    return image;
}

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    // The buffer writes straight into `bytes` through a pointer, so the array is declared first
    // and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString Path(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

void WriteFile(const std::filesystem::path& file, const QByteArray& bytes) {
    QFile out(Path(file));
    // QVERIFY returns from the function it stands in, which must be void. A failed open is
    // recorded as a test failure, but the calling test still goes on to its next statement.
    // Opening with WriteOnly also empties a file that already exists.
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

QByteArray ReadFile(const std::filesystem::path& file) {
    QFile in(Path(file));
    // A missing file and an empty one both give an empty array. The callers compare with non-empty
    // bytes, so a vanished photo file still fails the test.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Searches the whole tree of children by object name and gives null when no child has both this
// name and type. Most callers dereference the result at once, so renaming a component in a dialog
// makes those tests crash instead of reporting a mismatch.
template <typename T> T* Find(const QWidget& form, const char* name) {
    return form.findChild<T*>(QLatin1String(name));
}

QLabel& Image(const TfrmPhotoFix& dialog) {
    // Mouse points in the tests are in this label's coordinates. They match the crop rectangle's
    // coordinates because the label has the size of the working image, which the working
    // resolution test checks.
    return *Find<QLabel>(dialog, "imgCenter");
}

// A mouse move with no button held, which QTest would send through the cursor position.
void Hover(QWidget& widget, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the cursor can be read straight
    // afterwards.
    QApplication::sendEvent(&widget, &move);
}

// Presses at the first point, moves through the others and releases.
void DragThrough(QWidget& widget, std::initializer_list<QPoint> points) {
    // The list must not be empty. The loop starts with the press point again, a move of no
    // distance, and the release comes at the last point, so the drag's outcome is set by the first
    // and last points unless a limit acts on the way.
    QTest::mousePress(&widget, Qt::LeftButton, {}, *points.begin());
    for (const QPoint& point : points) {
        QTest::mouseMove(&widget, point);
    }
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, *std::prev(points.end()));
}

bool IsNear(QColor colour, QColor expected) {
    constexpr int tolerance = 40; // JPEG changes colours a little
    // Each channel is judged by itself and the limit is exclusive: against pure red, a red channel
    // of 216 passes and 215 fails. Alpha is ignored.
    return std::abs(colour.red() - expected.red()) < tolerance &&
           std::abs(colour.green() - expected.green()) < tolerance &&
           std::abs(colour.blue() - expected.blue()) < tolerance;
}

// Every pixel of the picture's outermost rows and columns is near `colour`.
bool BorderIs(const QImage& image, QColor colour) {
    // One stray row or column from outside the expected area is enough to fail, which makes this a
    // check of the cut's exact position. An image without pixels passes, so the callers compare
    // the size first.
    for (int x = 0; x < image.width(); ++x) {
        if (!IsNear(image.pixelColor(x, 0), colour) ||
            !IsNear(image.pixelColor(x, image.height() - 1), colour)) {
            return false;
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        if (!IsNear(image.pixelColor(0, y), colour) ||
            !IsNear(image.pixelColor(image.width() - 1, y), colour)) {
            return false;
        }
    }
    return true;
}

} // namespace

// QTest runs each private slot as a test, and a slot whose name ends in _data fills the rows for
// the slot of the same name. The dialogs block while they are open, so a test hands over a
// callback that acts on the open dialog, stores what it sees in local variables, and checks them
// after the dialog has closed.
class PhotoDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> folder_;
    std::unique_ptr<AppPaths> paths_;

    // Worked out here independently of the viewer, whose own PhotoFile() is compared with it in
    // the viewer's component test.
    std::filesystem::path PhotoFile() const { return paths_->ImgDir() / (kPersonId + ".jpg"); }

    // A picture file beside the program folder, as the operator chooses it.
    std::filesystem::path PictureFile(const QImage& image, const char* format, const char* name) {
        // The name need not fit the format: the stored-photo test writes JPEG, BMP and PNG data
        // under the same name, "chosen.picture".
        auto file = folder_->Dir() / name;
        WriteFile(file, Encoded(image, format));
        return file;
    }

    // Runs the crop dialog on the picture, acting on it once it shows; its answer, and whether
    // it showed.
    static std::pair<bool, ModalVisit> Crop(TfrmPhotoFix& dialog, const QByteArray& picture,
                                            const std::function<void(TfrmPhotoFix&)>& act) {
        bool cropped = false;
        // The visit is finished before the pair is built. With the call placed inside the braces
        // after `cropped`, the flag would be copied while still false. The cut picture stays in
        // the dialog, where the tests read it through Result().
        const ModalVisit visit =
            WhileModal<TfrmPhotoFix>(act, [&] { cropped = dialog.LoadAndCrop(picture); });
        return {cropped, visit};
    }

    static void Cut(TfrmPhotoFix& dialog) { Find<QToolButton>(dialog, "ToolButton1")->click(); }

    TPhotoChange Execute(TfrmPhotoShow& viewer, const std::function<void(TfrmPhotoShow&)>& act,
                         ModalVisit* visit = nullptr) {
        // The visit is passed out only on request, since some tests care about the returned change
        // alone.
        TPhotoChange change = TPhotoChange::Unchanged;
        const ModalVisit shown = WhileModal<TfrmPhotoShow>(act, [&] { change = viewer.Execute(); });
        if (visit != nullptr) {
            *visit = shown;
        }
        return change;
    }

    std::unique_ptr<TfrmPhotoShow> Viewer() const {
        // The viewer is built on *paths_. Each test holds it in a local variable, so it is
        // destroyed before cleanup() resets the paths. The person id is set here because the photo
        // file's name is made from it.
        auto viewer = std::make_unique<TfrmPhotoShow>(*paths_);
        viewer->SetPersonId(kPersonId);
        return viewer;
    }

private slots:
    // Runs before every test and before every row of a table, so no photo or prompt carries over.
    // The new program folder holds just the default picture and no photo of the person; a test
    // that needs one writes it itself.
    void init() {
        folder_ = std::make_unique<TempDir>();
        const auto programDir = folder_->Dir() / "program";
        std::filesystem::create_directories(programDir / "Img");
        std::filesystem::copy_file(osmir::test::BuiltProgramDir() / "Img" / "Default.bmp",
                                   programDir / "Img" / "Default.bmp");
        paths_ = std::make_unique<AppPaths>(programDir);
        Prompter::StartScript();
    }

    void cleanup() {
        // An answer that was queued but never asked for means that an expected prompt did not
        // appear, and this fails the test even if its own checks passed.
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{0});
        Prompter::StopScript();
        paths_.reset();
        folder_.reset();
    }

    void theCropDialogHasItsComponents() {
        TfrmPhotoFix dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("照片剪切"));
        QCOMPARE(Find<QToolButton>(dialog, "ToolButton1")->text(), QStringLiteral("剪切照片(&T)"));
        QCOMPARE(Find<QToolButton>(dialog, "ToolButton2")->text(), QStringLiteral("放弃剪切(&X)"));
        QVERIFY(Find<QLabel>(dialog, "imgCenter") != nullptr);
        // The hint combines the minimise and maximise flags, so either button alone makes this
        // fail.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
    }

    void aPictureOfPortraitProportionIsTakenWhole_data() {
        QTest::addColumn<QSize>("size");
        // The ratios are height to width: 375 / 300 = 1.25, 120 / 100 = 1.2 and 104 / 80 = 1.3.
        // Rows on both sides of 1.25 show that a range is accepted and not just the exact
        // proportion.
        QTest::newRow("1.25") << QSize(300, 375);
        QTest::newRow("1.2") << QSize(100, 120);
        QTest::newRow("1.3, the smallest width") << QSize(80, 104);
    }
    void aPictureOfPortraitProportionIsTakenWhole() {
        QFETCH(QSize, size);
        TfrmPhotoFix dialog;
        const auto [cropped, visit] =
            Crop(dialog, Encoded(Bands(size.width(), size.height()), "PNG"), {});
        QVERIFY(cropped);
        // The action is empty because no dialog may appear. The equal size below shows that the
        // picture was neither cut nor scaled.
        QVERIFY(!visit.opened);
        QCOMPARE(dialog.Result().size(), size);
    }

    void smallAndUnreadablePicturesAreRefusedWithoutTheDialog_data() {
        QTest::addColumn<QByteArray>("picture");
        // The first two rows miss the limits of 80 wide and 100 high by one pixel each. The second
        // has a ratio of 99 / 80 = 1.2375, between accepted proportions, so its height alone is
        // the ground for refusal.
        QTest::newRow("too narrow") << Encoded(Bands(79, 120), "PNG");
        QTest::newRow("too low") << Encoded(Bands(80, 99), "BMP");
        QTest::newRow("not a picture") << QByteArray("not a picture at all");
        QTest::newRow("nothing") << QByteArray();
    }
    void smallAndUnreadablePicturesAreRefusedWithoutTheDialog() {
        QFETCH(QByteArray, picture);
        TfrmPhotoFix dialog;
        const auto [cropped, visit] = Crop(dialog, picture, {});
        QVERIFY(!cropped);
        QVERIFY(!visit.opened);
        // The crop dialog refuses silently: its answer of false is all the caller gets.
        QVERIFY(Prompter::Asked().empty());
    }

    void otherPicturesAreCutAtTheWorkingResolution_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("working");
        QTest::addColumn<TPhotoRect>("rect");
        QTest::addColumn<QByteArray>("format");
        // A 300 x 300 picture holds a portrait of 300 * 4 / 5 = 240 across, with (300 - 240) / 2 =
        // 30 left at each side, hence 30 to 270. At scale 3, 2400 x 1200 becomes 800 x 400, the
        // portrait 320 x 400, and the margin (800 - 320) / 2 = 240. Right and bottom are
        // exclusive, so the width is simply right minus left.
        QTest::newRow("square") << QSize(300, 300) << QSize(300, 300) << TPhotoRect{30, 0, 270, 300}
                                << QByteArray("PNG");
        QTest::newRow("wide, scale 3") << QSize(2400, 1200) << QSize(800, 400)
                                       << TPhotoRect{240, 0, 560, 400} << QByteArray("JPEG");
    }
    void otherPicturesAreCutAtTheWorkingResolution() {
        QFETCH(QSize, picture);
        QFETCH(QSize, working);
        QFETCH(TPhotoRect, rect);
        QFETCH(QByteArray, format);
        TfrmPhotoFix dialog;
        QSize shown;
        TPhotoRect startRect;
        int clientHeight = 0;
        const auto [cropped, visit] =
            Crop(dialog, Encoded(Framed(picture.width(), picture.height()), format.constData()),
                 [&](TfrmPhotoFix& open) {
                     // Sizes and the starting rectangle are taken while the dialog is open and
                     // before the cut, so they describe what the operator first sees.
                     shown = Image(open).size();
                     startRect = open.CropRect().GetRect();
                     clientHeight = open.height();
                     Cut(open);
                 });
        QVERIFY(visit.opened);
        QVERIFY(!visit.leftOpen);
        QVERIFY(cropped);
        QCOMPARE(shown, working);
        QVERIFY(startRect == rect);
        QCOMPARE(clientHeight,
                 working.height() + dialog.findChild<QToolBar*>()->sizeHint().height());
        QCOMPARE(dialog.Result().size(), QSize(rect.Width(), rect.Height()));
        // The green area of the source is exactly the expected portrait, so a cut shifted outwards
        // by more than a blurred edge would show red here.
        QVERIFY(BorderIs(dialog.Result(), Qt::green));
    }

    // A tall, narrow picture gives a working image narrower than the tool bar's buttons, which
    // stay within reach.
    void theToolBarStaysWholeAboveANarrowWorkingImage() {
        TfrmPhotoFix dialog;
        bool buttonsShown = false;
        QSize shown;
        const auto [cropped, visit] =
            Crop(dialog, Encoded(Framed(80, 2000), "PNG"), [&](TfrmPhotoFix& open) {
                shown = Image(open).size();
                // Starts true and is combined with each button's result, so one hidden or clipped
                // button leaves it false.
                buttonsShown = true;
                for (const char* name : {"ToolButton1", "ToolButton2"}) {
                    const QToolButton& button = *Find<QToolButton>(open, name);
                    // A button that does not fit is hidden by QToolBar behind its extension
                    // button, which isVisible() reveals. The position is mapped to the dialog
                    // because a button's own coordinates are relative to itself.
                    buttonsShown =
                        buttonsShown && button.isVisible() &&
                        open.rect().contains(QRect(button.mapTo(&open, QPoint()), button.size()));
                }
                Cut(open);
            });
        QVERIFY(cropped);
        // Both sides are divided by 3 and rounded down: 80 / 3 = 26 and 2000 / 3 = 666. The cut
        // takes the full width of 26 and a height of 26 * 5 / 4 = 32, so it may be smaller than
        // the 80 x 100 demanded of the picture itself.
        QCOMPARE(shown, QSize(26, 666));
        QVERIFY(buttonsShown);
        QCOMPARE(dialog.Result().size(), QSize(26, 32));
    }

    void givingUpOrClosingTheCropDialogCropsNothing() {
        const QByteArray picture = Encoded(Bands(300, 300), "PNG");
        // The empty name stands for closing the window without a button. Both ways must end the
        // dialog with the answer false.
        for (const char* button : {"ToolButton2", ""}) {
            TfrmPhotoFix dialog;
            const auto [cropped, visit] = Crop(dialog, picture, [button](TfrmPhotoFix& open) {
                if (*button != '\0') {
                    Find<QToolButton>(open, button)->click();
                } else {
                    open.close();
                }
            });
            QVERIFY(visit.opened);
            QVERIFY(!visit.leftOpen);
            QVERIFY(!cropped);
        }
    }

    void theMouseResizesAndMovesTheRectangleWithinItsLimits() {
        TfrmPhotoFix dialog;
        TPhotoRect shrunk;
        TPhotoRect moved;
        QColor handleAfterShrink;
        const auto [cropped, visit] =
            Crop(dialog, Encoded(Bands(300, 300), "PNG"), [&](TfrmPhotoFix& open) {
                QLabel& image = Image(open);
                // The left handle far to the right: no narrower than 80, the right edge kept.
                DragThrough(image, {{30, 150}, {120, 150}, {250, 150}});
                shrunk = open.CropRect().GetRect();
                // The left handle's square is drawn where the left edge now is.
                handleAfterShrink = image.pixmap().toImage().pixelColor(184, 150);
                // Moved far to the left and up: it stops at the border.
                DragThrough(image, {{230, 150}, {100, 100}, {5, 5}});
                moved = open.CropRect().GetRect();
                Cut(open);
            });
        QVERIFY(cropped);
        QVERIFY(shrunk == (TPhotoRect{190, 100, 270, 200}));
        QCOMPARE(handleAfterShrink, QColor(Qt::red));
        QVERIFY(moved == (TPhotoRect{0, 0, 80, 100}));
        QCOMPARE(dialog.Result().size(), QSize(80, 100));
        QVERIFY(BorderIs(dialog.Result(), Qt::red)); // the top left corner of the picture
    }

    void theCursorShowsWhatAPressWouldGrab() {
        TfrmPhotoFix dialog;
        QList<Qt::CursorShape> cursors;
        Crop(dialog, Encoded(Bands(300, 300), "PNG"), [&](TfrmPhotoFix& open) {
            QLabel& image = Image(open);
            // With the starting rectangle of 30, 0, 270, 300 these are the middle of the left
            // edge, the middle of the top edge and a point inside.
            for (const QPoint point : {QPoint(30, 150), QPoint(150, 0), QPoint(150, 150)}) {
                Hover(image, point);
                cursors << image.cursor().shape();
            }
            // Inside the rectangle the plain arrow changes to the move cursor only during a drag,
            // so the fourth shape is read between press and release.
            QTest::mousePress(&image, Qt::LeftButton, {}, {150, 150});
            QTest::mouseMove(&image, {140, 150});
            cursors << image.cursor().shape();
            QTest::mouseRelease(&image, Qt::LeftButton, {}, {140, 150});
            // Ends the dialog without a cut; this test looks at the cursors and ignores the
            // answer.
            open.reject();
        });
        const QList<Qt::CursorShape> expected{Qt::SplitHCursor, Qt::SplitVCursor, Qt::ArrowCursor,
                                              Qt::SizeAllCursor};
        QCOMPARE(cursors, expected);
    }

    void theViewerHasItsComponents() {
        const auto viewer = Viewer();
        QCOMPARE(viewer->windowTitle(), QStringLiteral("照片浏览"));
        QCOMPARE(viewer->size(), QSize(272, 326));
        QCOMPARE(Find<QToolButton>(*viewer, "btnRep")->text(), QStringLiteral("更换(&R)"));
        QCOMPARE(Find<QToolButton>(*viewer, "btnClear")->text(), QStringLiteral("清空(&D)"));
        QCOMPARE(Find<QToolButton>(*viewer, "btnCancel")->text(), QStringLiteral("取消(&C)"));
        // The label stretches the picture for display while its pixmap keeps the size of the file,
        // which a later test relies on to tell the photo from the default picture.
        QVERIFY(Find<QLabel>(*viewer, "imgCenter")->hasScaledContents());
        QCOMPARE(viewer->PhotoFile(), PhotoFile());
    }

    void withoutAPhotoTheViewerGoesStraightToTheFileDialog() {
        const auto viewer = Viewer();
        // The answer is queued before Execute because the file dialog comes up inside that call.
        Prompter::AddAnswer(PromptAnswer::DialogCancelled());
        ModalVisit visit;
        QCOMPARE(Execute(*viewer, {}, &visit), TPhotoChange::Unchanged);
        QVERIFY(!visit.opened);
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked()[0].kind, PromptRecord::Kind::OpenFile);
        QCOMPARE(Prompter::Asked()[0].text, kOpenFilter);
        QVERIFY(!std::filesystem::exists(PhotoFile()));
    }

    void aChosenPictureBecomesTheJpegPhotoFile_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("photo");
        // A photo size equal to the picture's marks the row that is taken whole; the other two
        // expect the crop dialog. The last gives 320 x 400 because the cut is made from the
        // working image of 800 x 400 and not from the original.
        QTest::newRow("a portrait JPEG, whole")
            << QSize(300, 375) << QByteArray("JPEG") << QSize(300, 375);
        QTest::newRow("a square BMP, cut")
            << QSize(300, 300) << QByteArray("BMP") << QSize(240, 300);
        QTest::newRow("a wide PNG, cut at a third")
            << QSize(2400, 1200) << QByteArray("PNG") << QSize(320, 400);
    }
    void aChosenPictureBecomesTheJpegPhotoFile() {
        QFETCH(QSize, picture);
        QFETCH(QByteArray, format);
        QFETCH(QSize, photo);
        const auto chosen = PictureFile(Bands(picture.width(), picture.height()),
                                        format.constData(), "chosen.picture");
        const auto viewer = Viewer();
        Prompter::AddAnswer(PromptAnswer::Path(Path(chosen)));
        TPhotoChange change = TPhotoChange::Unchanged;
        // Waits for the crop dialog and not for the viewer: with no photo on file the viewer goes
        // straight to choosing a picture. For the portrait row the action is never run.
        const ModalVisit crop = WhileModal<TfrmPhotoFix>([](TfrmPhotoFix& open) { Cut(open); },
                                                         [&] { change = viewer->Execute(); });
        QCOMPARE(change, TPhotoChange::Replaced);
        QCOMPARE(crop.opened, picture != photo);
        QImageReader stored(Path(PhotoFile()));
        QCOMPARE(stored.format(), QByteArray("jpeg"));
        const QImage image = stored.read();
        QCOMPARE(image.size(), photo);
        // The centre stays green after each cut. In the square row, 120 pixels into a cut starting
        // at x = 30 is x = 150, in the band from 100 to 199.
        QVERIFY(IsNear(image.pixelColor(photo.width() / 2, photo.height() / 2), Qt::green));
    }

    void theViewerReplacesAShownPhoto() {
        // The old and new photos differ in size, 80 x 100 against 300 x 375, so the size of the
        // stored file tells which one it is. The new one has portrait proportion and needs no crop
        // dialog.
        WriteFile(PhotoFile(), Encoded(Bands(80, 100), "JPEG"));
        const auto chosen = PictureFile(Bands(300, 375), "JPEG", "new.jpg");
        const auto viewer = Viewer();
        ModalVisit visit;
        const TPhotoChange change = Execute(
            *viewer,
            [&](TfrmPhotoShow& open) {
                Prompter::AddAnswer(PromptAnswer::Path(Path(chosen)));
                Find<QToolButton>(open, "btnRep")->click();
            },
            &visit);
        QVERIFY(visit.opened);
        QVERIFY(!visit.leftOpen); // the viewer closes itself once the photo is replaced
        QCOMPARE(change, TPhotoChange::Replaced);
        QCOMPARE(QImage(Path(PhotoFile())).size(), QSize(300, 375));
    }

    // A refused or abandoned replacement keeps the viewer open and the photo file as it was.
    void aFailedReplacementLeavesThePhotoAlone_data() {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<bool>("giveUpCrop");
        // The first two rows are refused before any cropping. The square one is large enough and
        // opens the crop dialog, where the action gives up.
        QTest::newRow("smaller than 80 x 100") << Encoded(Bands(60, 60), "JPEG") << false;
        QTest::newRow("not a picture") << QByteArray("GIF89a, or so it says") << false;
        QTest::newRow("cutting given up") << Encoded(Bands(300, 300), "PNG") << true;
    }
    void aFailedReplacementLeavesThePhotoAlone() {
        QFETCH(QByteArray, picture);
        QFETCH(bool, giveUpCrop);
        const QByteArray photo = Encoded(Bands(80, 100), "JPEG");
        WriteFile(PhotoFile(), photo);
        const auto chosen = folder_->Dir() / "chosen.jpg";
        WriteFile(chosen, picture);
        const auto viewer = Viewer();
        ModalVisit visit;
        ModalVisit crop;
        const TPhotoChange change = Execute(
            *viewer,
            [&](TfrmPhotoShow& open) {
                Prompter::AddAnswer(PromptAnswer::Path(Path(chosen)));
                // A second modal visit nested in the viewer's: the click on btnRep does not return
                // until the replacement has ended, including any crop dialog opened on the way.
                crop = WhileModal<TfrmPhotoFix>(
                    [](TfrmPhotoFix& dialog) { Find<QToolButton>(dialog, "ToolButton2")->click(); },
                    [&] { Find<QToolButton>(open, "btnRep")->click(); });
            },
            &visit);
        QCOMPARE(crop.opened, giveUpCrop);
        QVERIFY(visit.leftOpen);
        QCOMPARE(change, TPhotoChange::Unchanged);
        // Comparing bytes also catches a photo that was saved again with the same size and look.
        QCOMPARE(ReadFile(PhotoFile()), photo);
        QCOMPARE(Prompter::Asked().size(), std::size_t{1}); // the file dialog alone
    }

    void clearingAndCancellingAreTheCallersToCarryOut_data() {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<TPhotoChange>("change");
        QTest::newRow("clear") << QByteArray("btnClear") << TPhotoChange::Cleared;
        QTest::newRow("cancel") << QByteArray("btnCancel") << TPhotoChange::Unchanged;
    }
    void clearingAndCancellingAreTheCallersToCarryOut() {
        QFETCH(QByteArray, button);
        QFETCH(TPhotoChange, change);
        const QByteArray photo = Encoded(Bands(80, 100), "JPEG");
        WriteFile(PhotoFile(), photo);
        const auto viewer = Viewer();
        ModalVisit visit;
        QImage shown;
        // The viewer only reports the choice. Clearing returns Cleared with the file still in
        // place, so a caller that ignores the returned value leaves the photo there.
        QCOMPARE(Execute(
                     *viewer,
                     [&](TfrmPhotoShow& open) {
                         shown = Find<QLabel>(open, "imgCenter")->pixmap().toImage();
                         Find<QToolButton>(open, button.constData())->click();
                     },
                     &visit),
                 change);
        QVERIFY(visit.opened);
        QVERIFY(!visit.leftOpen);
        QCOMPARE(shown.size(), QSize(80, 100)); // the photo, not the default picture
        QCOMPARE(ReadFile(PhotoFile()), photo); // the caller removes it
    }

    void aPhotoThatCannotBeWrittenIsReported() {
        // Without the image folder the save has nowhere to write. The chosen picture lies outside
        // the program folder and is still readable, and with no photo to show, Execute goes
        // directly to the file dialog.
        std::filesystem::remove_all(paths_->ImgDir());
        const auto chosen = PictureFile(Bands(300, 375), "JPEG", "chosen.jpg");
        const auto viewer = Viewer();
        Prompter::AddAnswer(PromptAnswer::Path(Path(chosen)));
        QCOMPARE(Execute(*viewer, {}), TPhotoChange::Unchanged);
        // The first prompt is the file dialog and the second the error message. One answer is
        // queued for the two, as the message needs none.
        QCOMPARE(Prompter::Asked().size(), std::size_t{2});
        QCOMPARE(Prompter::Asked()[1].kind, PromptRecord::Kind::Error);
        QCOMPARE(Prompter::Asked()[1].text, QStringLiteral("照片保存失败！"));
        QVERIFY(!std::filesystem::exists(PhotoFile()));
    }
};

// Creates the QApplication that widgets need and runs the slots. The class is declared in a source
// file, so the generated moc code has to be included after it.
QTEST_MAIN(PhotoDialogsTest)
#include "photodialogs_test.moc"
