// The faces the forms name are Windows faces that Debian does not have; each is mapped to an
// installed Simplified Chinese face, one for the screen and one for print and PDF.
#pragma once

#include <QStringView>

#include <span>

namespace osmir::ui {

struct FontSubstitution {
    QStringView designFamily; // as the forms and templates name it
    QStringView screenFamily; // what the widgets draw with
    QStringView printFamily;  // what printing and PDF export draw with
};

// Every face the forms name, in one table.
std::span<const FontSubstitution> FontSubstitutions();

// The application's default family: a Simplified Chinese face, so that text in an unnamed font
// never lands on a Japanese variant.
QStringView DefaultScreenFamily();

// The print face standing in for a face the forms name; empty when the table does not know it.
QStringView PrintFamily(QStringView designFamily);

// Registers the table with QFont (the screen face first, the print face as its fallback) and
// makes the default family the application's font. Call once the QApplication exists and
// before any window; calling it again changes nothing.
void RegisterFontSubstitutions();

} // namespace osmir::ui
