// The time trial in the real program, headless: the autopilot drives laps on
// every demo track and the run prints a line per gate and per lap; the best
// lap is kept and its ghost drives in the next run, which a replay repeats;
// a track without gates says so in one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "replay/demo_tracks.h"
#include "replay/png_pixels.h"
#include "unit/track_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs hamscape in folder (which holds RData/) with arguments and the data
// folder folder/data; the lines of standard output that are not the object
// text's "Defined" confirmations.
std::vector<std::string> RunProgram(const fs::path& folder, const std::string& arguments,
                                    int* status = nullptr) {
    const fs::path out = folder / "stdout.txt";
    const std::string command = "cd '" + folder.string() + "' && XDG_DATA_HOME='" +
                                (folder / "data").string() + "' " + HAMSCAPE_EXE + " " + arguments +
                                " > '" + out.string() + "' 2>&1";
    const int result = std::system(command.c_str());
    if (status) *status = result == -1 ? -1 : (result >> 8) & 0xFF;
    std::vector<std::string> lines;
    std::istringstream text(ReadText(out));
    for (std::string line; std::getline(text, line);)
        if (line.rfind("Defined ", 0) != 0) lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

// The box round the pixels where two 320 × 256 frames differ.
struct Box {
    int Left = 320, Top = 256, Right = -1, Bottom = -1;
    bool Empty() const { return Right < 0; }
};
Box Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Box box;
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 320; x++) {
            const std::size_t i = 3 * (std::size_t(y) * 320 + x);
            if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x),
                   std::max(box.Bottom, y)};
        }
    return box;
}

class TimeTrialRuns : public DemoTracks {};

TEST_F(TimeTrialRuns, TheAutopilotDrivesLapsOnEveryDemoTrack) {
    const std::regex lap(R"(lap ([0-9]+) ([0-9]+):([0-5][0-9])\.[0-9]{3})");
    const std::regex split(
        R"(split ([0-9]+) (([+-][0-9]+\.[0-9]{3})|([0-9]+:[0-5][0-9]\.[0-9]{3})))");
    for (const char* track : {"Valley", "Canyon", "Alpine", "Islands"}) {
        int status = -1;
        const std::vector<std::string> lines =
            RunProgram(folder.Path(),
                       std::string("--headless --track ") + track +
                           ".trk --frames 2700 --time-trial "
                           "--autopilot",
                       &status);
        EXPECT_EQ(status, 0) << track << Joined(lines);
        int laps = 0, splits = 0, splitsOfLap1 = 0;
        for (const std::string& line : lines) {
            std::smatch m;
            if (std::regex_match(line, m, lap)) {
                EXPECT_EQ(std::stoi(m[1]), ++laps) << track << ": " << line;
                const int seconds = std::stoi(m[2]) * 60 + std::stoi(m[3]);
                EXPECT_TRUE(seconds >= 10 && seconds < 40) << track << ": " << line;
            } else if (std::regex_match(line, m, split)) {
                ++splits;
                if (laps == 0) splitsOfLap1 = std::stoi(m[1]);
                EXPECT_EQ(m[4].matched, laps == 0) << track << ": lap " << laps + 1 << " " << line;
            } else {
                ADD_FAILURE() << track << ": a line of another form: " << line;
            }
        }
        EXPECT_GE(laps, 2) << track << Joined(lines);
        // Every gate but the start line gives a split on every lap.
        EXPECT_GE(splitsOfLap1, 10) << track;
        EXPECT_GE(splits, laps * splitsOfLap1) << track;
    }
}

TEST_F(TimeTrialRuns, TheBestLapIsKeptAndItsGhostDrivesTheNextRun) {
    const fs::path root = folder.Path();
    const fs::path laps = root / "data" / "hamscape" / "laps";
    // A lap by the autopilot becomes the best lap, kept as a file.
    RunProgram(root, "--headless --track Valley.trk --frames 1300 --time-trial --autopilot");
    std::vector<fs::path> kept;
    if (fs::is_directory(laps))
        for (const auto& entry : fs::directory_iterator(laps))
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    const std::string lapFile = ReadText(kept[0]);
    EXPECT_EQ(lapFile.rfind("hamscape lap 1\ntime ", 0), 0u) << lapFile.substr(0, 40);
    std::uint64_t lapHash = 0xCBF29CE484222325ull;
    for (unsigned char c : lapFile)
        lapHash = (lapHash ^ c) * 0x100000001B3ull;
    char ghostLine[32];
    std::snprintf(ghostLine, sizeof ghostLine, "ghost %016llx\n",
                  static_cast<unsigned long long>(lapHash));

    // The next run stands at the start while the ghost drives away: the same
    // frames as a run without a best lap but for one small, receding patch.
    // Its replay names the ghost and plays back to the same frames.
    const std::string standing = "--headless --track Valley.trk --frames 150 --shot-every 50 ";
    fs::create_directories(root / "with");
    fs::create_directories(root / "without");
    fs::create_directories(root / "played");
    RunProgram(root, standing + "--time-trial --shot-dir with --record ghost.replay");
    const fs::path elsewhere = root / "nothing";
    fs::create_directories(elsewhere / "RData");
    fs::copy(root / "RData", elsewhere / "RData", fs::copy_options::recursive);
    RunProgram(elsewhere,
               standing + "--time-trial --shot-dir '" + (root / "without").string() + "'");
    int status = -1;
    RunProgram(root, "--headless --play ghost.replay --shot-every 50 --shot-dir played", &status);
    EXPECT_EQ(status, 0);
    const std::string replay = ReadText(root / "ghost.replay");
    EXPECT_EQ(replay.rfind("hamscape replay 3\n", 0), 0u);
    EXPECT_NE(replay.find(ghostLine), std::string::npos) << replay.substr(0, 200);
    int lastWidth = 320;
    for (const char* frame : {"frame-000050.png", "frame-000100.png", "frame-000150.png"}) {
        const std::vector<std::uint8_t> with = ReadPNG(root / "with" / frame);
        const std::vector<std::uint8_t> without = ReadPNG(root / "without" / frame);
        ASSERT_EQ(with.size(), 320u * 256 * 3) << frame;
        ASSERT_EQ(without.size(), with.size()) << frame;
        EXPECT_EQ(ReadPNG(root / "played" / frame), with) << frame << ": the replay differs";
        const Box box = Difference(with, without);
        ASSERT_FALSE(box.Empty()) << frame << ": no ghost";
        EXPECT_LE(box.Right - box.Left, 80) << frame;
        EXPECT_LE(box.Bottom - box.Top, 40) << frame;
        // Further away, the ghost car's picture narrows.
        EXPECT_LT(box.Right - box.Left, lastWidth) << frame << ": the ghost does not drive away";
        lastWidth = box.Right - box.Left;
    }
    // Without its ghost's lap file the replay is refused.
    fs::remove_all(laps);
    const std::vector<std::string> refused =
        RunProgram(root, "--headless --play ghost.replay --frames 5", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(Joined(refused).find("the replay's ghost lap"), std::string::npos) << Joined(refused);
}

TEST(TimeTrialNoGates, ATrackWithoutGatesSaysSoInOneLine) {
    TrackFolder folder(TrackSet::Valid(), "RData");
    const fs::path root = folder.Path();
    int status = -1;
    const std::vector<std::string> lines =
        RunProgram(root, "--headless --track B.trk --frames 5 --time-trial", &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 1u) << Joined(lines);
    EXPECT_EQ(lines[0], "time trial: this track has no gates (only tracks with a road have them)");
}

} // namespace
