// Where the shell's own windows appear.
#pragma once

class QWidget;

namespace osmir::ui {

// Moves the top-level window so that its frame is centred on the available area of its screen
// (the primary screen when it has none yet).
void CentreOnScreen(QWidget& window);

} // namespace osmir::ui
