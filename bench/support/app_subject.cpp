/*
 * Starts the launcher with a measurement hooked into the construction of its QApplication, then
 * follows the launcher through its start by events. The mode waits in a static string until the
 * pre-routine creates the AppSubject and hands it to measure. The first paint of a home page gives
 * the subject its shell; only then are the animation, the page changes and the sound watched, and
 * firstFrame is emitted. The signals playing, splashEnded and ready follow as the player starts
 * and the page with the button is built and painted. The queries look through the shell at each
 * call and give null, zero or an empty list while there is none.
 */
#include "app_subject.h"

#include "probe.h"

#include "app/app_shell.h"
#include "app/startup.h"
#include "platform/audio_player.h"
#include "platform/qt_audio_player.h"
#include "screens/enter_button.h"
#include "screens/home_page.h"
#include "screens/home_screen_state_view.h"
#include "screens/rotating_logo.h"
#include "toolkit/animation_controller.h"
#include "toolkit/screen_host.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QTimer>

namespace bench {
namespace {

// Qt calls a pre-routine as a plain function without arguments, so the mode reaches
// onApplicationCreated through this static string.
QString &pendingMode() {
    static QString mode;
    return mode;
}

// The application object owns the subject. A mode that measure does not know ends the process with
// code 2, after an error line that runChild turns into the run's error.
void onApplicationCreated() {
    auto *subject = new AppSubject(QCoreApplication::instance());
    if (!measure(pendingMode(), subject)) {
        report("error", QStringLiteral("unknown measurement %1").arg(pendingMode()));
        finish(2);
    }
}

} // namespace

// main_ns is on the same clock as the parent's spawnNs, so their difference is the time from spawn
// to main. The mode must be stored before startApplication, whose QApplication triggers the
// pre-routine that reads it.
int runApplication(const char *programName, const QString &mode) {
    report("main_ns", static_cast<double>(monotonicNs()));
    pendingMode() = mode;
    // Runs inside the QApplication's constructor, before runApp builds the window.
    qAddPreRoutine(&onApplicationCreated);
    return quillora::startApplication(programName);
}

AppSubject::AppSubject(QObject *parent) : Subject(parent) {
    // The page that the home screen built: its first paint is the splash face's first frame.
    new FirstPaintWatch(
        [this](QObject *watched) {
            // The test also keeps the page it matched, because the second callback gets no
            // argument. Any object that is not a HomePage casts to null and answers false.
            firstPage = qobject_cast<quillora::HomePage *>(watched);
            return !firstPage.isNull();
        },
        [this] { onFirstFrame(firstPage); }, this);
}

void AppSubject::onFirstFrame(quillora::HomePage *page) {
    // The shell has to be set before state() is asked, since state() is empty without it. As
    // finish does not return, the code after the check can rely on both.
    shell = page ? qobject_cast<quillora::AppShell *>(page->window()) : nullptr;
    if (!shell || !state()) {
        report("error", QStringLiteral("the first frame was not the home page of the application shell"));
        finish(1);
    }
    // The connections and the search for the player are in place before firstFrame goes out, so
    // whatever its receivers set off is already watched.
    connect(controller(), &quillora::AnimationController::valueChanged, this, &Subject::ticked);
    connect(shell->homeHost(), &quillora::ScreenHost::pageBuilt, this, &AppSubject::onPageBuilt);
    watchPlayer();
    emit firstFrame();
}

namespace {

// Searches all descendants, not only direct children, and compares the exact class name; null
// means the player does not exist yet.
QObject *findMediaPlayer(const QObject *root) {
    for (QObject *child : root->findChildren<QObject *>()) {
        if (qstrcmp(child->metaObject()->className(), "QMediaPlayer") == 0)
            return child;
    }
    return nullptr;
}

} // namespace

void AppSubject::watchPlayer() {
    // The native player is made on the sound's own thread, after the first frame, as a child of
    // the object there; look until it exists. The look and the reads of its state below come from
    // this thread: the list they read is written twice (the player and its output), and a stale
    // answer only delays the next look by 5 ms, which the figures' resolution does not see.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        const auto *audio = qobject_cast<const quillora::QtAudioPlayer *>(state() ? state()->audioPlayer() : nullptr);
        const QObject *owner = audio ? audio->soundThreadObject() : nullptr;
        QObject *found = owner ? findMediaPlayer(owner) : nullptr;
        if (!found)
            return;
        // The lambda runs inside this timer's own timeout signal, so the timer is deleted later,
        // from the event loop, and not under its own feet.
        poll->deleteLater();
        player = found;
        const QMetaObject *meta = found->metaObject();
        // Looked up by name at run time: if the signature is not found, the method is invalid,
        // connect returns false and the run ends with an error. The slot may take fewer arguments
        // than the signal passes.
        const QMetaMethod changed =
            meta->method(meta->indexOfSignal("playbackStateChanged(QMediaPlayer::PlaybackState)"));
        const QMetaMethod check = staticMetaObject.method(staticMetaObject.indexOfSlot("checkPlaying()"));
        if (!connect(found, changed, this, check)) {
            report("error", QStringLiteral("the media player has no playbackStateChanged signal"));
            finish(1);
        }
        // Playback may have begun before the connection was made, in which case no signal would
        // come, so the state is also read once here.
        checkPlaying();
    });
    poll->start(5);
}

// Reads the current state instead of a signal argument, which lets the direct call and the signal
// share it. playingSeen keeps playing from being emitted twice.
void AppSubject::checkPlaying() {
    if (playingSeen || !player)
        return;
    const QMetaProperty playback =
        player->metaObject()->property(player->metaObject()->indexOfProperty("playbackState"));
    if (!playback.isValid() || !playback.isEnumType()) {
        report("error", QStringLiteral("the media player has no playbackState property"));
        finish(1);
    }
    // The enumerator's value is looked up by its key, so no number from Qt Multimedia is written
    // down here.
    if (playback.read(player).toInt() == playback.enumerator().keyToValue("PlayingState")) {
        playingSeen = true;
        emit playing();
    }
}

// Pages without an enter button are passed over, so splashEnded marks the building of the face
// that has one.
void AppSubject::onPageBuilt(QWidget *built) {
    auto *page = qobject_cast<quillora::HomePage *>(built);
    quillora::EnterButton *button = page ? page->enterButton() : nullptr;
    if (!button)
        return;
    emit splashEnded();
    // Built is not yet visible: ready waits for the button's first paint. The pointer is only
    // compared, never followed, by the test.
    new FirstPaintWatch([button](QObject *watched) { return watched == button; }, [this] { emit ready(); }, this);
}

// Makes a fresh view of the host's state at each call; empty before the first frame and again once
// the shell is destroyed, because shell is a QPointer.
std::optional<quillora::HomeScreenStateView> AppSubject::state() const {
    if (!shell)
        return std::nullopt;
    return quillora::HomeScreenStateView(shell->homeHost()->state());
}

const quillora::AnimationController *AppSubject::controller() const { return state() ? state()->rotation() : nullptr; }

QWidget *AppSubject::window() const { return shell; }

// Asks the host for its present page, so the answer can change when another page is built.
QWidget *AppSubject::turningWidget() const {
    auto *page = shell ? qobject_cast<quillora::HomePage *>(shell->homeHost()->page()) : nullptr;
    return page ? page->rotatingLogo() : nullptr;
}

double AppSubject::turns() const { return controller() ? controller()->value() : 0.0; }

// A controller can count as animating while its ticker is paused; that is reported as not
// animating.
bool AppSubject::animating() const {
    const quillora::AnimationController *rotation = controller();
    return rotation && rotation->isAnimating() && !rotation->ticker()->isPaused();
}

QList<QObject *> AppSubject::extraRoots() const {
    QList<QObject *> roots;
    if (const auto home = state()) {
        // Only read, for the timers they hold.
        roots << shell->homeHost()->state() << const_cast<quillora::AudioPlayer *>(home->audioPlayer());
        if (const quillora::AnimationController *rotation = controller())
            roots << const_cast<quillora::AnimationController *>(rotation) << rotation->ticker();
    }
    return roots;
}

} // namespace bench
