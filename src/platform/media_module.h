#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace quillora {

// What the launcher and its audio module share. The module is the one library that links Qt
// Multimedia, loaded on the sound's own thread once the first frame is out (audio_module_loader.h),
// so that neither the executable nor its start-up pays for the media libraries. The executable and the module each hold
// their own copy of whatever they link statically, so nothing crosses this line but abstract classes and Qt value
// types: no statics, no exceptions, no meta-objects of our own.

enum class MediaStatus { Loading, Loaded, Invalid, Ended, Other };

// What a native player reports to its owner, on the owner's thread.
class MediaEvents {
public:
    virtual void mediaStatusChanged(MediaStatus status) = 0;
    virtual void playingStarted() = 0;
    // reason: the backend's text, or a phrase for the error's code where it gives none.
    virtual void errorOccurred(const QString &reason) = 0;

protected:
    ~MediaEvents() = default;
};

// One native player over the media backend.
class NativePlayer {
public:
    virtual ~NativePlayer() = default;
    // Hands the player the sound file at path. Returns why it cannot be opened, or an empty
    // string; the player is untouched when it cannot.
    virtual QString setSource(const QString &path) = 0;
    virtual MediaStatus status() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool hasError() const = 0;
    // The current error's reason, worded as for errorOccurred().
    virtual QString errorReason() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // Stops, reports nothing more, and frees the backend's player. Returns false when that has to
    // wait for the backend to settle; settled is then called once it has been freed.
    virtual bool close(std::function<void()> settled) = 0;
};

class MediaModule {
public:
    // Empty when this machine has what the media backend needs to play sound; otherwise one line
    // that says what is missing. Worked out once per process.
    virtual QString unavailableReason() = 0;
    // A player whose Qt objects are children of owner, reporting to events.
    virtual std::unique_ptr<NativePlayer> createPlayer(QObject &owner, MediaEvents &events) = 0;

protected:
    ~MediaModule() = default;
};

} // namespace quillora

// The module's entry points, looked up by these names. The first returns the build the module comes
// from, which must be the executable's own (the classes above have no other version check); the
// second returns the module's one MediaModule.
extern "C" {
using QuilloraAudioModuleBuild = const char *(*)();
using QuilloraAudioModuleEntry = quillora::MediaModule *(*)();
}
#define QUILLORA_AUDIO_MODULE_BUILD_SYMBOL "quillora_audio_module_build"
#define QUILLORA_AUDIO_MODULE_ENTRY_SYMBOL "quillora_audio_module"
