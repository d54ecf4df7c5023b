// The HTML export: one file, each page a box of the paper's size in which every line, rectangle,
// text run and picture stands where the page puts it. Lines and rectangles are an SVG drawing
// in millimetres; the runs are text, so that a browser shows, finds and copies them.
//
// A word processor reads HTML too, but its import makes every absolutely positioned element a
// frame anchored to the first page, where the frames of all pages overlap and its text export
// drops them. So each page is a one-cell table, and the positions come from rules with child
// selectors, which a browser applies and that import does not: there the runs stay in the flow
// of their page's cell, every page's text in its own table, a page break before each but the
// first. The grey around the pages is the root's, which that import leaves to the browser.
#include "pagelib/pageexport.h"
#include "pagelib/pagepainter.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstddef>
#include <variant>

namespace osmir::pagelib {

namespace {

QString Mm(qreal value) {
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

QString Number(qreal value) {
    return QString::number(value, 'f', 2);
}

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString DataUri(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool opaque = !image.hasAlphaChannel();
    image.save(&buffer, opaque ? "JPEG" : "PNG", opaque ? 90 : -1);
    return QStringLiteral("data:image/%1;base64,").arg(opaque ? "jpeg" : "png") +
           QString::fromLatin1(bytes.toBase64());
}

QString FontStyle(const TFontSpec& font) {
    return QStringLiteral("font-family:'%1',serif;font-size:%2pt;font-weight:%3")
        .arg(Escaped(font.family), Number(font.pointSize), font.bold ? "bold" : "normal");
}

QString Drawing(const TPreparedPage& page) {
    QString svg = QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">")
                      .arg(Mm(page.paperSize.width()), Mm(page.paperSize.height()),
                           Number(page.paperSize.width()), Number(page.paperSize.height()));
    for (const TPageItem& item : page.items) {
        if (const auto* line = std::get_if<TLineItem>(&item)) {
            svg +=
                QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" "
                               "stroke=\"#000\" stroke-width=\"%5\"/>")
                    .arg(Number(line->line.x1()), Number(line->line.y1()), Number(line->line.x2()),
                         Number(line->line.y2()), Number(line->penWidth));
        } else if (const auto* rect = std::get_if<TRectItem>(&item)) {
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                                  "fill=\"%5\" stroke=\"%6\" stroke-width=\"%7\"/>")
                       .arg(Number(rect->box.x()), Number(rect->box.y()), Number(rect->box.width()),
                            Number(rect->box.height()),
                            rect->fill.isValid() ? rect->fill.name() : QStringLiteral("none"),
                            rect->penWidth > 0.0 ? QStringLiteral("#000") : QStringLiteral("none"),
                            Number(rect->penWidth));
        }
    }
    return svg + QStringLiteral("</svg>\n");
}

QString PageHtml(const TPreparedPage& page, bool first) {
    QString html =
        QStringLiteral("<table class=\"page\"%1><tr><td>\n<div style=\"width:%2;height:%3\">\n")
            .arg(first ? QString() : QStringLiteral(" style=\"page-break-before:always\""),
                 Mm(page.paperSize.width()), Mm(page.paperSize.height()));
    html += Drawing(page);
    for (const TPageItem& item : page.items) {
        if (const auto* text = std::get_if<TTextItem>(&item)) {
            for (const TTextRun& run : text->runs) {
                const QRectF bounds = RunBounds(*text, run);
                html +=
                    QStringLiteral("<span style=\"left:%1;top:%2;line-height:%3;%4\">%5</span>\n")
                        .arg(Mm(bounds.left()), Mm(bounds.top()), Mm(bounds.height()),
                             FontStyle(text->font), Escaped(run.text));
            }
        } else if (const auto* picture = std::get_if<TPictureItem>(&item)) {
            html +=
                QStringLiteral("<img alt=\"\" style=\"left:%1;top:%2;width:%3;height:%4\" "
                               "src=\"%5\">\n")
                    .arg(Mm(picture->box.left()), Mm(picture->box.top()), Mm(picture->box.width()),
                         Mm(picture->box.height()), DataUri(picture->image));
        }
    }
    return html + QStringLiteral("</div></td></tr></table>\n");
}

} // namespace

void ExportHtml(const TPreparedDocument& document, const QString& path) {
    const QString title = document.outline.empty() ? QString() : document.outline.front().title;
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
            "<style>\nhtml { background: #808080; }\nbody { margin: 0; }\n"
            "table.page { margin: 8mm auto; background: #fff; border-collapse: collapse; "
            "border-spacing: 0; }\n"
            "table.page td { padding: 0; }\n"
            "td > div { position: relative; overflow: hidden; }\n"
            "td > div > * { position: absolute; left: 0; top: 0; }\n"
            "td > div > span { white-space: pre; color: #000; }\n"
            "@media print { html { background: none; } table.page { margin: 0; } }\n"
            "</style>\n</head>\n<body>\n")
            .arg(Escaped(title));
    for (std::size_t index = 0; index < document.pages.size(); ++index) {
        html += PageHtml(document.pages[index], index == 0);
    }
    html += QStringLiteral("</body>\n</html>\n");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.flush()) {
        throw EPageExportError("cannot write " + path.toStdString() + ": " +
                               file.errorString().toStdString());
    }
}

} // namespace osmir::pagelib
