// sound — where the mix goes: the sound device (SDL2 audio) in a window run,
// the WAV file of --audio, and the video of --video. Each frame's voices are
// mixed into a fixed number of samples per frame time and sent to all three.
//
// LIMITATIONS: mono, 48000 samples a second, 16 bits. Headless runs never
// open a sound device, and mix only for --audio or --video. Headless runs and
// replays played into a file mix 960 samples (1/50 s) per shown frame, so
// their mix is the same on every run; a window run otherwise mixes the time
// that passed between frames, and lets the device's queue hold at most a
// fifth of a second.
// DEPENDENCIES: audio.h (the voices of a frame), SDL2 (audio), POSIX (dup2:
// the sound libraries' own lines stay out of the run's output); sound.cpp:
// sound_mix.h, options.h, replay.h, video_file.h.
#pragma once

#include <string>

#include "amiga/audio.h"

// Called by the start-up code before the engine: opens the --audio file.
// False (printed why) when the run cannot go on.
bool HostSound_Start();
// Called by the start-up code after the engine: finishes the --audio file.
// False when it could not be written (printed why).
bool HostSound_Stop();

// Called by audio.device's OpenAudio: opens the sound device in a window
// run. True when a device plays the mix; without one the run is silent and
// says so once, on standard error.
bool HostSound_Open();
// Called by CloseAudio: closes the device.
void HostSound_Close();
// Called by WriteAudio once a frame: mixes the frame's samples and sends
// them on.
void HostSound_Frame(const AudioVoices& voices);

// The sound key (the window's own): silences the mix or brings it back.
// Returns whether the mix is silent now.
bool HostSound_ToggleMute();
