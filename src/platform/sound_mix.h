// sound_mix — the synthesiser beneath audio.device: turns each frame's voices
// (the engine note, the tyres, the wind, the cues) into samples.
//
// LIMITATIONS: mono, 48000 samples a second, floating point from -1 to 1.
// Deterministic: the same voices and sample counts give the same samples on
// the same build; nothing is read back into the engine. The voices change
// gradually across each frame's samples, from the last frame's to this one's.
// DEPENDENCIES: audio.h (AudioVoices), the C++ standard library.
#pragma once

#include <cstdint>
#include <vector>

#include "amiga/audio.h"

constexpr int HostSound_SampleRate = 48000;

// The synthesiser's state between frames: oscillator phases, filters, the
// noise generator, the cues playing. Value-initialised it is silent at idle.
struct HostMixer {
    AudioVoices Last{};      // the voices at the end of the last frame
    double EnginePhase = 0;  // 0..1, the engine note's cycle
    double RumblePhase = 0;  // 0..1, at half the note
    double EngineFilter = 0; // one-pole low-pass state
    double SquealPhase = 0;  // 0..1
    double WobblePhase = 0;  // 0..1, the squeal's vibrato
    double TyreFilter = 0;   // the tyres' noise band
    double TyreFilter2 = 0;  //
    double WindFilter = 0;   // two one-pole low-passes over noise
    double WindFilter2 = 0;  //
    double GustPhase = 0;    // 0..1, the wind's slow swell
    std::uint32_t Noise = 1; // xorshift state
    struct Cue {
        ULONG Kind; // AudioCueChime or AudioCueLap
        long Age;   // samples played
    };
    std::vector<Cue> Cues;
};

// Adds count samples of voices to out (count floats, added to, not
// replaced), carrying mixer on. Called once a frame by the sound output
// (sound.h), and by tests.
void HostMixer_Render(HostMixer& mixer, const AudioVoices& voices, float* out, long count);
// How long a cue sounds, in samples.
long HostMixer_CueLength(ULONG kind);
