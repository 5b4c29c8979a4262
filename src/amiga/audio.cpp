// audio.device — our stand-in for the sound channels (see audio.h): each
// frame's voices go to the host's mixer.
//
// LIMITATIONS: one opener at a time.
// DEPENDENCIES: platform/sound.h.
#include "amiga/audio.h"

#include "platform/sound.h"

namespace {
bool opened = false;
} // namespace

BYTE OpenAudio() {
    opened = true;
    return HostSound_Open() ? 0 : -1;
}

void WriteAudio(const AudioVoices* voices) {
    if (opened) HostSound_Frame(*voices);
}

void CloseAudio() {
    if (!opened) return;
    opened = false;
    HostSound_Close();
}
