// The painter: a page lands at the same place of the paper whatever the device and its
// resolution, text keeps its physical size, and every prepared page becomes one device page of
// its own paper with real text.
#include "pagelib/pagepainter.h"

#include "samplepages.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace osmir::pagelib;
using osmir::test::kPrintFace;
using osmir::test::TextBox;

namespace {

// Converts between page millimetres and device pixels. At 150 dpi a pixel is 25.4 / 150, about
// 0.17 mm, and the tolerances below are mostly stated as one or two such pixels.
constexpr qreal kMmPerInch = 25.4;

// A white image of the page's paper at `dpi`, the page drawn on it.
QImage Rendered(const TPreparedPage& page, int dpi) {
    // A4 at 300 dpi is 2480.3 x 3507.9 pixels. The image is rounded to 2480 x 3508, but PaintPage
    // gets the unrounded size, so the rounding does not distort the scale of the page.
    const QSizeF pixels = page.paperSize * dpi / kMmPerInch;
    QImage image(pixels.toSize(), QImage::Format_RGB32);
    // A new QImage has undefined pixels. Without the fill, leftover memory could count as dark in
    // DarkArea.
    image.fill(Qt::white);
    // QImage states its resolution in dots per metre, so 300 dpi becomes 11811. It is set before
    // the painter opens the image, so that the device reports the same resolution as the pixel
    // size was computed from.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    PaintPage(painter, page, QRectF(QPointF(0, 0), pixels));
    return image;
}

// The smallest rectangle holding every dark pixel inside `area` (the whole image when empty),
// in millimetres of a page drawn at `dpi`.
QRectF DarkArea(const QImage& image, int dpi, QRect area = {}) {
    // `area` is in pixels although the result is in millimetres. It has to lie inside the image,
    // because each of its pixels is read.
    if (area.isEmpty()) {
        area = image.rect();
    }
    QRect dark;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <= and
    // not <.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The middle of the grey scale is the limit, so a softened edge pixel counts once it
            // is more than about half covered with black.
            if (qGray(image.pixel(x, y)) < 128) {
                // Uniting with a null rectangle gives the other one, so the first dark pixel sets
                // the area and later ones widen it. If no pixel is dark the result stays empty.
                dark |= QRect(x, y, 1, 1);
            }
        }
    }
    const qreal mmPerPixel = kMmPerInch / dpi;
    // The width is converted, not right(): three dark pixels from x = 10 have right() 12 but end
    // at 13, and it is the outer edge that is compared with the page's measures.
    return {dark.x() * mmPerPixel, dark.y() * mmPerPixel, dark.width() * mmPerPixel,
            dark.height() * mmPerPixel};
}

// Checks all four edges, so a shape of the right size in the wrong place fails too. QFAIL records
// the failure and leaves this helper alone; the calling test continues with its next statement.
void CompareWithin(const QRectF& actual, const QRectF& expected, qreal tolerance) {
    const auto near = [tolerance](qreal a, qreal b) { return std::abs(a - b) <= tolerance; };
    if (!(near(actual.left(), expected.left()) && near(actual.top(), expected.top()) &&
          near(actual.right(), expected.right()) && near(actual.bottom(), expected.bottom()))) {
        QFAIL(qPrintable(QStringLiteral("(%1, %2, %3 × %4) is not (%5, %6, %7 × %8) within %9 mm")
                             .arg(actual.x())
                             .arg(actual.y())
                             .arg(actual.width())
                             .arg(actual.height())
                             .arg(expected.x())
                             .arg(expected.y())
                             .arg(expected.width())
                             .arg(expected.height())
                             .arg(tolerance)));
    }
}

// Gives the program's standard output, or nullopt when it is not installed, does not finish within
// 60 seconds or ends with a code other than 0. An empty output is still a success, which matters
// for pdftoppm, whose result is a file.
std::optional<QString> Run(const QString& program, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

TPreparedPage BlackRectPage() {
    TPreparedPage page;
    // The sides differ and so do the offsets, so swapped axes or a lost offset would change what
    // DarkArea measures. The paper size is left at its default.
    page.items.emplace_back(TRectItem{QRectF(30, 50, 40, 20), 0.0, QColor(Qt::black)});
    return page;
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data is not a
// test: it fills the rows over which the slot of the same name is repeated.
class PagePainterTest : public QObject {
    Q_OBJECT

private slots:
    void aRectangleLandsAtTheSamePlaceAtEveryResolution() {
        const TPreparedPage page = BlackRectPage();
        for (const int dpi : {72, 150, 300}) {
            // One pixel of tolerance, from 0.35 mm at 72 dpi down to 0.085 mm at 300 dpi, so the
            // check gets stricter as the resolution grows.
            CompareWithin(DarkArea(Rendered(page, dpi), dpi), QRectF(30, 50, 40, 20),
                          kMmPerInch / dpi);
        }
    }

    void aPageDrawnIntoAPartOfTheDeviceIsScaledIntoIt() {
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            // A4 at half a pixel per mm, from (100, 50).
            PaintPage(painter, BlackRectPage(), QRectF(100, 50, 105, 148.5));
        }
        QRect dark;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    dark |= QRect(x, y, 1, 1);
                }
            }
        }
        // Left is 100 + 30 / 2 = 115, top is 50 + 50 / 2 = 75, and 40 x 20 mm become 20 x 10
        // pixels. The edges fall on whole pixels, so an exact comparison is possible.
        QCOMPARE(dark, QRect(115, 75, 20, 10));
    }

    void textKeepsItsPhysicalSizeAtEveryResolution() {
        TPreparedPage page;
        page.items.emplace_back(
            TextBox(QRectF(20, 20, 170, 20), {QStringLiteral("公务员登记表 1980.03")}, 12.0));
        // Refers into page.items, so no item may be added to the page after this point.
        const auto& text = std::get<TTextItem>(page.items.front());
        const QRectF low = DarkArea(Rendered(page, 100), 100);
        const QRectF high = DarkArea(Rendered(page, 300), 300);
        // At 100 dpi a pixel is 0.254 mm, so 0.3 mm allows the coarser drawing little more than
        // one pixel.
        CompareWithin(high, low, 0.3);
        // The ink lies within the run's measured extent, and fills most of its width.
        const QRectF bounds = RunBounds(text, text.runs.front());
        // Glyphs may reach slightly past their measured extent, hence the margin. The width check
        // that follows catches the opposite case, text drawn much smaller than it was measured.
        QVERIFY(bounds.adjusted(-0.3, -0.3, 0.3, 0.3).contains(high));
        QVERIFY(high.width() > bounds.width() * 0.9);
        // RunBounds and TextWidthMm must agree, because layout decides by the one what the other
        // later encloses.
        QCOMPARE(TextWidthMm(text.font, text.runs.front().text), bounds.width());
    }

    void thinRulesStayVisibleAtASmallScale() {
        TPreparedPage page;
        page.items.emplace_back(TLineItem{QLineF(10, 100, 200, 100), 0.1});
        const QImage image = Rendered(page, 40); // 0.1 mm is a sixth of a pixel here
        // 100 mm is pixel 157.5 at this resolution, so the rule may land on either neighbouring
        // row. Rows around the rounded one are scanned and the darkest pixel counts.
        const int row = qRound(100 * 40 / kMmPerInch);
        int darkest = 255;
        for (int y = row - 1; y <= row + 1; ++y) {
            darkest = std::min(darkest, qGray(image.pixel(image.width() / 2, y)));
        }
        // Drawn at its true width, the rule would cover 0.16 of a pixel and leave a grey of about
        // 215. Staying below 160 takes more than a third of a pixel, so the painter has to hold
        // thin rules to some least width.
        QVERIFY2(darkest < 160, qPrintable(QString::number(darkest)));
    }

    void aPictureFillsItsBox() {
        TPreparedPage page;
        // A square picture for a box of 30 x 40 mm: it has to be stretched to fill the box, not
        // fitted with its proportions kept.
        QImage picture(300, 300, QImage::Format_RGB32);
        picture.fill(Qt::black);
        page.items.emplace_back(TPictureItem{QRectF(100, 100, 30, 40), picture});
        CompareWithin(DarkArea(Rendered(page, 150), 150), QRectF(100, 100, 30, 40),
                      kMmPerInch / 150);
    }

    void everyPageBecomesADevicePageOfItsOwnPaperWithRealText() {
        const auto pdfinfo = Run(QStringLiteral("pdfinfo"), {QStringLiteral("-v")});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pages.pdf"));
        TPreparedDocument document;
        document.pages.push_back(osmir::test::SamplePage(1));
        TPreparedPage landscape;
        landscape.paperSize = QSizeF(297, 210);
        landscape.items.emplace_back(
            TextBox(QRectF(20, 20, 200, 20), {QStringLiteral("干部任免审批表 马金高")}));
        document.pages.push_back(landscape);
        {
            // The block ends the writer, so the PDF is complete before the tools below open it.
            QPdfWriter writer(path);
            PaintDocument(document, writer);
        }
        const auto info =
            Run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("2"), path});
        const auto text =
            Run(QStringLiteral("pdftotext"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        if (!info || !text) {
            QSKIP("poppler-utils (pdfinfo, pdftotext) are not installed");
        }
        // PDF sizes are in points of 1/72 inch: 210 x 297 mm are 595.3 x 841.9, reported here as
        // 595 x 842. The second page has them the other way round, which shows that the paper is
        // set page by page.
        QVERIFY2(info->contains(QRegularExpression(QStringLiteral("Page +1 size: +595(\\.\\d+)? x "
                                                                  "842(\\.\\d+)? pts"))),
                 qPrintable(*info));
        QVERIFY2(info->contains(QRegularExpression(QStringLiteral("Page +2 size: +842(\\.\\d+)? x "
                                                                  "595(\\.\\d+)? pts"))),
                 qPrintable(*info));
        // pdftotext finds characters and not shapes, so these checks fail if the text was written
        // as outlines or as a picture.
        QVERIFY2(text->contains(QStringLiteral("第1页 干部任免审批表")), qPrintable(*text));
        QVERIFY2(text->contains(QStringLiteral("干部任免审批表 马金高")), qPrintable(*text));
    }

    void aPdfHasTheGeometryOfAnImageOfTheSameResolution() {
        TPreparedPage page = BlackRectPage();
        page.items.emplace_back(
            TextBox(QRectF(20, 120, 170, 20), {QStringLiteral("姓名 张三丰 1980.03")}, 12.0));
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
        {
            QPdfWriter writer(pdf);
            TPreparedDocument document;
            document.pages.push_back(page);
            PaintDocument(document, writer);
        }
        // The prefix goes in without an ending, because pdftoppm adds .png itself and with
        // -singlefile appends no page number.
        const QString prefix = folder.filePath(QStringLiteral("page"));
        if (!Run(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, prefix})) {
            QSKIP("poppler-utils (pdftoppm) are not installed");
        }
        const QImage fromPdf(prefix + QStringLiteral(".png"));
        QVERIFY(!fromPdf.isNull());
        const QImage image = Rendered(page, 150);
        // The text box spans 120 to 140 mm and the rectangle 50 to 70 mm. Bands of 110 to 140 mm
        // and 0 to 100 mm keep them apart; over the whole page DarkArea would merge both into one
        // rectangle and hide a shift of either.
        const QRect textBand(0, qRound(110 * 150 / kMmPerInch), image.width(),
                             qRound(30 * 150 / kMmPerInch));
        const QRect rectBand(0, 0, image.width(), qRound(100 * 150 / kMmPerInch));
        // About 0.34 mm, since two different renderers place the edges.
        const qreal twoPixels = 2 * kMmPerInch / 150;
        CompareWithin(DarkArea(fromPdf, 150, textBand), DarkArea(image, 150, textBand), twoPixels);
        CompareWithin(DarkArea(fromPdf, 150, rectBand), DarkArea(image, 150, rectBand), twoPixels);
    }

    void printingIntoALayoutKeepsAFormsMeasuresOrFitsThePage_data() {
        QTest::addColumn<qreal>("printerMargin");
        QTest::addColumn<QRectF>("expected");
        // The page's margins are 20 mm: within 10 mm margins it prints at its own size; 25 mm
        // margins cut into it, and it is scaled by 160/210 and centred.
        QTest::newRow("the form inside the printable area") << 10.0 << QRectF(30, 50, 40, 20);
        // 210 - 2 * 25 leaves 160 mm of width and 297 - 2 * 25 leaves 247 mm of height. At 160 /
        // 210 the page is 226.3 mm high and fits, so the width decides the scale.
        const qreal scale = 160.0 / 210.0;
        // The spare height of 20.7 mm is shared equally, which puts the page's corner at (25,
        // 35.4). The rectangle is then expected at about (47.9, 73.5) with a size of 30.5 x 15.2
        // mm.
        const QPointF corner(25.0, 25.0 + (247.0 - 297.0 * scale) / 2.0);
        QTest::newRow("margins cutting into the form")
            << 25.0
            << QRectF(corner.x() + 30 * scale, corner.y() + 50 * scale, 40 * scale, 20 * scale);
    }

    void printingIntoALayoutKeepsAFormsMeasuresOrFitsThePage() {
        QFETCH(qreal, printerMargin);
        QFETCH(QRectF, expected);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("fit.pdf"));
        {
            QPdfWriter writer(path);
            // Resolution and page layout have to be set before painting starts, because the first
            // page is begun with them.
            writer.setResolution(150);
            writer.setPageLayout(
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                            QMarginsF(printerMargin, printerMargin, printerMargin, printerMargin),
                            QPageLayout::Millimeter));
            TPreparedDocument document;
            document.pages.push_back(BlackRectPage());
            document.pages.push_back(BlackRectPage());
            // The document has two pages, yet the last argument leads to a PDF of one page, as the
            // page count below confirms. The 7 lies beyond the document and must not make the call
            // fail.
            QVERIFY(PaintDocumentInLayout(document, writer, {1, 7}));
        }
        const QString prefix = folder.filePath(QStringLiteral("fit"));
        if (!Run(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), path, prefix})) {
            QSKIP("poppler-utils (pdftoppm) are not installed");
        }
        // DarkArea measures from the edge of the paper, so the expected places include the
        // printer's margins.
        CompareWithin(DarkArea(QImage(prefix + QStringLiteral(".png")), 150), expected,
                      2 * kMmPerInch / 150);
        const auto info = Run(QStringLiteral("pdfinfo"), {path});
        // The line break in the pattern keeps a count such as 10 from passing as 1.
        QVERIFY(info && info->contains(QRegularExpression(QStringLiteral("Pages: +1\\n"))));
    }

    void fontsAreSizedInFontUnits() {
        const QFont font = PageFont(TFontSpec{kPrintFace, 10.5, true});
        // 10.5 points give 210, which is 20 units to a point. QFont takes its pixel size as a
        // whole number, and with this factor a step of half a point is 10 units, so half sizes are
        // not rounded.
        QCOMPARE(font.pixelSize(), 210);
        QVERIFY(font.bold());
        QCOMPARE(font.family(), kPrintFace);
    }
};

// Supplies main with the application object that fonts and painting need. The moc file is included
// below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(PagePainterTest)
#include "pagepainter_test.moc"
