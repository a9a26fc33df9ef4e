// The desktop path service gives the user a temporary folder of their own: another user can
// neither read, replace nor block what the launcher keeps there (the copy of the chime).

#include "platform/path_service.h"
#include "platform/qt_audio_player.h"
#include "support/design.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillora;

namespace {

constexpr uid_t nobody = 65534;

struct Owner {
    bool exists = false;
    bool folder = false; // a real folder, not a symbolic link to one
    uid_t uid = 0;
    mode_t mode = 0;
};

Owner ownerOf(const QString &path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, S_ISDIR(info.st_mode), info.st_uid, mode_t(info.st_mode & 07777)};
}

// The user's private folder: a real folder of theirs that nobody else may enter.
void verifyPrivate(const QString &path) {
    const Owner owner = ownerOf(path);
    QVERIFY2(owner.exists && owner.folder, qPrintable(path + " is not a real folder"));
    QCOMPARE(owner.uid, ::geteuid());
    QCOMPARE(owner.mode, mode_t(0700));
}

} // namespace

class TemporaryFolderTest : public QObject {
    Q_OBJECT

    QTemporaryDir shared; // stands for /tmp: everyone may write into it, and only remove their own
    QString usualName;

private slots:
    void initTestCase() {
        QVERIFY(shared.isValid());
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        qputenv("TMPDIR", QFile::encodeName(shared.path()));
        usualName = QStringLiteral("quillora-%1").arg(::geteuid());
    }

    void init() {
        qunsetenv("XDG_RUNTIME_DIR");
        QDir(shared.path()).removeRecursively();
        QVERIFY(QDir().mkpath(shared.path()));
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    }

    // Not the shared folder itself, where another user's copy of the chime would stand in the
    // way, but a folder of the user's own in it, made with mode 0700.
    void aFolderOfTheUsersOwn() {
        const QString folder = DesktopPathService().temporaryDirectory();
        QVERIFY2(QFileInfo(folder) != QFileInfo(shared.path()), qPrintable(folder));
        QCOMPARE(QFileInfo(folder).dir().canonicalPath(), QDir(shared.path()).canonicalPath());
        QCOMPARE(QFileInfo(folder).fileName(), usualName);
        verifyPrivate(folder);
        QCOMPARE(DesktopPathService().temporaryDirectory(), folder);
    }

    // A folder of that name that the user made open to others is closed to them.
    void aFolderOfOursThatOthersMayEnterIsClosed() {
        const QString path = QDir(shared.path()).filePath(usualName);
        QVERIFY(QDir().mkdir(path));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0777) == 0);
        QCOMPARE(DesktopPathService().temporaryDirectory(), path);
        verifyPrivate(path);
    }

    // Whatever else stands under that name is never used, nor does it keep the user from a folder
    // and the chime: a fresh private folder stands in for it.
    void whatIsNotOursIsNeverUsed_data() {
        QTest::addColumn<QString>("squatter");
        QTest::newRow("another user's folder") << "folder of nobody";
        QTest::newRow("a symbolic link to a folder") << "link to folder";
        QTest::newRow("a symbolic link to nowhere") << "dangling link";
        QTest::newRow("a file") << "file";
    }

    void whatIsNotOursIsNeverUsed() {
        QFETCH(QString, squatter);
        const QString path = QDir(shared.path()).filePath(usualName);
        QTemporaryDir elsewhere;
        if (squatter == "folder of nobody") {
            if (::geteuid() != 0)
                QSKIP("needs root to give a folder to another user");
            QVERIFY(QDir().mkdir(path));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0777) == 0);
            QVERIFY(::chown(QFile::encodeName(path).constData(), nobody, nobody) == 0);
        } else if (squatter == "link to folder") {
            QVERIFY(QFile::link(elsewhere.path(), path));
        } else if (squatter == "dangling link") {
            QVERIFY(QFile::link(QDir(elsewhere.path()).filePath("not-yet"), path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const Owner before = ownerOf(path);

        PathServiceSlot::install(std::make_unique<DesktopPathService>());
        const QString folder = DesktopPathService().temporaryDirectory();
        QVERIFY2(QFileInfo(folder).absoluteFilePath() != path, qPrintable(folder));
        QVERIFY(!folder.startsWith(elsewhere.path()));
        QCOMPARE(QFileInfo(folder).dir().canonicalPath(), QDir(shared.path()).canonicalPath());
        verifyPrivate(folder);
        QCOMPARE(DesktopPathService().temporaryDirectory(), folder);

        // The chime is copied into it, and nothing reached the squatter or the link's target.
        const QString copy =
            QtAudioPlayer::cachedCopy(QStringLiteral(":/assets"), QString::fromLatin1(design::splashSound));
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY(QFileInfo(copy).size() > 10000);
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        const Owner after = ownerOf(path);
        QCOMPARE(after.uid, before.uid);
        QCOMPARE(after.mode, before.mode);
        if (squatter == "folder of nobody")
            QVERIFY(QDir(path).isEmpty());
    }

    // The session's runtime folder, when it is the user's own, holds the folder instead; one that
    // is not (another user's, or open to others) is passed over.
    void theRuntimeFolderWhenItIsTheUsers_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("used");
        QTest::newRow("the user's own, 0700") << "own" << true;
        QTest::newRow("open to others") << "open" << false;
        QTest::newRow("another user's") << "nobody" << false;
        QTest::newRow("a relative path") << "relative" << false;
    }

    void theRuntimeFolderWhenItIsTheUsers() {
        QFETCH(QString, runtime);
        QFETCH(bool, used);
        QTemporaryDir dir;
        const QByteArray native = QFile::encodeName(dir.path());
        QVERIFY(::chmod(native.constData(), runtime == "open" ? 0755 : 0700) == 0);
        if (runtime == "nobody") {
            if (::geteuid() != 0)
                QSKIP("needs root to give a folder to another user");
            QVERIFY(::chown(native.constData(), nobody, nobody) == 0);
        }
        qputenv("XDG_RUNTIME_DIR", runtime == "relative" ? QByteArray("run/user") : native);
        const QString folder = DesktopPathService().temporaryDirectory();
        if (used) {
            QCOMPARE(folder, QDir(dir.path()).filePath("quillora"));
        } else {
            QCOMPARE(folder, QDir(shared.path()).filePath(usualName));
            QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("quillora")));
        }
        verifyPrivate(folder);
        // The runtime folder itself is left as it was.
        QCOMPARE(ownerOf(dir.path()).mode, mode_t(runtime == "open" ? 0755 : 0700));
    }
};

QTEST_GUILESS_MAIN(TemporaryFolderTest)
#include "tst_temporary_folder.moc"
