// Ends every running event loop cleanly when the process receives SIGTERM, SIGINT or SIGHUP.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace osmir::app {

class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    void HandleSignal();

    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace osmir::app
