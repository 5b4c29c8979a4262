// sound_device — the sound device beneath the mix (SDL2's audio): opened by a
// window run, fed each frame's samples, closed at the end. A headless-only
// build has none (no_window.cpp).
//
// LIMITATIONS: one device, mono 16-bit at the mix's rate.
// DEPENDENCIES: SDL2 (audio).
#pragma once

#include <cstdint>
#include <string>

// Opens the default device for mono 16-bit samples at rate, with lead
// samples of silence queued; false with why filled when there is none.
// Called by the sound (sound.cpp) when the window opens.
bool HostSoundDevice_Open(int rate, long lead, std::string& why);
// Queues count samples unless the device already holds most samples or more
// (a late frame drops its sound rather than falling behind). The samples
// stay the caller's.
void HostSoundDevice_Queue(const std::int16_t* pcm, long count, long most);
// Closes the device, if open.
void HostSoundDevice_Close();
