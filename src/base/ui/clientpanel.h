// The background and the split layout of the main window's client panels.
#pragma once

#include <QColor>
#include <QHBoxLayout>
#include <QPalette>
#include <QSplitter>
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

// Fills the panel with a fixed-width left part and a right part that takes the rest, split by
// a splitter the user can move.
inline void SplitPanel(QWidget& panel, QWidget* left, QWidget* right, int leftWidth) {
    auto* splitter = new QSplitter(Qt::Horizontal, &panel);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({leftWidth, QWIDGETSIZE_MAX});
    auto* layout = new QHBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

} // namespace osmir::ui
