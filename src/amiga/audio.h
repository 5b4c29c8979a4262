// audio.device — our stand-in for the sound channels: the engine hands the
// device what each of its four channels plays, once a frame, and the host
// mixes and plays it (platform/sound.h).
//
// LIMITATIONS: the channels play the host's own synthesised voices (an engine
// note, tyres, wind and the cues), set by level and pitch once a frame, never
// sampled waveforms; nothing is read back. Without a sound device the host
// mixes for its files only, or not at all.
// DEPENDENCIES: exec.h.
#pragma once

#include "amiga/exec.h"

// The cues a channel starts at the frame they are written: bits of
// AudioVoices::Cues.
constexpr ULONG AudioCueChime = 1; // a gate passed
constexpr ULONG AudioCueLap = 2;   // a lap completed

// What the four channels play during one frame. Levels and the engine's
// revolutions run from 0 to AudioFull.
constexpr LONG AudioFull = 1024;
struct AudioVoices {
    LONG Revs;        // the engine note's pitch: idle at 0, the drive speed at AudioFull
    LONG EngineLevel; // its loudness
    LONG Slip;        // the tyres: how hard the car turns at speed
    LONG AirSpeed;    // the wind: the camera's speed in flight, map cells a second
    ULONG Cues;       // the cues that start this frame
};

// Called by the sound's set-up (sound/sound.h): opens the channels. 0 on
// success; -1 when no device plays them (the run is silent, which is no
// failure: the host has said so once where that matters).
BYTE OpenAudio();
// Once a frame, before the frame is shown: what the channels play until the
// next call. voices stays the caller's.
void WriteAudio(const AudioVoices* voices);
// Called by the sound's clean-up; a device never opened is ignored.
void CloseAudio();
