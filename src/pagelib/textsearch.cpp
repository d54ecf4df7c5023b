// Finding text in prepared pages.
#include "pagelib/textsearch.h"

#include "pagelib/pagepainter.h"

#include <algorithm>
#include <variant>

namespace osmir::pagelib {

namespace {

// Joins the runs with nothing between them, so a position in the result counts characters across
// the runs. FoundAreas counts the same way; a separator added here would shift its areas.
QString JoinedRuns(const TTextItem& item) {
    QString text;
    for (const TTextRun& run : item.runs) {
        text += run.text;
    }
    return text;
}

} // namespace

std::vector<TFoundText> FindText(const TPreparedDocument& document, const QString& needle) {
    std::vector<TFoundText> found;
    if (needle.isEmpty()) {
        return found;
    }
    for (std::size_t page = 0; page < document.pages.size(); ++page) {
        const auto& items = document.pages[page].items;
        for (std::size_t item = 0; item < items.size(); ++item) {
            const auto* text = std::get_if<TTextItem>(&items[item]);
            if (text == nullptr) {
                continue;
            }
            const QString joined = JoinedRuns(*text);
            // The search goes on behind the whole match, so matches do not overlap: "aa" in "aaaa"
            // is found at 0 and 2, not at 1.
            for (qsizetype at = joined.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
                 at = joined.indexOf(needle, at + needle.size(), Qt::CaseInsensitive)) {
                found.push_back({static_cast<int>(page), item, at, needle.size()});
            }
        }
    }
    return found;
}

std::vector<QRectF> FoundAreas(const TPreparedDocument& document, const TFoundText& found) {
    std::vector<QRectF> areas;
    // Page, item and kind of item are checked in turn: a match that does not fit `document` gives
    // no areas.
    if (found.page < 0 || static_cast<std::size_t>(found.page) >= document.pages.size()) {
        return areas;
    }
    const auto& items = document.pages[static_cast<std::size_t>(found.page)].items;
    if (found.item >= items.size()) {
        return areas;
    }
    const auto* text = std::get_if<TTextItem>(&items[found.item]);
    if (text == nullptr) {
        return areas;
    }
    const qsizetype end = found.start + found.length;
    qsizetype runStart = 0;
    for (const TTextRun& run : text->runs) {
        const qsizetype runEnd = runStart + run.text.size();
        // The part of the match inside this run, end exclusive. With runs of 4 and 5 characters, a
        // match at 3 of length 3 covers 3 to 4 in the first and 4 to 6 in the second; a run it
        // misses gets from >= to.
        const qsizetype from = std::max(found.start, runStart);
        const qsizetype to = std::min(end, runEnd);
        if (from < to) {
            const QRectF line = RunBounds(*text, run);
            // The match starts as far into the line as the run's text before it is wide.
            const qreal left =
                line.left() + TextWidthMm(text->font, run.text.left(from - runStart));
            const qreal width = TextWidthMm(text->font, run.text.mid(from - runStart, to - from));
            areas.emplace_back(left, line.top(), width, line.height());
        }
        runStart = runEnd;
    }
    return areas;
}

} // namespace osmir::pagelib
