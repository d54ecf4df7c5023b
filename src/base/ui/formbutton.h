// A push button or a tool bar button of a form, named as the form's component.
#pragma once

#include <QPushButton>
#include <QString>
#include <QToolBar>
#include <QToolButton>

namespace osmir::ui {

inline QPushButton* NewFormButton(QWidget* form, const QString& objectName,
                                  const QString& caption) {
    auto* button = new QPushButton(caption, form);
    button->setObjectName(objectName);
    return button;
}

// A text button at the end of the tool bar.
inline QToolButton* AddToolButton(QToolBar& bar, const QString& objectName,
                                  const QString& caption) {
    auto* button = new QToolButton(&bar);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar.addWidget(button);
    return button;
}

} // namespace osmir::ui
