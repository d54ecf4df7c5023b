// The single-instance guard: the first start wins, a later one is refused and its request
// reaches the first, and what a dead instance leaves behind never blocks the next start.
#include "app/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using osmir::app::SingleInstance;

namespace {

// The runtime folder of this run: its lock files and sockets are out of the way of a running
// program.
const QTemporaryDir& RuntimeDir() {
    static const QTemporaryDir dir;
    return dir;
}

QString SocketPath(const QString& name) {
    return QDir(RuntimeDir().path()).filePath(name);
}

QString LockPath(const QString& name) {
    return SocketPath(name) + QStringLiteral(".lock");
}

// Unique for each test function and row, so that no case sees another's files.
QString UniqueName() {
    QString name =
        QStringLiteral("osmir-%1").arg(QString::fromLatin1(QTest::currentTestFunction()));
    if (const char* row = QTest::currentDataTag()) {
        name += QLatin1Char('-') + QString::number(qHash(QByteArray(row)));
    }
    return name;
}

// A process id that no process has: that of a child that has ended.
qint64 DeadProcessId() {
    QProcess child;
    child.start(QStringLiteral("true"), {});
    if (!child.waitForStarted()) {
        return -1;
    }
    const qint64 pid = child.processId();
    child.waitForFinished();
    return pid;
}

// A lock file as a process that died holding it leaves: QLockFile's own contents, with the
// process id of one that has ended.
bool LeaveStaleLock(const QString& lockPath) {
    const QString scratchPath = lockPath + QStringLiteral(".scratch");
    QByteArray contents;
    {
        QLockFile scratch(scratchPath);
        if (!scratch.tryLock()) {
            return false;
        }
        QFile file(scratchPath);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        contents = file.readAll();
    }
    const qint64 deadPid = DeadProcessId();
    if (deadPid <= 0) {
        return false;
    }
    QList<QByteArray> lines = contents.split('\n');
    lines[0] = QByteArray::number(deadPid);
    const QByteArray stale = lines.join('\n');
    QFile lock(lockPath);
    return lock.open(QIODevice::WriteOnly) && lock.write(stale) == stale.size();
}

// A socket file as a killed server leaves: bound once, nobody listening.
bool LeaveStaleSocket(const QString& socketPath) {
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFileInfo(socketPath).exists();
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    // The first guard of the name wins; a second is refused and its request reaches the first.
    static void ExpectFirstWinsAndASecondRaisesIt(const QString& name) {
        SingleInstance first(name);
        QVERIFY(first.IsFirst());
        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
        const SingleInstance second(name);
        QVERIFY(!second.IsFirst());
        QVERIFY(second.AskFirstToRaise());
        QTRY_COMPARE(raised.count(), 1);
    }

private slots:
    void initTestCase() {
        QVERIFY(RuntimeDir().isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeDir().path()));
        QCOMPARE(SingleInstance::RuntimeFolder(), RuntimeDir().path());
    }

    void firstWinsAndASecondIsRefusedAndRaisesTheFirst() {
        const QString name = UniqueName();
        ExpectFirstWinsAndASecondRaisesIt(name);

        // A guard of another name is not refused.
        const SingleInstance other(name + QStringLiteral("-other"));
        QVERIFY(other.IsFirst());
    }

    void theNextStartWinsOnceTheFirstHasEnded() {
        const QString name = UniqueName();
        { const SingleInstance first(name); }
        QVERIFY(!QFile::exists(LockPath(name)));
        QVERIFY(!QFile::exists(SocketPath(name)));

        SingleInstance next(name);
        QVERIFY(next.IsFirst());
        QSignalSpy raised(&next, &SingleInstance::RaiseRequested);
        QVERIFY(SingleInstance(name).AskFirstToRaise());
        QTRY_COMPARE(raised.count(), 1);
    }

    void whatADeadInstanceLeftDoesNotBlock_data() {
        QTest::addColumn<bool>("staleLock");
        QTest::addColumn<bool>("staleSocket");
        QTest::newRow("lock of a dead process") << true << false;
        QTest::newRow("socket nobody listens on") << false << true;
        QTest::newRow("both, as a killed instance leaves them") << true << true;
    }

    void whatADeadInstanceLeftDoesNotBlock() {
        QFETCH(bool, staleLock);
        QFETCH(bool, staleSocket);
        const QString name = UniqueName();
        if (staleLock) {
            QVERIFY(LeaveStaleLock(LockPath(name)));
        }
        if (staleSocket) {
            QVERIFY(LeaveStaleSocket(SocketPath(name)));
        }

        ExpectFirstWinsAndASecondRaisesIt(name);
    }

    void nobodyToAskWhenTheFirstDoesNotListen() {
        // The lock is held (by this test), nobody listens: the request cannot get through.
        const QString name = UniqueName();
        QLockFile held(LockPath(name));
        QVERIFY(held.tryLock());
        const SingleInstance refused(name);
        QVERIFY(!refused.IsFirst());
        QVERIFY(!refused.AskFirstToRaise());
    }

    void onlyAWholeRaiseLineRaises_data() {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<int>("raises");
        QTest::newRow("one line") << QByteArrayList{"raise\n"} << 1;
        QTest::newRow("a line in two pieces") << QByteArrayList{"rai", "se\n"} << 1;
        QTest::newRow("two lines") << QByteArrayList{"raise\nraise\n"} << 2;
        QTest::newRow("another request") << QByteArrayList{"quit\n"} << 0;
    }

    void onlyAWholeRaiseLineRaises() {
        QFETCH(QByteArrayList, pieces);
        QFETCH(int, raises);
        const QString name = UniqueName();
        SingleInstance first(name);
        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
        QLocalSocket sender;
        sender.connectToServer(SocketPath(name));
        QVERIFY(sender.waitForConnected());
        for (const QByteArray& piece : pieces) {
            sender.write(piece);
            QVERIFY(sender.waitForBytesWritten());
            QTest::qWait(20);
        }
        // A whole line written last shows that the earlier ones were read.
        sender.write("raise\n");
        QVERIFY(sender.waitForBytesWritten());
        QTRY_COMPARE(raised.count(), raises + 1);
        QTest::qWait(50);
        QCOMPARE(raised.count(), raises + 1);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "singleinstance_test.moc"
