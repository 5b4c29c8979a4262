// sound_device — the sound device beneath the mix, on SDL2's audio (see
// sound_device.h).
//
// LIMITATIONS: the default device only; SDL's audio subsystem lives while the
// device is open.
// DEPENDENCIES: SDL2 (audio), POSIX (the standard error's descriptor).
#include "platform/sound_device.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

SDL_AudioDeviceID device = 0;
bool subsystemStarted = false;

// Standard error sent to /dev/null while it lives: the sound libraries
// beneath SDL (ALSA's above all) print lines of their own when no device is
// there, and the run says so in its one line instead.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved = -1;
};

SDL_AudioDeviceID OpenDevice(int rate) {
    QuietStandardError quiet;
    if (!subsystemStarted) subsystemStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystemStarted) return 0;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

} // namespace

bool HostSoundDevice_Open(int rate, long lead, std::string& why) {
    if (device) return true;
    device = OpenDevice(rate);
    if (!device) {
        why = SDL_GetError();
        HostSoundDevice_Close();
        return false;
    }
    const std::vector<std::int16_t> silence(static_cast<std::size_t>(lead), 0);
    SDL_QueueAudio(device, silence.data(), static_cast<Uint32>(silence.size()) * 2);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void HostSoundDevice_Queue(const std::int16_t* pcm, long count, long most) {
    if (!device) return;
    const Uint32 queued = SDL_GetQueuedAudioSize(device) / 2;
    if (queued + static_cast<Uint32>(count) > static_cast<Uint32>(most)) return;
    SDL_QueueAudio(device, pcm, static_cast<Uint32>(count) * 2);
}

void HostSoundDevice_Close() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted = false;
}
