// Acting on a modal window that code under test opens: a timer looks for it while the code runs
// and, once it is the active modal window, acts on it. A window that the action leaves open is
// closed, so that a failing test ends instead of hanging in its loop.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace osmir::test {

struct ModalVisit {
    bool opened = false;
    bool leftOpen = false;
};

template <typename Window>
ModalVisit WhileModal(const std::function<void(Window&)>& act, const std::function<void()>& run) {
    ModalVisit visit;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr || visit.opened) {
            return;
        }
        visit.opened = true;
        poll.stop();
        act(*window);
        if (window->isVisible()) {
            visit.leftOpen = true;
            window->reject();
        }
    });
    poll.start();
    run();
    return visit;
}

} // namespace osmir::test
