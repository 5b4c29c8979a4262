// Sound: the game's cues, called from the game logic, start in the mix at the
// frame they were called in, each with its own notes; the whole path from
// Sound_Chime and Sound_Lap through audio.device to the --audio file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/sound.h"
#include "platform/sound_mix.h"
#include "render/frame_time.h"
#include "sound/sound.h"
#include "unit/track_fixture.h"

namespace {

constexpr long SamplesPerFrame = HostSound_SampleRate / 50;

// The amplitude (0..1 of full scale) of one frequency in a block of 16-bit
// samples (Goertzel).
double Tone(const std::int16_t* s, long n, double hz) {
    const double k = 2 * std::cos(2 * 3.14159265358979323846 * hz / HostSound_SampleRate);
    double s1 = 0, s2 = 0;
    for (long i = 0; i < n; i++) {
        const double s0 = s[i] / 32768.0 + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / double(n);
}

// The samples of the 16-bit WAV file --audio wrote, after its 44-byte header.
std::vector<std::int16_t> Samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<std::int16_t> s;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        s.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    return s;
}

TEST(Sound, ACueStartsInTheMixAtTheFrameItWasCalledIn) {
    struct Case {
        const char* What;
        void (*Call)();
        double Pitch; // a note of this cue, sounding from its start
        double Other; // a note of the other cue only
    };
    const Case cases[] = {{"Sound_Chime", Sound_Chime, 1568.0, 523.25},
                          {"Sound_Lap", Sound_Lap, 523.25, 2093.0}};
    constexpr long CallFrame = 12, Frames = 40;
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string wav = (folder.Path() / "cue.wav").string();
        Options() = HostOptions{};
        Options().Headless = true;
        Options().Audio = wav;
        ASSERT_TRUE(HostSound_Start());
        ASSERT_EQ(Sound_Setup(), 1);
        DeltaTime = 20;
        for (long frame = 0; frame < Frames; frame++) {
            if (frame == CallFrame) c.Call();
            UpdateSound(SoundStill); // no car and no flight: the cue alone
        }
        Sound_Cleanup();
        ASSERT_TRUE(HostSound_Stop());
        Options() = HostOptions{};
        const std::vector<std::int16_t> s = Samples(wav);
        ASSERT_EQ(s.size(), std::size_t(Frames * SamplesPerFrame)) << c.What;
        for (long frame = 0; frame < Frames; frame++) {
            const double tone = Tone(s.data() + frame * SamplesPerFrame, SamplesPerFrame, c.Pitch);
            if (frame < CallFrame) {
                EXPECT_LT(tone, 1e-4)
                    << c.What << ": heard at frame " << frame << " before the call";
            } else if (frame < CallFrame + 5) {
                EXPECT_GT(tone, 0.05) << c.What << ": not heard at frame " << frame;
            }
            EXPECT_LT(Tone(s.data() + frame * SamplesPerFrame, SamplesPerFrame, c.Other), 0.01)
                << c.What << ": the other cue's note at frame " << frame;
        }
    }
}

// Several cues at once all sound, and the mixer lets each go when it ends.
TEST(Sound, CuesOverlapAndEnd) {
    HostMixer mixer;
    AudioVoices voices{};
    voices.Cues = AudioCueChime | AudioCueLap;
    const long length =
        std::max(HostMixer_CueLength(AudioCueChime), HostMixer_CueLength(AudioCueLap));
    std::vector<float> out(std::size_t(SamplesPerFrame), 0.0f);
    HostMixer_Render(mixer, voices, out.data(), SamplesPerFrame);
    EXPECT_EQ(mixer.Cues.size(), 2u);
    voices.Cues = 0;
    for (long played = SamplesPerFrame; played < length + SamplesPerFrame;
         played += SamplesPerFrame) {
        std::fill(out.begin(), out.end(), 0.0f);
        HostMixer_Render(mixer, voices, out.data(), SamplesPerFrame);
    }
    EXPECT_TRUE(mixer.Cues.empty()) << mixer.Cues.size() << " cues still playing";
    float loudest = 0;
    for (float v : out)
        loudest = std::max(loudest, std::abs(v));
    EXPECT_EQ(loudest, 0.0f) << "silence after the cues with no engine";
}

} // namespace
