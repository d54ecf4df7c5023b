// The sheet's notices of a new current cell passed on to the window.
#include "edit/ui/currentcellwatch.h"

#include "edit/sheet.h"

#include <utility>

namespace osmir::ui {

TCurrentCellWatch::TCurrentCellWatch(edit::TSheet& sheet, std::function<void()> currentCellChanged)
    : sheet_(sheet), currentCellChanged_(std::move(currentCellChanged)) {
    sheet_.AddObserver(*this);
}

TCurrentCellWatch::~TCurrentCellWatch() {
    sheet_.RemoveObserver(*this);
}

void TCurrentCellWatch::CurrentCellChanged(int /*oldCol*/, int /*oldRow*/, int /*col*/,
                                           int /*row*/) {
    currentCellChanged_();
}

} // namespace osmir::ui
