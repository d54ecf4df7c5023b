// The background of the main window's client panels.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace osmir::ui {

// The panels' colour as the form stores it, a BGR value.
inline constexpr unsigned kClientPanelColourValue = 16776440;

inline QColor ClientPanelColour() {
    return {static_cast<int>(kClientPanelColourValue & 0xFFU),
            static_cast<int>((kClientPanelColourValue >> 8U) & 0xFFU),
            static_cast<int>((kClientPanelColourValue >> 16U) & 0xFFU)};
}

// Fills the panel's background with that colour.
inline void PaintAsClientPanel(QWidget& panel) {
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, ClientPanelColour());
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
}

} // namespace osmir::ui
