// Replays: the real program records a headless run and plays it back frame
// for frame; damaged, newer and other tracks' replays are refused with one
// line and status 1; and the recorded regression suite in tests/replay/suite
// still shows the pictures it was recorded with.
//
// Re-recording the suite (only after looking at the frames it writes):
//   scripts/record-replays.sh [BUILD_DIR]
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/replay_file.h"
#include "replay/demo_tracks.h"
#include "replay/png_pixels.h"
#include "unit/track_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the hamscape program as a child process and judges it from what it leaves behind: its exit
// status, its standard error and the screenshots in a folder. Run starts it and refills errors;
// Play builds on Run and turns the frames shown into a map from frame number to hash, which the
// tests compare with the map of the live run or with the numbers stored in the suite. Text written
// by one run, such as a replay or a script, is input to the next, so the order of the calls within
// a test matters.
const fs::path SuiteDir = fs::path(HAMSCAPE_TEST_DIR) / "replay" / "suite";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// 64-bit FNV-1a, wrapping modulo 2^64. Checked relies on it giving the same sum as the program
// writes on a replay's end line, so it cannot be swapped for another hash here alone.
std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    // Taken as unsigned char: a signed byte above 127 would be sign-extended and flip the upper
    // bits of the hash.
    for (unsigned char b : bytes)
        hash = (hash ^ b) * 0x100000001b3u;
    return hash;
}

// The screenshots of a folder: frame number → hash of the file.
std::map<unsigned long, std::uint64_t> FrameHashes(const fs::path& folder) {
    // Ordered by frame number, so begin() is the first frame shown and rbegin() the last.
    std::map<unsigned long, std::uint64_t> hashes;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("frame-", 0) != 0) continue;
        // "frame-000025.png" gives 25: stoul takes the zeros as decimal and stops at the dot. The
        // whole file is hashed, not its pixels, so a change in PNG compression alters the hash
        // even when the picture is the same.
        hashes[std::stoul(name.substr(6))] = Fnv1a(ReadText(entry.path()));
    }
    return hashes;
}

// A replay's text before its check line, with the check line that matches.
std::string Checked(const std::string& body) {
    char line[32];
    // The sum covers the body with its last newline and is padded to 16 digits; 4 + 16 + newline +
    // terminator make 22 of the 32 bytes.
    std::snprintf(line, sizeof line, "end %016llx\n", static_cast<unsigned long long>(Fnv1a(body)));
    return body + line;
}

class Replays : public DemoTracks {
  protected:
    // Runs the program headless in the fixture's folder; its exit status.
    // What it printed on stderr is kept in errors.
    int Run(const std::string& arguments, const std::string& wrapper = "") {
        const std::string command = "cd '" + folder.Path().string() + "' && " + wrapper + "'" +
                                    HAMSCAPE_EXE + "' --headless " + arguments +
                                    " > out.log 2> err.log";
        const int status = std::system(command.c_str());
        errors = ReadText(folder.Path() / "err.log");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Plays replay with a screenshot every `every` frames into a new folder.
    std::map<unsigned long, std::uint64_t> Play(const fs::path& replay, int every,
                                                const std::string& shots) {
        fs::create_directories(folder.Path() / shots);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed
        // playback the frames found so far are still returned, and callers check their number.
        // Shots must be a name not used before, or older frames would be counted too.
        EXPECT_EQ(Run("--play '" + replay.string() + "' --shot-every " + std::to_string(every) +
                      " --shot-dir " + shots),
                  0)
            << errors;
        return FrameHashes(folder.Path() / shots);
    }

    // Holds the last run's text only. Streaming it after an assertion on Run is fine, since the
    // message is built after the run has returned.
    std::string errors;
};

// Key 0x45 in frame 80 ends the run, which is where the counts expected below come from: 80 frames
// in all, or 8 at every tenth.
constexpr const char* Drive = "2 key down 0x4C\n"
                              "40 key down 0x4E\n"
                              "55 key up 0x4E\n"
                              "60 move 30 -10\n"
                              "70 key up 0x4C\n"
                              "72 inactive\n"
                              "72 active\n"
                              "80 key down 0x45\n";

TEST_F(Replays, PlaybackShowsEveryRecordedFrame) {
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the program opens it.
    std::ofstream(folder.Path() / "drive.txt") << Drive;
    fs::create_directories(folder.Path() / "live");
    ASSERT_EQ(Run("--track Valley.trk --input drive.txt --record drive.replay "
                  "--shot-every 1 --shot-dir live"),
              0)
        << errors;
    const auto live = FrameHashes(folder.Path() / "live");
    ASSERT_GE(live.size(), 80u);
    // Without movement a playback stuck on one picture would match as well.
    EXPECT_NE(live.begin()->second, live.rbegin()->second) << "the run does not move";

    const auto played = Play(folder.Path() / "drive.replay", 1, "played");
    // With equal sizes, finding each live frame below proves that the two sets are the same; at()
    // throws if one is missing.
    ASSERT_EQ(played.size(), live.size());
    for (const auto& [frame, hash] : live)
        EXPECT_EQ(played.at(frame), hash) << "frame " << frame << " differs";
}

// A replay keeps the mode it was recorded in: played back with the options
// of the other mode, it shows the recorded pictures at the recorded size.
TEST_F(Replays, PlaybackKeepsTheRecordedMode) {
    std::ofstream(folder.Path() / "drive.txt") << Drive;
    struct Case {
        const char* Record;
        const char* Play;
        const char* FirstLine;
    };
    const Case cases[] = {
        {"--enhanced --render 320x200 --threads 2", "--render 640x480", "hamscape replay 3"},
        {"", "--enhanced --render 640x480", "hamscape replay 1"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder.Path() / "live");
        fs::remove_all(folder.Path() / "played");
        fs::create_directories(folder.Path() / "live");
        ASSERT_EQ(Run(std::string("--track Valley.trk --input drive.txt --record mode.replay "
                                  "--shot-every 10 --shot-dir live ") +
                      c.Record),
                  0)
            << errors;
        const std::string text = ReadText(folder.Path() / "mode.replay");
        EXPECT_EQ(text.substr(0, text.find('\n')), c.FirstLine) << c.Record;
        const auto live = FrameHashes(folder.Path() / "live");
        ASSERT_GE(live.size(), 8u) << c.Record;
        fs::create_directories(folder.Path() / "played");
        ASSERT_EQ(
            Run(std::string("--play mode.replay --shot-every 10 --shot-dir played ") + c.Play), 0)
            << errors;
        EXPECT_EQ(FrameHashes(folder.Path() / "played"), live) << c.Record;
    }
}

TEST_F(Replays, RefusesDamagedNewerAndOtherTracksReplays) {
    std::ofstream(folder.Path() / "drive.txt") << Drive;
    ASSERT_EQ(Run("--track Valley.trk --input drive.txt --record good.replay"), 0) << errors;
    const std::string good = ReadText(folder.Path() / "good.replay");
    const std::size_t firstStep = good.find("\nc ");
    ASSERT_NE(firstStep, std::string::npos);
    std::string altered = good;
    altered[firstStep + 3] = altered[firstStep + 3] == '9' ? '8' : '9';
    std::string newer = good;
    newer.replace(0, good.find('\n'), "hamscape replay " + std::to_string(ReplayFormat + 1));
    // The enhanced renderer's line belongs to version 3 only, and holds a size
    // --render would take; version 2 came from the earlier enhanced renderer.
    const std::size_t steps = good.find("\nsteps\n") + 1;
    const auto withLine = [&](const char* version, const char* line) {
        std::string text = good;
        text.insert(steps, line);
        text.replace(0, text.find('\n'), version);
        return Checked(text.substr(0, text.rfind("end ")));
    };

    // good with its first `from` made `to`, checked again.
    const auto reformed = [&](const char* from, const char* to) {
        std::string text = good.substr(0, good.rfind("end "));
        text.replace(text.find(from), std::strlen(from), to);
        return Checked(text);
    };

    struct Case {
        const char* Name;
        std::string Text;
        const char* Says;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"empty", "", "truncated"},
        {"altered", altered, "damaged"},
        {"newer", newer, "newer hamscape"},
        {"not a replay", "hello\nend 0000000000000000\n", "not a hamscape replay"},
        {"enhanced in version 1", withLine("hamscape replay 1", "enhanced 640x512\n"),
         "not a line of a replay's head"},
        {"enhanced too small", withLine("hamscape replay 3", "enhanced 32x512\n"),
         "not a line of a replay's head"},
        {"enhanced in hexadecimal", withLine("hamscape replay 3", "enhanced 0x100x512\n"),
         "not a line of a replay's head"},
        // The forms the format excludes, each with a check line that matches.
        {"version 01", reformed("hamscape replay 1\n", "hamscape replay 01\n"),
         "line 1: not in the form a replay is written in"},
        {"a trailing space", reformed("track Valley.trk\n", "track Valley.trk \n"),
         "line 3: a space out of place (words are one space apart)"},
        {"a trailing space on a step", reformed("\nf\n", "\nf \n"),
         "a space out of place (words are one space apart)"},
        {"double spaces", reformed("track-hash ", "track-hash  "),
         "line 4: a space out of place (words are one space apart)"},
        {"a repeated head line",
         reformed("track Valley.trk\n", "track Valley.trk\ntrack Valley.trk\n"),
         "line 4: not a line of a replay's head"},
        {"a leading zero in a step", reformed("\nc ", "\nc 0"),
         "not in the form a replay is written in"},
        {"version 3 without its enhanced or ghost line",
         reformed("hamscape replay 1\n", "hamscape replay 3\n"),
         "line 1: not in the form a replay is written in"},
        {"enhanced 0320x256", withLine("hamscape replay 3", "enhanced 0320x256\n"),
         "line 5: not in the form a replay is written in"},
        {"earlier enhanced renderer", withLine("hamscape replay 2", "enhanced 640x512\n"),
         "recorded with an earlier enhanced renderer; record it again"},
    };
    for (const Case& c : cases) {
        std::ofstream(folder.Path() / "bad.replay", std::ios::binary) << c.Text;
        EXPECT_EQ(Run("--play bad.replay"), 1) << c.Name;
        EXPECT_NE(errors.find(c.Says), std::string::npos) << c.Name << ": " << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.Name << ": " << errors;
    }

    // The same name, other files: the track was rebuilt or is another one.
    std::ofstream(folder.Path() / "RData" / "Valley.alt", std::ios::binary | std::ios::app) << 'x';
    EXPECT_EQ(Run("--play good.replay"), 1);
    EXPECT_NE(errors.find("another track"), std::string::npos) << errors;
}

// A replay that goes out of step, and a FIFO given as a replay or an event
// script, end the run at once with one line and status 1.
TEST_F(Replays, OutOfStepAndFifosEndTheRunAtOnce) {
    std::ofstream(folder.Path() / "drive.txt") << Drive;
    ASSERT_EQ(Run("--track Valley.trk --input drive.txt --record good.replay"), 0) << errors;
    std::string body = ReadText(folder.Path() / "good.replay");
    body = body.substr(0, body.rfind("end "));
    std::string noClock;
    std::istringstream lines(body);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("c ", 0) != 0) noClock += line + "\n";
    std::ofstream(folder.Path() / "noclock.replay", std::ios::binary) << Checked(noClock);
    ASSERT_EQ(std::system(("mkfifo '" + (folder.Path() / "fifo").string() + "'").c_str()), 0);

    struct Case {
        const char* Arguments;
        const char* Line;
    };
    const Case cases[] = {
        {"--play noclock.replay",
         "hamscape: --play noclock.replay: the run went out of step at frame 0\n"},
        {"--play fifo", "hamscape: --play fifo: not a regular file\n"},
        {"--track Valley.trk --input fifo", "hamscape: --input fifo: not a regular file\n"},
        {"--play /dev/zero", "hamscape: --play /dev/zero: not a regular file\n"},
    };
    for (const Case& c : cases) {
        // A run that hangs is cut short after a minute: status 124.
        EXPECT_EQ(Run(c.Arguments, "timeout 60 "), 1) << c.Arguments;
        EXPECT_EQ(errors, c.Line) << c.Arguments;
    }
}

// --quiet hides the engine's confirmations ("Defined NAME", one a sprite or
// object) and nothing else: a fault in the object text still shows.
TEST_F(Replays, QuietHidesOnlyTheConfirmations) {
    // A word the object text does not know, before its last "End".
    const fs::path objects = folder.Path() / "RData" / "Valley.obs";
    std::string text = ReadText(objects);
    ASSERT_EQ(text.substr(text.size() - 8), "End\nEnd\n");
    text.insert(text.size() - 4, "Bogus\n");
    std::ofstream(objects, std::ios::binary) << text;
    ASSERT_EQ(Run("--track Valley.trk --frames 2"), 0) << errors;
    const std::string told = ReadText(folder.Path() / "out.log");
    EXPECT_NE(told.find("Defined OakT0001\n"), std::string::npos) << told.substr(0, 200);
    EXPECT_NE(told.find("Unknown DefType: Bogus\n"), std::string::npos);
    ASSERT_EQ(Run("--track Valley.trk --frames 2 --quiet"), 0) << errors;
    EXPECT_EQ(ReadText(folder.Path() / "out.log"), "Unknown DefType: Bogus\n");
    EXPECT_EQ(errors, "");
}

// Screenshots stay 320 x 256 unless --shot-scale asks for more: then each
// pixel of the same picture is a block of sharp pixels. At scale 1 the file
// is the one the replay hashes were taken of.
TEST_F(Replays, ShotScaleMakesSharpBiggerScreenshots) {
    struct Case {
        const char* Options;
        int Scale;
    };
    std::map<int, std::vector<std::uint8_t>> pictures;
    std::map<std::string, std::uint64_t> hashes;
    for (const Case& c : {Case{"", 1}, Case{"--shot-scale 1", 1}, Case{"--shot-scale 3", 3}}) {
        fs::remove_all(folder.Path() / "shots");
        fs::create_directories(folder.Path() / "shots");
        ASSERT_EQ(
            Run(std::string("--track Valley.trk --frames 2 --shot-every 2 --shot-dir shots ") +
                c.Options),
            0)
            << errors;
        const fs::path shot = folder.Path() / "shots" / "frame-000002.png";
        int width = 0, height = 0;
        pictures[c.Scale] = ReadPNG(shot, width, height);
        EXPECT_EQ(width, 320 * c.Scale) << c.Options;
        EXPECT_EQ(height, 256 * c.Scale) << c.Options;
        hashes[c.Options] = Fnv1a(ReadText(shot));
    }
    EXPECT_EQ(hashes[""], hashes["--shot-scale 1"]);
    const std::vector<std::uint8_t>& small = pictures[1];
    const std::vector<std::uint8_t>& large = pictures[3];
    ASSERT_EQ(large.size(), small.size() * 9);
    int unlike = 0;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 960; x++)
            for (int k = 0; k < 3; k++)
                unlike += large[(std::size_t(y) * 960 + x) * 3 + k] !=
                          small[(std::size_t(y / 3) * 320 + x / 3) * 3 + k];
    EXPECT_EQ(unlike, 0) << "the scaled screenshot is not the picture in blocks of 3 x 3";
}

// The largest resident size of a run of the program in folder, in KiB.
long PeakKiB(const fs::path& folder, const std::string& arguments) {
    const std::string command = "cd '" + folder.string() + "' && '" + HAMSCAPE_EXE +
                                "' --headless " + arguments + " > /dev/null 2>&1";
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// Playing a replay of a few KiB takes about the memory of the run itself,
// not a buffer of the largest replay there may be.
TEST_F(Replays, PlaybackMemoryFollowsTheFile) {
    std::ofstream(folder.Path() / "drive.txt") << Drive;
    ASSERT_EQ(Run("--track Valley.trk --input drive.txt --record drive.replay"), 0) << errors;
    const long live = PeakKiB(folder.Path(), "--track Valley.trk --input drive.txt");
    const long played = PeakKiB(folder.Path(), "--play drive.replay");
    ASSERT_GT(live, 0);
    ASSERT_GT(played, 0);
    EXPECT_LT(played, live + 32 * 1024) << "live " << live << " KiB, played " << played << " KiB";
}

// A tiny filesystem mounted at path for the scope (root only), filled up.
class FullDisk {
  public:
    explicit FullDisk(const fs::path& path) : path(path) {
        fs::create_directories(path);
        mounted =
            std::system(("mount -t tmpfs -o size=64k tmpfs '" + path.string() + "' 2> /dev/null")
                            .c_str()) == 0;
        if (mounted)
            std::system(
                ("dd if=/dev/zero of='" + (path / "filler").string() + "' bs=4k 2> /dev/null")
                    .c_str());
    }
    ~FullDisk() {
        if (mounted) std::system(("umount '" + path.string() + "'").c_str());
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool Mounted() const { return mounted; }

  private:
    fs::path path;
    bool mounted = false;
};

// A full disk leaves neither a replay without its check line nor a video
// that cannot be read: nothing at the name, and one line naming the folder.
TEST_F(Replays, AFullDiskLeavesNoHalfFile) {
    const fs::path full = folder.Path() / "full";
    FullDisk disk(full);
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs (needs root)";
    struct Case {
        std::string Arguments;
        const char* File;
        std::string Line;
    };
    const Case cases[] = {
        {"--track Valley.trk --frames 60 --record full/run.replay", "run.replay",
         "hamscape: --record full/run.replay: cannot write the replay in " + full.string() +
             ": No space left on device\n"},
        {"--track Valley.trk --frames 60 --video full/run.mp4", "run.mp4",
         "hamscape: --video full/run.mp4: cannot write the video in " + full.string() +
             ": No space left on device\n"},
    };
    for (const Case& c : cases) {
#if HAMSCAPE_HEADLESS_ONLY
        if (c.Arguments.find("--video") != std::string::npos) continue; // no video files here
#endif
        EXPECT_EQ(Run(c.Arguments), 1) << c.Arguments;
        EXPECT_EQ(errors, c.Line) << c.Arguments;
        EXPECT_FALSE(fs::exists(full / c.File)) << c.Arguments;
        EXPECT_FALSE(fs::exists(full / (std::string(c.File) + ".part"))) << c.Arguments;
    }
}

// The regression suite: tests/replay/suite/NAME.replay played headless, the
// hash of every 25th frame against NAME.frames. HAMSCAPE_RERECORD=1 records
// each NAME.input (its first line: "# track NAME.trk", with "render WxH"
// after it for the enhanced renderer at that size) afresh instead.
constexpr int SuiteEvery = 25;

// Splits on white space: "# track Valley.trk" gives "#", "track" and "Valley.trk". Another second
// word, or an empty file, gives an empty name.
std::string SuiteTrack(const fs::path& input) {
    std::istringstream first(ReadText(input));
    std::string hash, word, track;
    first >> hash >> word >> track;
    return word == "track" ? track : "";
}

// The enhanced renderer's render size an input is recorded at: "render WxH"
// after the track on its first line; empty for the designed mode.
std::string SuiteRender(const fs::path& input) {
    const std::string text = ReadText(input);
    std::istringstream first(text.substr(0, text.find('\n')));
    std::string hash, word, track, render, size;
    first >> hash >> word >> track >> render >> size;
    return render == "render" ? size : "";
}

TEST_F(Replays, SuiteShowsTheRecordedPictures) {
    const bool rerecord = std::getenv("HAMSCAPE_RERECORD") != nullptr;
    int suites = 0;
    for (const auto& entry : fs::directory_iterator(SuiteDir)) {
        if (entry.path().extension() != ".input") continue;
        suites++;
        const std::string name = entry.path().stem().string();
        const fs::path replay = SuiteDir / (name + ".replay");
        const fs::path frames = SuiteDir / (name + ".frames");
        if (rerecord) {
            const std::string track = SuiteTrack(entry.path());
            ASSERT_FALSE(track.empty()) << entry.path() << " names no track on its first line";
            const std::string render = SuiteRender(entry.path());
            ASSERT_EQ(Run("--track " + track + (render.empty() ? "" : " --render " + render) +
                          " --input '" + entry.path().string() + "' --record '" + replay.string() +
                          "'"),
                      0)
                << name << ": " << errors;
        }
        const auto played = Play(replay, SuiteEvery, "suite-" + name);
        ASSERT_FALSE(played.empty()) << name << ": " << errors;
        if (rerecord) {
            std::ofstream out(frames);
            for (const auto& [frame, hash] : played)
                out << frame << ' ' << std::hex << hash << std::dec << '\n';
            std::printf("re-recorded %s: %zu frames hashed\n", name.c_str(), played.size());
            continue;
        }
        std::map<unsigned long, std::uint64_t> want;
        std::istringstream lines(ReadText(frames));
        unsigned long frame = 0;
        std::uint64_t hash = 0;
        while (lines >> std::dec >> frame >> std::hex >> hash)
            want[frame] = hash;
        ASSERT_FALSE(want.empty()) << frames << " holds no frames";
        EXPECT_EQ(played.size(), want.size()) << name << ": frames shown differ";
        for (const auto& [f, h] : want) {
            const auto got = played.find(f);
            ASSERT_TRUE(got != played.end()) << name << ": frame " << f << " not shown";
            EXPECT_EQ(got->second, h) << name << ": frame " << f << " differs";
        }
    }
    if (rerecord && std::getenv("HAMSCAPE_KEEP_SHOTS")) {
        fs::copy(folder.Path(), std::getenv("HAMSCAPE_KEEP_SHOTS"),
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }
    EXPECT_GE(suites, 5);
}

} // namespace

namespace {

// ffprobe's codec, size, rate and decoded frame count of a video.
std::string Probe(const fs::path& video) {
    const fs::path out = video.string() + ".probe";
    // -count_frames makes ffprobe decode the stream and count what it gets. Its error output goes
    // to the same file, so a failure shows up in the comparison.
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 "
                                "-show_entries stream=codec_name,width,height,r_frame_rate,"
                                "nb_read_frames -of csv=p=0 '" +
                                video.string() + "' > '" + out.string() + "' 2>&1";
    std::system(command.c_str());
    std::string text = ReadText(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

TEST_F(Replays, VideoOfHundredFramesDecodes) {
#if HAMSCAPE_HEADLESS_ONLY
    GTEST_SKIP() << "this build writes no video files";
#endif
    if (std::system("command -v ffprobe > /dev/null") != 0) GTEST_SKIP() << "no ffprobe (ffmpeg)";
    struct Case {
        const char* File;
        const char* Probed;
    };
    // The designed picture by the largest whole scale that fits 1080 rows.
    for (const Case& c :
         {Case{"run.mp4", "h264,1280,1024,50/1,100"}, Case{"run.webm", "vp9,1280,1024,50/1,100"}}) {
        ASSERT_EQ(Run(std::string("--track Alpine.trk --frames 100 --video ") + c.File), 0)
            << errors;
        EXPECT_EQ(Probe(folder.Path() / c.File), c.Probed) << c.File;
        EXPECT_NE(errors.find("100 frames written"), std::string::npos) << errors;
    }
    // Unless --video-scale says otherwise; the enhanced mode's picture keeps its size.
    struct Scaled {
        const char* Options;
        const char* Probed;
    };
    for (const Scaled& c : {Scaled{"--video-scale 1", "h264,320,256,50/1,20"},
                            Scaled{"--video-scale 2", "h264,640,512,50/1,20"},
                            Scaled{"--render 320x200", "h264,320,200,50/1,20"}}) {
        ASSERT_EQ(
            Run(std::string("--track Alpine.trk --frames 20 --video scaled.mp4 ") + c.Options), 0)
            << errors;
        EXPECT_EQ(Probe(folder.Path() / "scaled.mp4"), c.Probed) << c.Options;
    }
    // A replay becomes a video of its frames.
    std::ofstream(folder.Path() / "drive.txt") << Drive;
    ASSERT_EQ(Run("--track Valley.trk --input drive.txt --record drive.replay"), 0) << errors;
    ASSERT_EQ(Run("--play drive.replay --video drive.mp4"), 0) << errors;
    EXPECT_EQ(Probe(folder.Path() / "drive.mp4"), "h264,1280,1024,50/1,80");

    EXPECT_EQ(Run("--track Alpine.trk --frames 10 --video run.avi"), 1);
    EXPECT_NE(errors.find(".mp4 or .webm"), std::string::npos) << errors;
    EXPECT_EQ(Run("--track Alpine.trk --frames 10 --video no-such-folder/run.mp4"), 1);
    EXPECT_NE(errors.find("cannot write the video"), std::string::npos) << errors;
}

} // namespace
