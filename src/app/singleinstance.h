// Keeps the program to one running instance per user: the first start holds a lock file and
// listens on a local socket beside it; a later start is refused and asks the first, through
// that socket, to bring its window forward.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalSocket;

namespace osmir::app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The lock file "<name>.lock" and the socket "<name>" live in the user's runtime folder.
    // A lock or socket left behind by a process that ended without cleaning up (a crash, a
    // kill) never blocks: the lock of a dead owner is stale, and the winner replaces the socket.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);

    // Whether this process holds the lock, so that it is the one instance.
    [[nodiscard]] bool IsFirst() const;

    // From a refused instance: asks the first one to raise its window, retrying a few times
    // while the first may still be starting to listen. False when no request got through.
    bool AskFirstToRaise() const;

    // The folder of the lock file and the socket: the user's runtime folder, or the temporary
    // folder where the system has none.
    static QString RuntimeFolder();

signals:
    // The first instance received a request to bring its window forward.
    void RaiseRequested();

private:
    void Listen();
    void AcceptConnections();
    void ReadRequests(QLocalSocket& connection);

    QString socketPath_;
    QLockFile lock_;
    const bool first_;
    // Declared after the lock, so that the socket goes before the lock is released.
    std::unique_ptr<QLocalServer> server_;
};

} // namespace osmir::app
