#include "platform/audio_player.h"

#include "platform/qt_audio_player.h"

namespace quillora {

AudioPlayer *createAudioPlayer() {
    if (AudioPlayerFactory *factory = AudioPlayerFactorySlot::current())
        return factory->create();
    return new QtAudioPlayer();
}

} // namespace quillora
