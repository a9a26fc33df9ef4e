#pragma once

#include "platform/media_module.h"

#include <QMediaPlayer>
#include <QPointer>

class QAudioOutput;

namespace quillora {

// The native player over Qt Multimedia: a QMediaPlayer and its QAudioOutput, children of the
// owner, whose signals it passes on as MediaEvents.
class QtNativePlayer final : public NativePlayer {
public:
    QtNativePlayer(QObject &owner, MediaEvents &events);
    ~QtNativePlayer() override;

    QString setSource(const QString &path) override;
    MediaStatus status() const override;
    bool isPlaying() const override;
    bool hasError() const override;
    QString errorReason() const override;
    void play() override;
    void stop() override;
    bool close(std::function<void()> settled) override;

    // The backend's text for an error, or where it gives none, a phrase for the error's code, so
    // that a failure line always ends with a reason.
    static QString describeMediaError(QMediaPlayer::Error error, const QString &text);

private:
    MediaEvents &events;
    QPointer<QMediaPlayer> player;
    QPointer<QAudioOutput> output;
};

} // namespace quillora
