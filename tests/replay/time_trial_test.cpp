// The time trial in the real program, headless: the autopilot drives laps on
// every demo track and the run prints a line per gate and per lap; a track
// without gates says so in one line.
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
