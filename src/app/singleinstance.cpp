// Keeps the program to one running instance per user: a lock file decides which start is the
// first, and a local socket carries the later starts' requests to it.
#include "app/singleinstance.h"

#include <QByteArray>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace osmir::app {

namespace {

const QByteArray kRaiseRequest = QByteArrayLiteral("raise");

// The first instance takes the lock before it listens, so a later start may find the lock
// taken but nobody listening yet: it tries again for about a second.
constexpr int kRequestAttempts = 5;
constexpr int kRequestWaitMs = 200;

// The first instance holds the lock for as long as it runs, so its age says nothing; only a dead
// owner (its process gone, or its process id now another program's) makes it stale, and tryLock
// then removes it. A lock that cannot be made at all (no runtime folder, no permission) must not
// keep the user from the program: such a start runs as the first.
bool TakeLock(QLockFile& lock) {
    lock.setStaleLockTime(0);
    return lock.tryLock(0) || lock.error() != QLockFile::LockFailedError;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), socketPath_(QDir(RuntimeFolder()).filePath(name)),
      lock_(socketPath_ + QStringLiteral(".lock")), first_(TakeLock(lock_)) {
    if (first_) {
        Listen();
    }
}

bool SingleInstance::IsFirst() const {
    return first_;
}

bool SingleInstance::AskFirstToRaise() const {
    for (int attempt = 0; attempt < kRequestAttempts; ++attempt) {
        if (attempt > 0) {
            QThread::msleep(kRequestWaitMs);
        }
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (!socket.waitForConnected(kRequestWaitMs)) {
            continue;
        }
        socket.write(kRaiseRequest + '\n');
        if (socket.waitForBytesWritten(kRequestWaitMs)) {
            socket.disconnectFromServer();
            return true;
        }
    }
    return false;
}

QString SingleInstance::RuntimeFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

void SingleInstance::Listen() {
    // A socket file left by an instance that was killed refuses a new server; holding the lock,
    // this instance knows that nobody listens there any more.
    QLocalServer::removeServer(socketPath_);
    server_ = std::make_unique<QLocalServer>();
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
    // Without the socket the program still runs; later starts are refused all the same, they
    // only cannot bring this window forward.
    server_->listen(socketPath_);
}

void SingleInstance::AcceptConnections() {
    while (QLocalSocket* connection = server_->nextPendingConnection()) {
        // The server owns the connection until it is deleted, once the sender has hung up.
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        connect(connection, &QLocalSocket::readyRead, this,
                [this, connection] { ReadRequests(*connection); });
        ReadRequests(*connection);
    }
}

void SingleInstance::ReadRequests(QLocalSocket& connection) {
    while (connection.canReadLine()) {
        if (connection.readLine().trimmed() == kRaiseRequest) {
            emit RaiseRequested();
        }
    }
}

} // namespace osmir::app
