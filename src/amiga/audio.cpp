// audio.device — our stand-in for the sound channels (see audio.h): each
// frame's voices go to the host's mixer.
//
// LIMITATIONS: one opener at a time.
// DEPENDENCIES: platform/sound.h.
#include "amiga/audio.h"

#include "platform/sound.h"

namespace {
bool open = false;
} // namespace

BYTE OpenAudio() {
    open = true;
    return HostSound_Open() ? 0 : -1;
}

void WriteAudio(const AudioVoices* voices) {
    if (open) HostSound_Frame(*voices);
}

void CloseAudio() {
    if (!open) return;
    open = false;
    HostSound_Close();
}
