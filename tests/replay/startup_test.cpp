// The real program started as a user would, with broken inputs: each failure
// ends it with one line on standard error that says what failed and why, and
// with the status the engine or the option parser gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/version.h"
#include "unit/track_fixture.h"

namespace {

namespace fs = std::filesystem;

// Status holds the program's exit code, or -1 when the shell could not be started; Err holds all
// of standard error, its last newline included, so tests can compare it exactly.
struct Outcome {
    int Status;
    std::string Err;
};

// A file that is missing or cannot be opened reads as an empty string, because the stream iterator
// then equals the end iterator at once.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs hamscape in folder with arguments; stdout is dropped.
Outcome RunHamscape(const fs::path& folder, const std::string& arguments) {
    // The shell opens this redirect after the cd, so the path has to be absolute to name the same
    // file here and there.
    const fs::path err = folder / "stderr.txt";
    // The arguments go in unquoted, so the shell splits them into words; a path with spaces inside
    // them needs its own quotes.
    const std::string command = "cd '" + folder.string() + "' && " + HAMSCAPE_EXE + " " +
                                arguments + " > /dev/null 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    // A wait status keeps the exit code in bits 8 to 15: exit code 2 arrives as 0x0200, and
    // shifting it by 8 gives 2. The -1 of a failed system() is kept apart because the same shift
    // and mask would turn it into 255.
    return {status == -1 ? -1 : (status >> 8) & 0xFF, ReadText(err)};
}

// Every case starts from a valid track set and breaks it in one way, in memory or on disk.
// Standard error is compared whole, so a second line or a missing newline fails the case as surely
// as a wrong message.
TEST(Startup, EachFailureEndsTheRunWithOneLineNamingWhatFailedAndWhy) {
    struct Case {
        const char* what;
        // These are plain function pointers, so only lambdas without captures fit; whatever a
        // break needs has to come through its parameter.
        void (*breakSet)(TrackSet&);          // before the files are written
        void (*breakFolder)(const fs::path&); // after
        std::string arguments;
        // In this table 1 goes with failures met while starting or running, and 2 with option
        // values out of range.
        int status;
        std::string line; // "{dir}" stands for the run's folder
    };
    // These two do nothing and fill the slot of the step a case does not use, so the loop can call
    // both without testing for null.
    auto same = [](TrackSet&) {};
    auto untouched = [](const fs::path&) {};
    // The screenshot case puts a folder where the .part file of frame 2 would go, so opening that
    // file fails; with a shot every 2 frames that is the first shot, and the run ends before its 5
    // frames are done. The huge --frames lies above 2147483647, the largest signed 32-bit number.
    const Case cases[] = {
        {"no RData folder", same, [](const fs::path& f) { fs::remove_all(f / "RData"); },
         "--headless --track B.trk", 1,
         "there is no RData/ folder in {dir}; make one with scripts/run.sh, or with "
         "hamscape-trackgen --demo RData"},
        {"an RData file, not a folder", same,
         [](const fs::path& f) {
             // The folder has to go first: a file cannot be created under a name that a folder
             // still holds.
             fs::remove_all(f / "RData");
             std::ofstream(f / "RData") << "x";
         },
         "--headless --track B.trk", 1,
         "{dir}/RData is a file, not a folder; make the folder with scripts/run.sh, or with "
         "hamscape-trackgen --demo RData"},
        {"--track naming nothing, without .trk", same, untouched, "--headless --track Nowhere", 1,
         "cannot load Nowhere.trk: Nowhere.trk not found in {dir}/RData"},
        {"--track naming nothing", same, untouched, "--headless --track Nowhere.trk", 1,
         "cannot load Nowhere.trk: Nowhere.trk not found in {dir}/RData"},
        {"a track file too short", [](TrackSet& s) { s.Tex->resize(100000); }, untouched,
         "--headless --track B.trk", 1,
         "cannot load B.trk: B.tex is 100000 bytes, at least 263168 needed"},
        {"headless without --track", same, untouched, "--headless", 1,
         "a headless run needs --track to name the track"},
        {"--frames 0", same, untouched, "--headless --track B.trk --frames 0", 2,
         "--frames runs from 1 to 2147483647, not 0"},
        {"a huge --frames", same, untouched, "--headless --track B.trk --frames 99999999999", 2,
         "--frames runs from 1 to 2147483647, not 99999999999"},
        {"--input naming a folder", same, untouched, "--headless --track B.trk --input RData", 1,
         "--input RData: a folder, not an event script"},
        {"a screenshot that cannot be written", same,
         [](const fs::path& f) { fs::create_directories(f / "shots/frame-000002.png.part"); },
         "--headless --track B.trk --frames 5 --shot-every 2 --shot-dir shots", 1,
         "cannot write shots/frame-000002.png: Is a directory; the run ends"},
        {"an --audio file that cannot be written", same, untouched,
         "--headless --track B.trk --frames 2 --audio no-such-folder/run.wav", 1,
         "--audio no-such-folder/run.wav: cannot write that file"},
    };
    for (const Case& c : cases) {
        // A new set for each case keeps one case's damage out of the next.
        TrackSet set = TrackSet::Valid();
        c.breakSet(set);
        // The set is written to disk here, so changes to it must come before this line and changes
        // to the folder after it.
        TrackFolder folder(set, "RData");
        c.breakFolder(folder.Path());
        std::string line = c.line;
        // The run's folder is known only once it is made, so the placeholder is filled in here, on
        // a copy. Only the first "{dir}" is replaced, which is enough as long as no line holds
        // two; 5 is its length.
        if (std::size_t at = line.find("{dir}"); at != std::string::npos)
            line.replace(at, 5, folder.Path().string());
        const Outcome got = RunHamscape(folder.Path(), c.arguments);
        EXPECT_EQ(got.Status, c.status) << c.what;
        EXPECT_EQ(got.Err, "hamscape: " + line + "\n") << c.what;
    }
}

// The shared files the set-up reads before and beside the track (the
// background has its own checks): each one missing, empty or too short ends
// the start with a line naming it.
TEST(Startup, EachShortSharedFileIsNamed) {
    // There is no status or argument field here: every case runs the same command and must end
    // with status 1.
    struct Case {
        const char* what;
        void (*breakSet)(TrackSet&);
        std::string line; // "{dir}" stands for the run's folder
    };
    // The sizes 223 and 156671 are one byte short of what is needed, which pins the limits
    // exactly. clear() leaves an empty file and reset() leaves none, and the two get different
    // messages.
    const Case cases[] = {
        {"a glyph sheet of 1 byte", [](TrackSet& s) { s.Glyphs->resize(1); },
         "rdata/OSD.cbm is 1 bytes, at least 224 needed"},
        {"a glyph sheet of 223 bytes", [](TrackSet& s) { s.Glyphs->resize(223); },
         "rdata/OSD.cbm is 223 bytes, at least 224 needed"},
        {"an empty glyph sheet", [](TrackSet& s) { s.Glyphs->clear(); }, "rdata/OSD.cbm is empty"},
        {"no glyph sheet", [](TrackSet& s) { s.Glyphs.reset(); },
         "rdata/OSD.cbm not found in {dir}"},
        {"a car sprite of 1 byte", [](TrackSet& s) { s.CarSprite->resize(1); },
         "cannot load B.trk: Cars/Car1.lcc is 1 bytes, at least 156672 needed"},
        {"a car sprite of 156671 bytes", [](TrackSet& s) { s.CarSprite->resize(156671); },
         "cannot load B.trk: Cars/Car1.lcc is 156671 bytes, at least 156672 needed"},
        {"an empty car sprite", [](TrackSet& s) { s.CarSprite->clear(); },
         "cannot load B.trk: Cars/Car1.lcc is empty"},
        {"no car sprite", [](TrackSet& s) { s.CarSprite.reset(); },
         "cannot load B.trk: Cars/Car1.lcc not found in {dir}/RData"},
        // The wave map is loaded but never read: any length but none will do.
        {"an empty wave map", [](TrackSet& s) { s.WaveMap->clear(); },
         "cannot load B.trk: WaveMap.lcc is empty"},
        {"no wave map", [](TrackSet& s) { s.WaveMap.reset(); },
         "cannot load B.trk: WaveMap.lcc not found in {dir}/RData"},
    };
    for (const Case& c : cases) {
        TrackSet set = TrackSet::Valid();
        c.breakSet(set);
        TrackFolder folder(set, "RData");
        std::string line = c.line;
        if (std::size_t at = line.find("{dir}"); at != std::string::npos)
            line.replace(at, 5, folder.Path().string());
        // The small frame count bounds the run should a damaged file be accepted after all.
        const Outcome got = RunHamscape(folder.Path(), "--headless --track B.trk --frames 5");
        EXPECT_EQ(got.Status, 1) << c.what;
        EXPECT_EQ(got.Err, "hamscape: " + line + "\n") << c.what;
    }
}

TEST(Startup, AGoodRunPrintsNothingOnStandardErrorAndEndsWithStatus0) {
    TrackFolder folder(TrackSet::Valid(), "RData");
    const Outcome got = RunHamscape(
        folder.Path(), "--headless --track B.trk --frames 4 --shot-every 2 --shot-dir shots");
    EXPECT_EQ(got.Status, 0);
    EXPECT_EQ(got.Err, "");
    // Four frames with a shot every 2 give shots at frames 2 and 4, so this is the last one,
    // written at the very end of the run.
    EXPECT_TRUE(fs::exists(folder.Path() / "shots/frame-000004.png"));
    // A track named without its extension is that track.
    const Outcome bare = RunHamscape(folder.Path(), "--headless --track B --frames 2");
    EXPECT_EQ(bare.Status, 0);
    EXPECT_EQ(bare.Err, "");
}

// Each program names its version, the one replays record, on standard output.
TEST(Startup, EachProgramNamesItsVersion) {
    struct Case {
        const char* Program;
        const char* Name;
    };
    const Case cases[] = {
        {HAMSCAPE_EXE, "hamscape"},
        {TRACKGEN_EXE, "hamscape-trackgen"},
        {RENDER_EXE, "hamscape-render"},
    };
    // One folder serves all three programs, since the redirect empties out.txt before each run.
    TempFolder folder;
    for (const Case& c : cases) {
        const fs::path out = folder.Path() / "out.txt";
        const int status = std::system(
            (std::string("'") + c.Program + "' --version > '" + out.string() + "'").c_str());
        // The raw wait status is enough here: it is 0 only when the program ran and exited with 0.
        EXPECT_EQ(status, 0) << c.Name;
        EXPECT_EQ(ReadText(out), std::string(c.Name) + " " + HamscapeVersion + "\n") << c.Name;
    }
}

// An RData/ that cannot be read is named as such (root reads it anyway).
TEST(Startup, AnUnreadableRDataIsNamed) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a folder without read permission";
    TrackFolder folder(TrackSet::Valid(), "RData");
    // The permissions are dropped only after the fixture has written its files, as nothing could
    // be put into the folder afterwards.
    fs::permissions(folder.Path() / "RData", fs::perms::none);
    const Outcome got = RunHamscape(folder.Path(), "--headless --track B.trk");
    // Access comes back before the checks, so the folder can be listed and removed again whether
    // they pass or not.
    fs::permissions(folder.Path() / "RData", fs::perms::owner_all);
    EXPECT_EQ(got.Status, 1);
    EXPECT_EQ(got.Err, "hamscape: cannot read " + (folder.Path() / "RData").string() +
                           ": Permission denied\n");
}

} // namespace
