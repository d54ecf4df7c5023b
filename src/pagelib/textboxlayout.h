// Laying a text box's text out into runs at fixed places on the paper. Text is measured in the
// painter's font units, never on the device that draws it, so that the preview, the printer and
// every export show the same lines.
#pragma once

#include "pagelib/pagetemplate.h"
#include "pagelib/prepareddocument.h"

#include <QString>

namespace osmir::pagelib {

// The face a template's family is drawn in: the printing substitutions ("宋体" → a Song face
// whose PDF text extracts exactly), any other family as named.
QString PrintingFamily(const QString& templateFamily);

// The box `box` holding `text` (lines separated by "\n"): its font after any shrinking, and one
// run per line, or with `columns` one per group of characters that stand on their columns.
TTextItem LayOutTextBox(const TTemplateText& box, const QString& text);

} // namespace osmir::pagelib
