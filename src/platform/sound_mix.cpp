// sound_mix — the synthesiser (see sound_mix.h).
//
// Each voice is a few oscillators and one-pole filters, computed per sample:
// the engine a sawtooth with a rumble at half its pitch, low-passed; the tyres
// a wobbling squeal over a band of noise; the wind noise low-passed by the air
// speed; the chime two bells; the lap four rising notes.
//
// LIMITATIONS: see sound_mix.h.
// DEPENDENCIES: sound_mix.h, <cmath>.
#include "platform/sound_mix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Rate = HostSound_SampleRate;

// The engine note's pitch from idle to full revolutions, in Hz, and its
// loudness at idle and at full revolutions.
constexpr double IdlePitch = 38, FullPitch = 150;
constexpr double IdleLoudness = 0.14, FullLoudness = 0.24;
// The squeal's pitch and vibrato, and the slip below which the tyres hold.
constexpr double SquealPitch = 900, WobblePitch = 7, WobbleDepth = 40;
constexpr double GripSlip = 0.35, SquealLoudness = 0.22;
// The wind: the low-pass's corner from still air up, per cell a second, and
// the air speed of full loudness.
constexpr double WindCorner = 150, WindCornerPerSpeed = 9, LoudestAir = 150;
constexpr double WindLoudness = 0.45;

// The cues: notes in Hz, when each starts (seconds after the cue), how fast
// it fades (seconds to 1/e) and how loud.
struct Note {
    double Pitch, Start, Fade, Loudness;
};
constexpr Note ChimeNotes[] = {{1568.0, 0.0, 0.35, 0.22}, {2093.0, 0.0, 0.25, 0.14}};
constexpr Note LapNotes[] = {{523.25, 0.0, 0.25, 0.2},
                             {659.25, 0.1, 0.25, 0.2},
                             {783.99, 0.2, 0.25, 0.2},
                             {1046.5, 0.3, 0.45, 0.24}};
constexpr double CueTail = 5; // fades to play out after the last note starts
constexpr std::size_t MaxCues = 8;

struct CueNotes {
    const Note* Notes;
    std::size_t Count;
};
CueNotes NotesOf(ULONG kind) {
    if (kind == AudioCueLap) return {LapNotes, std::size(LapNotes)};
    return {ChimeNotes, std::size(ChimeNotes)};
}

// White noise from -1 to 1 (xorshift32).
double NextNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state / 2147483648.0 - 1.0;
}

// A one-pole low-pass's coefficient for a corner frequency.
double Pole(double corner) {
    return 1.0 - std::exp(-2.0 * Pi * corner / Rate);
}

double Advance(double& phase, double pitch) {
    phase += pitch / Rate;
    phase -= std::floor(phase);
    return phase;
}

// The voices as numbers at one point of the frame.
struct Levels {
    double Revs, Engine, Slip, Air;
};
Levels LevelsOf(const AudioVoices& v) {
    return {double(v.Revs) / AudioFull, double(v.EngineLevel) / AudioFull,
            double(v.Slip) / AudioFull, double(v.AirSpeed)};
}

double EngineSample(HostMixer& m, const Levels& l) {
    const double pitch = IdlePitch + (FullPitch - IdlePitch) * l.Revs;
    const double saw = 2.0 * Advance(m.EnginePhase, pitch) - 1.0;
    const double rumble = Advance(m.RumblePhase, pitch / 2) < 0.5 ? 0.5 : -0.5;
    m.EngineFilter += Pole(600 + 1400 * l.Revs) * (saw + rumble - m.EngineFilter);
    return m.EngineFilter * l.Engine * (IdleLoudness + (FullLoudness - IdleLoudness) * l.Revs);
}

double TyreSample(HostMixer& m, const Levels& l) {
    const double grip = std::max(0.0, (l.Slip - GripSlip) / (1.0 - GripSlip));
    const double wobble = std::sin(2 * Pi * Advance(m.WobblePhase, WobblePitch));
    const double squeal =
        std::sin(2 * Pi * Advance(m.SquealPhase, SquealPitch + WobbleDepth * wobble));
    // A band of noise about the squeal: the difference of two low-passes.
    const double noise = NextNoise(m.Noise);
    m.TyreFilter += Pole(2500) * (noise - m.TyreFilter);
    m.TyreFilter2 += Pole(600) * (m.TyreFilter - m.TyreFilter2);
    return grip * SquealLoudness * (0.7 * squeal + 0.9 * (m.TyreFilter - m.TyreFilter2));
}

double WindSample(HostMixer& m, const Levels& l) {
    const double noise = NextNoise(m.Noise);
    const double corner = WindCorner + WindCornerPerSpeed * l.Air;
    m.WindFilter += Pole(corner) * (noise - m.WindFilter);
    m.WindFilter2 += Pole(corner) * (m.WindFilter - m.WindFilter2);
    const double gust = 0.8 + 0.2 * std::sin(2 * Pi * Advance(m.GustPhase, 0.3));
    return m.WindFilter2 * gust * WindLoudness * std::min(1.0, l.Air / LoudestAir);
}

double CueSample(const HostMixer::Cue& cue) {
    const CueNotes notes = NotesOf(cue.Kind);
    const double t = cue.Age / Rate;
    double sum = 0;
    for (std::size_t i = 0; i < notes.Count; i++) {
        const Note& n = notes.Notes[i];
        const double since = t - n.Start;
        if (since < 0) continue;
        const double attack = std::min(1.0, since / 0.002); // no click at the start
        const double tone =
            std::sin(2 * Pi * n.Pitch * since) + 0.25 * std::sin(2 * Pi * 3 * n.Pitch * since);
        sum += n.Loudness * attack * std::exp(-since / n.Fade) * tone;
    }
    return sum;
}

} // namespace

long HostMixer_CueLength(ULONG kind) {
    const CueNotes notes = NotesOf(kind);
    double end = 0;
    for (std::size_t i = 0; i < notes.Count; i++)
        end = std::max(end, notes.Notes[i].Start + CueTail * notes.Notes[i].Fade);
    return static_cast<long>(end * Rate);
}

void HostMixer_Render(HostMixer& m, const AudioVoices& voices, float* out, long count) {
    for (ULONG kind : {AudioCueChime, AudioCueLap})
        if ((voices.Cues & kind) && m.Cues.size() < MaxCues) m.Cues.push_back({kind, 0});
    const Levels from = LevelsOf(m.Last), to = LevelsOf(voices);
    for (long i = 0; i < count; i++) {
        // The voices glide from the last frame's to this one's.
        const double f = double(i + 1) / double(count);
        const Levels l = {
            from.Revs + (to.Revs - from.Revs) * f, from.Engine + (to.Engine - from.Engine) * f,
            from.Slip + (to.Slip - from.Slip) * f, from.Air + (to.Air - from.Air) * f};
        double sample = EngineSample(m, l) + TyreSample(m, l) + WindSample(m, l);
        for (HostMixer::Cue& cue : m.Cues) {
            sample += CueSample(cue);
            cue.Age++;
        }
        out[i] += static_cast<float>(sample);
    }
    std::erase_if(m.Cues,
                  [](const HostMixer::Cue& c) { return c.Age >= HostMixer_CueLength(c.Kind); });
    m.Last = voices;
    m.Last.Cues = 0;
}
