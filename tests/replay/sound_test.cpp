// Sound: the real program's mix, written by --audio from headless runs on the
// demo tracks, measured: the engine note rises in pitch as the car speeds up,
// --mute is silence, the mix is the same on every run, sound changes no
// picture, headless runs print nothing more for it, and --video carries it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "replay/demo_tracks.h"

namespace {

namespace fs = std::filesystem;

constexpr long Rate = 48000;
constexpr long SamplesPerFrame = Rate / 50;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The samples of a 16-bit mono WAV file at 48000 a second, as --audio writes
// it; empty (with a failure) when the header is not that.
std::vector<std::int16_t> ReadWav(const fs::path& path) {
    const std::string bytes = ReadText(path);
    auto le = [&](std::size_t at, int size) {
        std::uint32_t v = 0;
        for (int i = size - 1; i >= 0; i--)
            v = v << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
        return v;
    };
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0 ||
        le(20, 2) != 1 || le(22, 2) != 1 || le(24, 4) != Rate || le(34, 2) != 16 ||
        le(40, 4) != bytes.size() - 44 || le(4, 4) != bytes.size() - 8) {
        ADD_FAILURE() << path << " is not a 16-bit mono WAV at 48 kHz with its sizes right";
        return {};
    }
    std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < samples.size(); i++)
        samples[i] = static_cast<std::int16_t>(le(44 + 2 * i, 2));
    return samples;
}

// Upward zero crossings in the frames first .. first + count - 1: twice a
// tenth of a second holds the engine note's pitch in Hz / 5.
long Crossings(const std::vector<std::int16_t>& s, long first, long count) {
    long n = 0;
    const std::size_t end = std::min(s.size(), std::size_t((first + count) * SamplesPerFrame));
    for (std::size_t i = std::size_t(first * SamplesPerFrame) + 1; i < end; i++)
        n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

class Sound : public DemoTracks {
  protected:
    // Runs the program headless in the fixture's folder; its exit status.
    // Standard output and error are kept in output and errors.
    int Run(const std::string& arguments) {
        const std::string command = "cd '" + folder.Path().string() + "' && '" + HAMSCAPE_EXE +
                                    "' --headless " + arguments + " > out.log 2> err.log";
        const int status = std::system(command.c_str());
        output = ReadText(folder.Path() / "out.log");
        errors = ReadText(folder.Path() / "err.log");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::int16_t> Wav(const char* name) { return ReadWav(folder.Path() / name); }
    void Script(const char* name, const char* text) { std::ofstream(folder.Path() / name) << text; }

    std::string output, errors;
};

// Standing for a second, then cursor up: the car drives off at its one speed.
constexpr const char* SpeedUp = "50 key down 0x4C\n";

TEST_F(Sound, TheEngineNoteRisesInPitchAsTheCarSpeedsUp) {
    Script("speed.txt", SpeedUp);
    ASSERT_EQ(Run("--track Valley.trk --input speed.txt --frames 150 --audio run.wav"), 0)
        << errors;
    const std::vector<std::int16_t> s = Wav("run.wav");
    ASSERT_EQ(s.size(), std::size_t(150 * SamplesPerFrame)) << "960 samples a frame";
    // Crossings per tenth of a second (5 frames): idle, the glide, full speed.
    const long idle = Crossings(s, 20, 25);
    const long full = Crossings(s, 100, 50);
    EXPECT_GE(idle, 15) << "the idling engine is heard";
    EXPECT_GE(full, 3 * idle) << "idle " << idle / 5 << ", full speed " << full / 10
                              << " crossings a tenth of a second";
    long last = Crossings(s, 45, 5);
    for (long frame = 50; frame < 80; frame += 5) {
        const long now = Crossings(s, frame, 5);
        EXPECT_GE(now + 1, last) << "the pitch falls at frame " << frame;
        last = now;
    }
    EXPECT_GT(last, Crossings(s, 45, 5) * 2) << "no glide up";
}

TEST_F(Sound, MuteIsSilenceOfTheSameLength) {
    Script("speed.txt", SpeedUp);
    ASSERT_EQ(Run("--track Valley.trk --input speed.txt --frames 100 --mute --audio muted.wav"), 0)
        << errors;
    const std::vector<std::int16_t> s = Wav("muted.wav");
    ASSERT_EQ(s.size(), std::size_t(100 * SamplesPerFrame));
    long loud = 0;
    for (std::int16_t v : s)
        loud += v != 0;
    EXPECT_EQ(loud, 0) << "samples not silent";
    // --volume 0 is silence too.
    ASSERT_EQ(Run("--track Valley.trk --input speed.txt --frames 100 --volume 0 --audio v0.wav"),
              0);
    EXPECT_EQ(Wav("v0.wav"), s);
}

// A drive with a turn and a flight: every voice plays. The mix is the same on
// every run, and the pictures are the same with and without it.
constexpr const char* Tour = "2 key down 0x4C\n"
                             "40 key down 0x4F\n"
                             "70 key up 0x4F\n"
                             "90 key up 0x4C\n"
                             "95 key down 0x59\n"
                             "96 key up 0x59\n"
                             "97 key down 0x4C\n"
                             "140 key up 0x4C\n";

std::map<std::string, std::string> Frames(const fs::path& folder) {
    std::map<std::string, std::string> frames;
    for (const auto& entry : fs::directory_iterator(folder))
        frames[entry.path().filename().string()] = ReadText(entry.path());
    return frames;
}

TEST_F(Sound, ReplaysAndPicturesAreTheSameWithAndWithoutSound) {
    Script("tour.txt", Tour);
    ASSERT_EQ(Run("--track Valley.trk --input tour.txt --frames 150 --record tour.replay"), 0)
        << errors;
    const std::string plain = output;
    struct Case {
        const char* Name;
        const char* Options;
    };
    const Case cases[] = {{"none", ""},
                          {"sound", "--audio a.wav"},
                          {"again", "--audio b.wav"},
                          {"muted", "--mute --audio m.wav"}};
    std::map<std::string, std::string> first;
    for (const Case& c : cases) {
        fs::create_directories(folder.Path() / c.Name);
        ASSERT_EQ(Run(std::string("--play tour.replay --shot-every 1 --shot-dir ") + c.Name + " " +
                      c.Options),
                  0)
            << c.Name << ": " << errors;
        EXPECT_EQ(errors, "") << c.Name << ": a headless run says nothing of its sound";
        EXPECT_EQ(output, plain) << c.Name;
        const auto frames = Frames(folder.Path() / c.Name);
        EXPECT_EQ(frames.size(), 150u) << c.Name;
        if (first.empty())
            first = frames;
        else
            EXPECT_TRUE(frames == first) << c.Name << ": the pictures differ";
    }
    // The same live run gives the same frames as well, with sound or not.
    fs::create_directories(folder.Path() / "live");
    ASSERT_EQ(Run("--track Valley.trk --input tour.txt --frames 150 --audio live.wav "
                  "--shot-every 1 --shot-dir live"),
              0);
    EXPECT_TRUE(Frames(folder.Path() / "live") == first) << "a live run with sound differs";
    const std::vector<std::int16_t> a = Wav("a.wav");
    EXPECT_EQ(a.size(), std::size_t(150 * SamplesPerFrame));
    EXPECT_EQ(Wav("b.wav"), a) << "the mix differs between two plays";
    EXPECT_EQ(Wav("live.wav"), a) << "the mix of the play differs from the run's";
}

// The tyres and the wind raise the rate of zero crossings far above the
// engine note's (150 Hz at full speed), and only while their motion lasts.
TEST_F(Sound, TheTyresAndTheWindFollowTheirMotion) {
    Script("tour.txt", Tour);
    ASSERT_EQ(Run("--track Valley.trk --input tour.txt --frames 170 --audio tour.wav"), 0)
        << errors;
    const std::vector<std::int16_t> s = Wav("tour.wav");
    struct Case {
        const char* What;
        long First, Count; // frames
        long Least, Most;  // crossings a tenth of a second
    };
    const Case cases[] = {
        {"driving straight: the engine note alone", 25, 15, 12, 20},
        {"turning at speed: the tyres", 45, 25, 40, 1000},
        {"straight again: the tyres stop", 75, 15, 12, 20},
        {"flying forward: the wind", 105, 35, 35, 1000},
        {"hovering: the wind dies, the parked car idles", 150, 20, 0, 8},
    };
    for (const Case& c : cases) {
        const long perTenth = Crossings(s, c.First, c.Count) * 5 / c.Count;
        EXPECT_GE(perTenth, c.Least) << c.What;
        EXPECT_LE(perTenth, c.Most) << c.What;
    }
}

// ffprobe's codec, rate and channels of a file's sound.
std::string ProbeSound(const fs::path& video) {
    const fs::path out = video.string() + ".probe";
    const std::string command = "ffprobe -v error -select_streams a:0 "
                                "-show_entries stream=codec_name,sample_rate,channels "
                                "-of csv=p=0 '" +
                                video.string() + "' > '" + out.string() + "' 2>&1";
    std::system(command.c_str());
    std::string text = ReadText(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The loudness of a file's sound in dB, as FFmpeg's volume detector reads it
// from the decoded stream; -91 for digital silence.
double MeanVolume(const fs::path& video) {
    const fs::path out = video.string() + ".volume";
    const std::string command = "ffmpeg -v info -nostats -i '" + video.string() +
                                "' -map 0:a:0 -af volumedetect -f null - > '" + out.string() +
                                "' 2>&1";
    std::system(command.c_str());
    const std::string text = ReadText(out);
    const std::size_t at = text.find("mean_volume: ");
    return at == std::string::npos ? 0.0 : std::atof(text.c_str() + at + 13);
}

TEST_F(Sound, VideosCarryTheSound) {
#if HAMSCAPE_HEADLESS_ONLY
    GTEST_SKIP() << "this build writes no video files";
#endif
    if (std::system("command -v ffprobe > /dev/null && command -v ffmpeg > /dev/null") != 0)
        GTEST_SKIP() << "no ffprobe (ffmpeg)";
    Script("speed.txt", SpeedUp);
    struct Case {
        const char* File;
        const char* Probed;
    };
    for (const Case& c : {Case{"run.mp4", "aac,48000,1"}, Case{"run.webm", "opus,48000,1"}}) {
        ASSERT_EQ(
            Run(std::string("--track Valley.trk --input speed.txt --frames 100 --video ") + c.File),
            0)
            << errors;
        EXPECT_EQ(ProbeSound(folder.Path() / c.File), c.Probed) << c.File;
        const double volume = MeanVolume(folder.Path() / c.File);
        EXPECT_GT(volume, -40.0) << c.File << ": the sound is missing or silent";
        EXPECT_LT(volume, -5.0) << c.File << ": the sound is too loud";
    }
}

} // namespace
