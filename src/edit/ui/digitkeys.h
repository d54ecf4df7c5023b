// The keys a number or date box of a record dialog takes: digits and Backspace, and Enter
// where asked; every other character typed is swallowed. Keys that type nothing (Tab, the
// arrows) pass.
#pragma once

#include <QObject>

class QLineEdit;

namespace osmir::ui {

class TDigitKeys : public QObject {
    Q_OBJECT

public:
    enum class TEnter { Swallowed, Passed };

    // Watches the edit's keys for as long as the edit lives.
    static void Install(QLineEdit& edit, TEnter enter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDigitKeys(QLineEdit& edit, TEnter enter);

    TEnter enter_;
};

} // namespace osmir::ui
