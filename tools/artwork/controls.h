// The bitmaps of the command buttons and of the organisation tree: small, with transparent
// corners, so that they sit on whatever the row or the tree paints behind them.
#pragma once

#include <QImage>
#include <QString>

#include "icons.h"

namespace osmir::artwork {

struct CommandButtonContent {
    Glyph glyph;
    Badge badge;
    QString caption;
    // A command that deletes or overwrites data: its badge is brick red, not gold.
    bool destroysData = false;
};

enum class ButtonState { Up, Hot };

// A command button, 104 x 40: the icon on the left, the caption beside it.
QImage CommandButton(const CommandButtonContent& content, ButtonState state);

enum class TreeNodeKind { Unit, Group };

// A tree node's image, 16 x 16, in its normal or selected form.
QImage TreeNodeImage(TreeNodeKind kind, bool selected);

} // namespace osmir::artwork
