// The Qt Multimedia player, for real: the bundled sound plays to its end, and every way a play
// request can fail is an error, not a hang.

#include "platform/path_service.h"
#include "platform/platform_error.h"
#include "platform/qt_audio_player.h"
#include "platform/uncaught_errors.h"
#include "support/console_capture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace quillora;

namespace {

// A path service that hands out a given folder.
class FolderPathService final : public PathService {
public:
    explicit FolderPathService(QString folder) : folder(std::move(folder)) {}
    QString temporaryDirectory() const override { return folder; }

private:
    QString folder;
};

// Runs a play request to its end on the event loop; returns the error text, empty on success.
QString playAndWait(AudioPlayer &player, const QString &asset) {
    QString error;
    bool finished = false;
    runDetached([](AudioPlayer &p, QString name, QString &err, bool &done) -> QCoro::Task<> {
        try {
            co_await p.play(name);
        } catch (const std::exception &e) {
            err = QString::fromUtf8(e.what());
        }
        done = true;
    }(player, asset, error, finished));
    if (!QTest::qWaitFor([&] { return finished; }, 40000))
        return QStringLiteral("<timed out>");
    return error;
}

} // namespace

class AudioPlayerTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;

private slots:
    void init() { PathServiceSlot::install(std::make_unique<FolderPathService>(temp.path())); }

    void bundledSoundPlaysToItsEnd() {
        auto *player = new QtAudioPlayer();
        QSignalSpy completed(player, &AudioPlayer::completed);
        QCOMPARE(playAndWait(*player, "corporate.mp3"), QString());
        QVERIFY2(completed.wait(15000), "no completion event");
        QCOMPARE(completed.size(), 1);
        player->release();
    }

    void playFailures_data() {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("asset missing") << "missing.mp3" << "" << "missing from the bundle";
        QTest::newRow("temporary folder missing") << "corporate.mp3" << "/nonexistent/quillora" << "cannot write";
    }

    void playFailures() {
        QFETCH(QString, asset);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        if (!folder.isEmpty())
            PathServiceSlot::install(std::make_unique<FolderPathService>(folder));
        auto *player = new QtAudioPlayer();
        const QString error = playAndWait(*player, asset);
        QVERIFY2(error.contains(expected), qPrintable(error));
        player->release();
    }

    void releaseFailsAPendingRequestAndEndsTheStream() {
        auto *player = new QtAudioPlayer();
        QPointer<QtAudioPlayer> guard(player);
        QString error;
        bool finished = false;
        runDetached([](AudioPlayer &p, QString &err, bool &done) -> QCoro::Task<> {
            try {
                co_await p.play("corporate.mp3");
            } catch (const std::exception &e) {
                err = QString::fromUtf8(e.what());
            }
            done = true;
        }(*player, error, finished));
        QSignalSpy completed(player, &AudioPlayer::completed);
        player->release();
        QVERIFY(finished);
        QVERIFY(error.contains("released"));
        QTRY_VERIFY(guard.isNull());
    }
};

QTEST_MAIN(AudioPlayerTest)
#include "tst_audio_player.moc"
