// Ends the event loop cleanly when the process receives SIGTERM, SIGINT or SIGHUP.
// The handler only writes a byte to a socket pair; the event loop reads it and quits.
#include "app/quitonsignal.h"

#include <QCoreApplication>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace osmir::app {

namespace {
// The signal handler's only way to the pipe.
int signalWriteFd = -1; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalWriteFd, &byte, 1);
}
} // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0) {
        return;
    }
    signalWriteFd = fds_[0];
    notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitOnSignal::HandleSignal);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

QuitOnSignal::~QuitOnSignal() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(signal, SIG_DFL);
    }
    signalWriteFd = -1;
    notifier_.reset();
    for (const int fd : fds_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void QuitOnSignal::HandleSignal() {
    char byte = 0;
    [[maybe_unused]] const auto read = ::read(fds_[1], &byte, 1);
    // Every running loop ends, the login's and a dialog's included: quit() alone would wait
    // for the application's own loop, which does not run before the login is passed.
    QCoreApplication::exit(0);
}

} // namespace osmir::app
