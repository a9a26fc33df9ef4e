// One launcher per user and desktop session: the start-up step through a fake service, and the
// desktop service's lock file and local channel for real, between threads and processes.

#include "app/startup.h"
#include "platform/local_channel.h"
#include "platform/local_instance.h"
#include "platform/single_instance.h"
#include "support/fake_single_instance.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_WIN
#include "platform/windows/win32.h"

#include <aclapi.h>

#include <vector>
#endif

using namespace quillora;
using namespace quillora::testing;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(quillora::ActivationToken)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace quillora {
// How QCOMPARE prints a token that differs.
char *toString(const ActivationToken &token) {
    return QTest::toString("xdg-activation:" + token.xdgActivation + " startup-id:" + token.startupId);
}
} // namespace quillora

namespace {

const char *const holderFlag = "--hold";

// The child of aHolderKilledLeavesNothingInTheWay: claims, says so on its output, then runs until
// it is killed.
int runHolder(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    LocalInstance instance(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const std::unique_ptr<InstanceClaim> claim = instance.claim({}, [](const ActivationToken &) {});
    std::puts(claim ? "claimed" : "handed over");
    std::fflush(stdout);
    return claim ? QCoreApplication::exec() : 1;
}

// A later start's claim, taken on a QThread of its own (a winpthreads thread would not do in the
// Windows build) while this thread's event loop serves the holder.
class LaterStart {
public:
    LaterStart(const QString &folder, const QString &key,
               std::chrono::milliseconds patience = LocalInstance::defaultPatience, ActivationToken token = {})
        : thread(QThread::create([this, folder, key, patience, token] {
              // The claim that did not hand over goes at once.
              handedOver = LocalInstance(folder, key, patience).claim(token, [](const ActivationToken &) {}) == nullptr;
          })) {
        thread->start();
    }
    ~LaterStart() { thread->wait(); }
    LaterStart(const LaterStart &) = delete;
    LaterStart &operator=(const LaterStart &) = delete;

    bool finished() const { return thread->isFinished(); }

    std::atomic<bool> handedOver{false};

private:
    std::unique_ptr<QThread> thread;
};

// Where the holder of folder and key listens, as it wrote beside its lock.
QString addressOf(const QString &folder, const QString &key) {
    QFile file(LocalInstance(folder, key).addressPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Sets or, given nothing, unsets an environment variable until it goes, then puts back what was.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const std::optional<QByteArray> &value)
        : name(name), before(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        set(value);
    }
    ~ScopedVariable() { set(before); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    void set(const std::optional<QByteArray> &value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    const char *name;
    std::optional<QByteArray> before;
};

// A token as a compositor makes them (sway's are 32 hex digits), and a startup id as a desktop's
// launcher makes them (host, program, pid, and the time of the click that started it).
const QByteArray waylandToken = "3f1b2c4d5e6f708192a3b4c5d6e7f809";
const QByteArray startupId = "desktop-1234-panel-quillora-0_TIME98765432";

#ifndef Q_OS_WIN
// The session key with the environment changed as given, then put back.
QString keyWith(const QByteArray &name, const QByteArray &value) {
    const QByteArray before = qgetenv(name.constData());
    const bool wasSet = qEnvironmentVariableIsSet(name.constData());
    qputenv(name.constData(), value);
    const QString key = instanceSessionKey();
    if (wasSet)
        qputenv(name.constData(), before);
    else
        qunsetenv(name.constData());
    return key;
}
#endif

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    // ---- The start-up step, through the fake ----

    void withoutAServiceEveryStartRuns() {
        const ScopedService<SingleInstance> none;
        QVERIFY(claimSingleInstance([] { return nullptr; }) != nullptr);
    }

    void aLaterStartEndsWithNothing() {
        FakeSingleInstance service(true);
        const ScopedService<SingleInstance> installed(service);
        QWidget window;
        QVERIFY(claimSingleInstance([&window] { return &window; }) == nullptr);
        QCOMPARE(service.claims, 1);
        QVERIFY(!window.isVisible());
    }

    // What a handover does to the window the first start shows, whatever state it is in.
    void aHandoverBringsTheWindowToFront_data() {
        QTest::addColumn<Qt::WindowStates>("before");
        QTest::addColumn<Qt::WindowStates>("after");
        QTest::newRow("shown") << Qt::WindowStates() << Qt::WindowStates();
        QTest::newRow("minimised") << Qt::WindowStates(Qt::WindowMinimized) << Qt::WindowStates();
        QTest::newRow("maximised, then minimised")
            << (Qt::WindowMaximized | Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowMaximized);
    }

    void aHandoverBringsTheWindowToFront() {
        QFETCH(Qt::WindowStates, before);
        QFETCH(Qt::WindowStates, after);
        FakeSingleInstance service;
        const ScopedService<SingleInstance> installed(service);
        QWidget other;
        other.show();
        QWidget window;
        window.setWindowState(before);
        window.show();
        const std::unique_ptr<InstanceClaim> claim = claimSingleInstance([&window] { return &window; });
        QVERIFY(claim);
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());

        QVERIFY(service.laterStart());
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowState() & ~Qt::WindowActive, after);
        QTRY_VERIFY(window.isActiveWindow());
    }

    // A handover that comes before the window is built finds nothing to bring forward; once the
    // claim is gone, no later start reaches this process.
    void aHandoverWithoutAWindowDoesNothing() {
        FakeSingleInstance service;
        const ScopedService<SingleInstance> installed(service);
        std::unique_ptr<InstanceClaim> claim = claimSingleInstance([] { return nullptr; });
        QVERIFY(claim);
        QVERIFY(service.laterStart());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        claim.reset();
        QVERIFY(!service.laterStart());
    }

    // A later start hands over with the token it came with.
    void theStartsTokenIsHandedOver() {
        FakeSingleInstance service(true);
        const ScopedService<SingleInstance> installed(service);
        const ActivationToken token{waylandToken, startupId};
        QVERIFY(claimSingleInstance([] { return nullptr; }, token) == nullptr);
        QCOMPARE(service.handedOver, token);
    }

    // What a start takes for its tokens: each that is set, and nothing that could not be handed over
    // whole.
    void theTokenFromTheEnvironment_data() {
        QTest::addColumn<std::optional<QByteArray>>("xdgActivation");
        QTest::addColumn<std::optional<QByteArray>>("startupId");
        QTest::addColumn<ActivationToken>("expected");
        using Bytes = std::optional<QByteArray>;
        QTest::newRow("none") << Bytes() << Bytes() << ActivationToken{};
        QTest::newRow("Wayland") << Bytes(waylandToken) << Bytes() << ActivationToken{waylandToken, {}};
        QTest::newRow("X11") << Bytes() << Bytes(startupId) << ActivationToken{{}, startupId};
        QTest::newRow("both") << Bytes(waylandToken) << Bytes(startupId) << ActivationToken{waylandToken, startupId};
        // As launchers built on GLib start programs on X11.
        QTest::newRow("both the same startup id")
            << Bytes(startupId) << Bytes(startupId) << ActivationToken{startupId, startupId};
        QTest::newRow("empty") << Bytes("") << Bytes() << ActivationToken{};
        QTest::newRow("255 bytes") << Bytes(QByteArray(255, 'a')) << Bytes()
                                   << ActivationToken{QByteArray(255, 'a'), {}};
        QTest::newRow("256 bytes") << Bytes(QByteArray(256, 'a')) << Bytes(startupId) << ActivationToken{{}, startupId};
        QTest::newRow("a space") << Bytes("ab cd") << Bytes() << ActivationToken{};
        QTest::newRow("a tab") << Bytes("ab\tcd") << Bytes() << ActivationToken{};
        QTest::newRow("not ASCII") << Bytes("ab\xc3\xa9"
                                            "cd")
                                   << Bytes() << ActivationToken{};
    }

    void theTokenFromTheEnvironment() {
        QFETCH(std::optional<QByteArray>, xdgActivation);
        QFETCH(std::optional<QByteArray>, startupId);
        QFETCH(ActivationToken, expected);
        const ScopedVariable wayland("XDG_ACTIVATION_TOKEN", xdgActivation);
        const ScopedVariable x11("DESKTOP_STARTUP_ID", startupId);
        QCOMPARE(activationTokenFromEnvironment(), expected);
    }

    // ---- The desktop service's lock and socket, for real ----

    // A later start's tokens reach the holder as they were sent, whatever their kind, both at once,
    // up to the longest a token may be.
    void aLaterStartHandsOverItsToken_data() {
        QTest::addColumn<ActivationToken>("token");
        QTest::newRow("none") << ActivationToken{};
        const QByteArray printable = QByteArray("!\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~").repeated(7).left(255);
        QTest::newRow("Wayland") << ActivationToken{waylandToken, {}};
        QTest::newRow("X11") << ActivationToken{{}, startupId};
        QTest::newRow("both") << ActivationToken{waylandToken, startupId};
        QTest::newRow("255 bytes of every printable kind, twice") << ActivationToken{printable, printable};
    }

    void aLaterStartHandsOverItsToken() {
        QFETCH(ActivationToken, token);
        QTemporaryDir folder;
        const QString key = instanceSessionKey();
        std::vector<ActivationToken> received;
        const std::unique_ptr<InstanceClaim> holder =
            LocalInstance(folder.path(), key).claim({}, [&received](const ActivationToken &given) {
                received.push_back(given);
            });
        QVERIFY(holder);
        const LaterStart later(folder.path(), key, LocalInstance::defaultPatience, token);
        QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 30000);
        QVERIFY(later.handedOver);
        QCOMPARE(received, std::vector<ActivationToken>{token});
    }

    // Same folder and key: one holder, later starts hand over and it comes to the front once per
    // start. Another session's key: a holder of its own.
    void sessions_data() {
        QTest::addColumn<QString>("firstKey");
        QTest::addColumn<QString>("laterKey");
        QTest::addColumn<bool>("handsOver");
        const QString here = instanceSessionKey();
        QTest::newRow("the same session") << here << instanceSessionKey() << true;
#ifdef Q_OS_WIN
        QTest::newRow("another session") << here << QStringLiteral("session=4242") << false;
#else
        QTest::newRow("another login session") << here << keyWith("XDG_SESSION_ID", "other-42") << false;
        QTest::newRow("another X display") << here << keyWith("DISPLAY", ":4242") << false;
        QTest::newRow("another Wayland display") << here << keyWith("WAYLAND_DISPLAY", "wayland-42") << false;
#endif
    }

    void sessions() {
        QFETCH(QString, firstKey);
        QFETCH(QString, laterKey);
        QFETCH(bool, handsOver);
        QTemporaryDir folder;
        int fronts = 0;
        const std::unique_ptr<InstanceClaim> first =
            LocalInstance(folder.path(), firstKey).claim({}, [&fronts](const ActivationToken &) { ++fronts; });
        QVERIFY(first);
        for (int start = 1; start <= 2; ++start) {
            const LaterStart later(folder.path(), laterKey);
            QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 30000);
            QCOMPARE(later.handedOver.load(), handsOver);
            QCOMPARE(fronts, handsOver ? start : 0);
        }
    }

    // Once the holder lets go, the next start holds.
    void aClosedHolderLeavesNothingInTheWay() {
        QTemporaryDir folder;
        const QString key = instanceSessionKey();
        std::unique_ptr<InstanceClaim> first =
            LocalInstance(folder.path(), key).claim({}, [](const ActivationToken &) {});
        QVERIFY(first);
        first.reset();
        QVERIFY(LocalInstance(folder.path(), key).claim({}, [](const ActivationToken &) {}) != nullptr);
    }

    // A holder killed outright leaves its lock file and, on Linux, its socket file: the next
    // start holds all the same, and the start after that hands over to it.
    void aKilledHolderLeavesNothingInTheWay() {
        QTemporaryDir folder;
        const QString key = instanceSessionKey();
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(holderFlag), folder.path(), key});
        QVERIFY(holder.waitForStarted(30000));
        while (!holder.canReadLine())
            QVERIFY2(holder.waitForReadyRead(30000), "the holder never said it claimed");
        QCOMPARE(holder.readLine().trimmed(), QByteArray("claimed"));
        const LocalInstance probe(folder.path(), key);
        QVERIFY(QFile::exists(probe.lockPath()));
        holder.kill();
        QVERIFY(holder.waitForFinished(30000));
        QVERIFY(QFile::exists(probe.lockPath()));

        int fronts = 0;
        const std::unique_ptr<InstanceClaim> next =
            LocalInstance(folder.path(), key).claim({}, [&fronts](const ActivationToken &) { ++fronts; });
        QVERIFY(next);
        const LaterStart later(folder.path(), key);
        QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 30000);
        QVERIFY(later.handedOver);
        QCOMPARE(fronts, 1);
    }

    // A killed holder's process id may be given to the next start: Windows hands out the ids of
    // ended processes again, and under Wine the first program of each new wineserver gets the same
    // one, so a start after a kill and a quiet pause had the id its lock file names. That lock is
    // the dead holder's all the same: the start holds, and the start after it hands over to it.
    // The left lock is the one this process writes, closed and held by nobody.
    void aLockNamingThisVeryProcessIsTakenOver() {
        QTemporaryDir folder;
        const QString key = instanceSessionKey();
        const LocalInstance probe(folder.path(), key);
        QByteArray written;
        {
            QTemporaryDir elsewhere;
            QLockFile own(QDir(elsewhere.path()).filePath(QStringLiteral("own.lock")));
            QVERIFY(own.tryLock(0));
            QFile file(own.fileName());
            QVERIFY(file.open(QIODevice::ReadOnly));
            written = file.readAll();
        }
        QVERIFY(written.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        QFile left(probe.lockPath());
        QVERIFY(left.open(QIODevice::WriteOnly));
        QCOMPARE(left.write(written), written.size());
        left.close();

        int fronts = 0;
        QDeadlineTimer quick(3s);
        const std::unique_ptr<InstanceClaim> next =
            LocalInstance(folder.path(), key, 10s).claim({}, [&fronts](const ActivationToken &) { ++fronts; });
        QVERIFY(next);
        // It held at once, not after waiting out its patience and running on its own.
        QVERIFY(!quick.hasExpired());
        const LaterStart later(folder.path(), key);
        QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 30000);
        QVERIFY(later.handedOver);
        QCOMPARE(fronts, 1);
    }

    // A holder that has the lock but never answers (it hangs, or has not listened yet) keeps a
    // later start only for the patience it was given: then that start runs on its own.
    void aHolderThatNeverAnswersLosesNoStart() {
        QTemporaryDir folder;
        const QString key = instanceSessionKey();
        QLockFile lock(LocalInstance(folder.path(), key).lockPath());
        QVERIFY(lock.tryLock(0));
        const LaterStart later(folder.path(), key, 300ms);
        QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 30000);
        QVERIFY(!later.handedOver);
    }

    // A peer that does not ask as a later start does (it says nothing, too much or something else,
    // or hangs up halfway or before its answer) neither holds up nor ends the holder: the next
    // start hands over all the same. One that sent a line or too much is hung up on.
    void aStrayPeerDoesNotStopTheHolder_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("peerHangsUp");
        QTest::addColumn<bool>("holderHangsUp");
        QTest::addColumn<int>("frontsForThePeer");
        QTest::newRow("says nothing") << QByteArray() << false << false << 0;
        QTest::newRow("says more than a line") << QByteArray(1000, 'x') << false << true << 0;
        QTest::newRow("asks something else") << QByteArray("come-to-back\n") << false << true << 0;
        QTest::newRow("a token too long") << "come-to-front xdg-activation " + QByteArray(256, 'a') + '\n'
                                          << false << true << 0;
        QTest::newRow("a token that is not printable") << QByteArray("come-to-front xdg-activation ab\x01"
                                                                     "cd\n")
                                                       << false << true << 0;
        QTest::newRow("a token of no known kind") << QByteArray("come-to-front magic abcd\n") << false << true << 0;
        QTest::newRow("a kind without its token") << QByteArray("come-to-front startup-id\n") << false << true << 0;
        QTest::newRow("a token and more") << QByteArray("come-to-front startup-id ab cd\n") << false << true << 0;
        QTest::newRow("one kind twice") << QByteArray("come-to-front startup-id ab startup-id cd\n") << false << true
                                        << 0;
        QTest::newRow("hangs up halfway") << QByteArray("come-to") << true << false << 0;
        QTest::newRow("hangs up before the answer") << QByteArray("come-to-front\n") << true << false << 1;
    }

    void aStrayPeerDoesNotStopTheHolder() {
        QFETCH(QByteArray, sent);
        QFETCH(bool, peerHangsUp);
        QFETCH(bool, holderHangsUp);
        QFETCH(int, frontsForThePeer);
        QTemporaryDir folder;
        const QString key = instanceSessionKey();
        int fronts = 0;
        const std::unique_ptr<InstanceClaim> holder =
            LocalInstance(folder.path(), key).claim({}, [&fronts](const ActivationToken &) { ++fronts; });
        QVERIFY(holder);
        LocalChannelClient peer;
        QVERIFY(peer.connectTo(addressOf(folder.path(), key), QDeadlineTimer(30000)));
        QVERIFY(peer.send(sent, QDeadlineTimer(30000)));
        if (peerHangsUp)
            peer.hangUp();
        if (holderHangsUp) {
            // Looked at without waiting, so that this thread's event loop serves the holder between
            // looks.
            QTRY_VERIFY_WITH_TIMEOUT(peer.readLine(QDeadlineTimer(0)) == QByteArray(), 30000);
            // What it sends now goes nowhere, and does not end this process either.
            QVERIFY(!peer.send("come-to-front\n", QDeadlineTimer(30000)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(fronts, frontsForThePeer, 30000);

        const LaterStart later(folder.path(), key);
        QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 30000);
        QVERIFY(later.handedOver);
        QCOMPARE(fronts, frontsForThePeer + 1);
    }

#ifndef Q_OS_WIN
    // Nobody but the user may reach the socket (the folder it lies in is the user's alone too).
    void theSocketIsTheUsersAlone() {
        QTemporaryDir folder;
        const LocalInstance instance(folder.path(), instanceSessionKey());
        const std::unique_ptr<InstanceClaim> first =
            LocalInstance(folder.path(), instanceSessionKey()).claim({}, [](const ActivationToken &){});
        QVERIFY(first);
        QFile address(instance.addressPath());
        QVERIFY(address.open(QIODevice::ReadOnly));
        const QFileInfo socket(QString::fromUtf8(address.readAll()));
        QVERIFY2(socket.exists(), qPrintable(socket.filePath()));
        QCOMPARE(socket.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                            QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(socket.permissions() & others, QFile::Permissions());
    }
#else
    // Nobody but the user may reach the pipe: its access list names the user and no one else
    // (the name nobody can guess keeps others from finding it in the first place). Wine is not
    // Windows here: a pipe made without a security descriptor gets no access list at all under
    // Wine, and the default one (which lets everyone read) on Windows; this test fails on either.
    // Under Wine other users never reach the pipe anyway: each has a wineserver of its own.
    void thePipeIsTheUsersAlone() {
        QTemporaryDir folder;
        const QString key = instanceSessionKey();
        const std::unique_ptr<InstanceClaim> holder =
            LocalInstance(folder.path(), key).claim({}, [](const ActivationToken &) {});
        QVERIFY(holder);
        const std::wstring address = addressOf(folder.path(), key).toStdWString();
        const HANDLE pipe = CreateFileW(address.c_str(), READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY2(pipe != INVALID_HANDLE_VALUE, qPrintable(QString::fromStdWString(address)));
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        const DWORD read = GetSecurityInfo(pipe, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                           nullptr, &descriptor);
        CloseHandle(pipe);
        QCOMPARE(read, DWORD(ERROR_SUCCESS));
        const auto freeDescriptor = qScopeGuard([descriptor] { LocalFree(descriptor); });
        QVERIFY2(dacl, "no access list: open to everyone");
        ACL_SIZE_INFORMATION size{};
        QVERIFY(GetAclInformation(dacl, &size, sizeof(size), AclSizeInformation));
        QCOMPARE(size.AceCount, DWORD(1));
        ACCESS_ALLOWED_ACE *entry = nullptr;
        QVERIFY(GetAce(dacl, 0, reinterpret_cast<void **>(&entry)));
        QCOMPARE(entry->Header.AceType, BYTE(ACCESS_ALLOWED_ACE_TYPE));

        HANDLE token = nullptr;
        QVERIFY(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
        DWORD length = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &length);
        std::vector<char> user(length);
        const bool known = GetTokenInformation(token, TokenUser, user.data(), length, &length);
        CloseHandle(token);
        QVERIFY(known);
        QVERIFY(EqualSid(&entry->SidStart, reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid));
    }
#endif
};

int main(int argc, char **argv) {
    if (argc > 3 && qstrcmp(argv[1], holderFlag) == 0)
        return runHolder(argc, argv);
    QApplication app(argc, argv);
    SingleInstanceTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance.moc"
