// Start-up timing marks for measuring from outside: when OSMIR_TIMING_MARKS names a file, each
// mark appends a line "name milliseconds" to it, the milliseconds read from CLOCK_MONOTONIC, so
// that a launcher on the same machine can compare them with its own clock. Without the variable
// every call does nothing.
#pragma once

class QWidget;

namespace osmir::app {

// Appends a mark now.
void Mark(const char* name);

// Appends a mark when the widget's window is first painted, that is once it is on the screen
// with its contents; later paints add nothing. `name` must outlive that paint (a literal).
void MarkWhenFirstShown(QWidget* widget, const char* name);

} // namespace osmir::app
