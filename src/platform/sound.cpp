// sound — the mix's way out (see sound.h): the sound device, the WAV file of
// --audio and the video's sound.
#include "platform/sound.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/options.h"
#include "platform/replay.h"
#include "platform/sound_device.h"
#include "platform/sound_mix.h"
#include "platform/video_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long FramesPerSecond = 50; // the engine's PAL rate, as the video keeps it
constexpr long SamplesPerFrame = HostSound_SampleRate / FramesPerSecond;
// A live run's device queue: what it starts with, and the most it holds
// before a frame's samples are dropped (a fifth of a second).
constexpr long QueueLead = HostSound_SampleRate / 25;
constexpr long QueueMost = HostSound_SampleRate / 5;
// The longest a live frame mixes (a quarter of a second, as the engine's
// longest frame time).
constexpr long MostSamples = HostSound_SampleRate / 4;

struct Output {
    HostMixer Mixer;
    bool Device = false; // a sound device plays the mix
    bool Muted = false;
    bool Live = false; // mixes the time that passed, not a fixed frame time
    Clock::time_point LastFrame;
    double CarriedSamples = 0;
    std::FILE* Wav = nullptr;
    unsigned long WavSamples = 0;
    bool WavFailed = false;
    std::vector<float> Mix;
    std::vector<std::int16_t> Pcm;
};
Output out;

void PutLE(std::vector<unsigned char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; i++)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The RIFF header of a 16-bit mono PCM file of the given number of samples.
std::vector<unsigned char> WavHeader(unsigned long samples) {
    const std::uint32_t data = static_cast<std::uint32_t>(samples * 2);
    std::vector<unsigned char> h;
    for (char c : {'R', 'I', 'F', 'F'})
        h.push_back(static_cast<unsigned char>(c));
    PutLE(h, 36 + data, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '})
        h.push_back(static_cast<unsigned char>(c));
    PutLE(h, 16, 4);                       // the format chunk's size
    PutLE(h, 1, 2);                        // PCM
    PutLE(h, 1, 2);                        // one channel
    PutLE(h, HostSound_SampleRate, 4);     // samples a second
    PutLE(h, HostSound_SampleRate * 2, 4); // bytes a second
    PutLE(h, 2, 2);                        // bytes a sample
    PutLE(h, 16, 2);                       // bits a sample
    for (char c : {'d', 'a', 't', 'a'})
        h.push_back(static_cast<unsigned char>(c));
    PutLE(h, data, 4);
    return h;
}

void WavFail(const char* why) {
    if (!out.WavFailed)
        std::fprintf(stderr, "hamscape: --audio %s: %s\n", Options().Audio.c_str(), why);
    out.WavFailed = true;
}

void WriteWav(const std::int16_t* pcm, long count) {
    if (!out.Wav || out.WavFailed) return;
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(count) * 2);
    for (long i = 0; i < count; i++)
        PutLE(bytes, static_cast<std::uint16_t>(pcm[i]), 2);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.Wav) != bytes.size())
        return WavFail("cannot write the sound");
    out.WavSamples += static_cast<unsigned long>(count);
}

// The samples this frame mixes: a fixed frame time on recorded or virtual
// time; the time since the last frame in a live run, its fraction carried.
long FrameSamples() {
    if (!out.Live) return SamplesPerFrame;
    const Clock::time_point now = Clock::now();
    const bool first = out.LastFrame == Clock::time_point{};
    const double seconds =
        first ? 1.0 / FramesPerSecond : std::chrono::duration<double>(now - out.LastFrame).count();
    out.LastFrame = now;
    const double samples = seconds * HostSound_SampleRate + out.CarriedSamples;
    const long whole = std::min(MostSamples, static_cast<long>(samples));
    out.CarriedSamples = whole == MostSamples ? 0 : samples - double(whole);
    return whole;
}

void Queue(const std::int16_t* pcm, long count) {
    if (out.Device) HostSoundDevice_Queue(pcm, count, QueueMost);
}

} // namespace

bool HostSound_Start() {
    out = Output{};
    out.Muted = Options().Mute;
    // A replay played in the window into a file mixes as a headless one
    // does, so that its file is the same; else a window mixes real time.
    const bool toFile = !Options().Audio.empty() || !Options().Video.empty();
    out.Live = !Options().Headless && !(HostReplay_Playing() && toFile);
    const std::string& path = Options().Audio;
    if (path.empty()) return true;
    out.Wav = std::fopen(path.c_str(), "wb");
    const std::vector<unsigned char> header = WavHeader(0);
    if (!out.Wav || std::fwrite(header.data(), 1, header.size(), out.Wav) != header.size()) {
        std::fprintf(stderr, "hamscape: --audio %s: cannot write that file\n", path.c_str());
        if (out.Wav) std::fclose(out.Wav);
        out.Wav = nullptr;
        return false;
    }
    return true;
}

bool HostSound_Stop() {
    HostSound_Close();
    if (!out.Wav) return true;
    // The sizes in the header, now that they are known.
    const std::vector<unsigned char> header = WavHeader(out.WavSamples);
    if (!out.WavFailed && (std::fseek(out.Wav, 0, SEEK_SET) != 0 ||
                           std::fwrite(header.data(), 1, header.size(), out.Wav) != header.size()))
        WavFail("cannot write the sound");
    if (std::fclose(out.Wav) != 0) WavFail("cannot write the sound");
    out.Wav = nullptr;
    return !out.WavFailed;
}

bool HostSound_Open() {
    out.Mixer = HostMixer{};
    if (Options().Headless || out.Device) return out.Device;
    // A short lead of silence, so that a late frame does not run the queue dry.
    std::string why;
    out.Device = HostSoundDevice_Open(HostSound_SampleRate, QueueLead, why);
    if (!out.Device)
        std::fprintf(stderr, "hamscape: no sound device (%s); running silent\n", why.c_str());
    return out.Device;
}

void HostSound_Close() {
    if (out.Device) HostSoundDevice_Close();
    out.Device = false;
}

void HostSound_Frame(const AudioVoices& voices) {
    // Nobody listens: a headless run without --audio or --video mixes nothing.
    if (!out.Device && !out.Wav && !HostVideoFile_Recording()) return;
    const long count = FrameSamples();
    out.Mix.assign(static_cast<std::size_t>(count), 0.0f);
    HostMixer_Render(out.Mixer, voices, out.Mix.data(), count);
    const float gain = out.Muted ? 0.0f : static_cast<float>(Options().Volume) / 100.0f;
    out.Pcm.resize(out.Mix.size());
    for (std::size_t i = 0; i < out.Mix.size(); i++) {
        out.Mix[i] = std::clamp(out.Mix[i] * gain, -1.0f, 1.0f);
        out.Pcm[i] = static_cast<std::int16_t>(out.Mix[i] * 32767.0f);
    }
    WriteWav(out.Pcm.data(), count);
    HostVideoFile_Sound(out.Mix.data(), count);
    Queue(out.Pcm.data(), count);
}

bool HostSound_ToggleMute() {
    out.Muted = !out.Muted;
    return out.Muted;
}
