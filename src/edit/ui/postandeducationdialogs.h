// The posts, education and degree dialogs in the editor registry: the program registers them
// at start and unregisters them at its end.
#pragma once

namespace osmir {
class TFactory;
} // namespace osmir

namespace osmir::ui {

void RegisterPostAndEducationDialogs(TFactory& factory);
void UnregisterPostAndEducationDialogs(TFactory& factory);

} // namespace osmir::ui
