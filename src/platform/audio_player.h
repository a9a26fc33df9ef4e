#pragma once

#include "platform/service_slot.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

namespace quillora {

// A player for one sound asset of the bundle. Created by createAudioPlayer(); freed by release().
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Plays the asset "assets/<assetName>" of the bundle. Completes once playback has started;
    // throws PlatformError when it cannot start.
    virtual QCoro::Task<> play(QString assetName) = 0;
    // Asynchronous; failures are reported on the debug console, never thrown.
    virtual void stop() = 0;
    // Stops, frees the native player, ends the completion stream and deletes this object later.
    // Nothing may use the player afterwards.
    virtual void release() = 0;

    bool isReleased() const { return streamClosed; }

signals:
    // Each time the sound has played to its end; only current subscribers see it.
    void completed();

protected:
    void notifyCompleted() {
        if (!streamClosed)
            emit completed();
    }
    // Ends the completion stream: current subscribers are dropped and no event follows.
    void closeStreams() {
        streamClosed = true;
        disconnect(this, &AudioPlayer::completed, nullptr, nullptr);
    }

private:
    bool streamClosed = false;
};

// Makes the players that createAudioPlayer() hands out.
class AudioPlayerFactory {
public:
    virtual ~AudioPlayerFactory() = default;
    virtual AudioPlayer *create() = 0;
};

// Empty in the launcher: createAudioPlayer() then makes the Qt Multimedia player.
using AudioPlayerFactorySlot = ServiceSlot<AudioPlayerFactory>;

// A player from the factory in AudioPlayerFactorySlot, or the Qt Multimedia player while the slot
// is empty.
AudioPlayer *createAudioPlayer();

} // namespace quillora
