// The checker and the engine agree: files are found from the track folder
// the engine enters, by the engine's own dos layer, so every set the checker
// passes loads and every set it faults is refused.
#include "builder.h"
#include "check.h"
#include "engine/load_steps.h"
#include "shared_files.h"
#include "test_support.h"

#include "amiga/in_folder.h"
#include "track/track.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace trackgen {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

const TrackBuild& Valley() {
    // Built once and shared by the cases; they change the files written from it, never the build
    // itself.
    static const TrackBuild track = BuildProceduralTrack(0, 7, "Valley");
    return track;
}

// Writes the shared files and the track's own, without the enhanced view's. A failed ASSERT leaves
// this helper only, not the test.
void WriteSet(const fs::path& folder, const TrackBuild& track) {
    std::vector<OutputFile> files = SharedFiles();
    for (OutputFile& f : track.Files())
        files.push_back(std::move(f));
    std::string message;
    ASSERT_TRUE(WriteFileSet(folder, files, message)) << message;
}

// Loads a track as the set-up does: the track folder current, the name as
// the requester returns it.
bool EngineLoads(const fs::path& trackFolder, const std::string& name) {
    // Has to stay in scope until the load is over, because the names inside the track are looked
    // up from the current folder.
    InFolder here(trackFolder);
    if (!here.Ok()) return false;
    // LoadTrack takes a pointer to writable characters, so it gets a copy of the name with the
    // closing NUL added.
    std::vector<char> writable(name.begin(), name.end());
    writable.push_back(0);
    bool loaded = LoadTrack(writable.data(), EngineLoadSteps) == 1;
    // Runs after a refused load as well as a good one, so each case leaves the engine's track
    // freed before the next one loads.
    FreeTrack(EngineLoadSteps);
    return loaded;
}

std::string Faults(const CheckReport& report) {
    std::string all;
    for (const std::string& f : report.faults)
        all += "\n  " + f;
    return all.empty() ? " none" : all;
}

// Rewrites the container alone, with the same start point. The sky picture stays where it was, so
// a changed verdict comes from the name.
void ReplaceContainer(const fs::path& folder, const std::string& skyName) {
    testing::WriteBytes(folder / "Valley.trk", MakeContainer(skyName, Valley().start));
}

TEST(CheckAgreesWithEngine, SkyNamesAndLetterCase) {
    struct Case {
        const char* what;
        void (*change)(const fs::path& rdata);
        // The verdict expected of both sides: EngineLoads must return it, and the checker must
        // find no faults exactly when it is true.
        bool loads;
        const char* message; // a fault, or a warning when the track loads
    } cases[] = {
        {"as built", [](const fs::path&) {}, true, nullptr},
        {"an empty part is the parent drawer",
         [](const fs::path& f) { ReplaceContainer(f, "Skies//Valley.lcc"); }, false,
         "Skies//Valley.lcc is missing"},
        {"a leading slash is a host path",
         [](const fs::path& f) { ReplaceContainer(f, "/Skies/Valley.lcc"); }, false,
         "/Skies/Valley.lcc is missing"},
        {"a device, then a slash: the parent of the track folder",
         [](const fs::path& f) { ReplaceContainer(f, "Work:/Skies/Valley.lcc"); }, false,
         "Work:/Skies/Valley.lcc is missing"},
        {"a device alone is ignored here",
         [](const fs::path& f) { ReplaceContainer(f, "Work:Skies/Valley.lcc"); }, true,
         "has a device name"},
        {"names differing in case: the first in name order is short",
         [](const fs::path& f) {
             // The name matches neither drawer letter for letter, so name order decides: capital S
             // sorts before small s and "Skies" is taken. The host's file system must tell case
             // apart for the two drawers to exist side by side.
             ReplaceContainer(f, "SKIES/VALLEY.LCC");
             fs::create_directories(f / "skies");
             // The whole picture moves away before the short one is written; the other way round,
             // the short file would be moved and the whole one lost.
             fs::rename(f / "Skies" / "Valley.lcc", f / "skies" / "valley.lcc");
             testing::WriteBytes(f / "Skies" / "Valley.lcc", Bytes(2000, 1));
         },
         false, "SKIES/VALLEY.LCC is truncated: 2000 bytes"},
        {"names differing in case: the first in name order is whole",
         [](const fs::path& f) {
             // The same two drawers with the contents exchanged: the whole picture is in "Skies",
             // which comes first, so the short one in "skies" is not reached.
             ReplaceContainer(f, "SKIES/VALLEY.LCC");
             fs::create_directories(f / "skies");
             testing::WriteBytes(f / "skies" / "valley.lcc", Bytes(2000, 1));
         },
         true, nullptr},
        {"an exact match comes before name order",
         [](const fs::path& f) {
             // "Skies" with the whole picture still sorts first, but the small letters match
             // "skies" exactly, so the short file is the one read.
             ReplaceContainer(f, "skies/valley.lcc");
             fs::create_directories(f / "skies");
             testing::WriteBytes(f / "skies" / "valley.lcc", Bytes(2000, 1));
         },
         false, "skies/valley.lcc is truncated"},
    };
    for (const Case& c : cases) {
        ScratchFolder start("check-agree");
        // The folder has to be called RData, since that name is how the checker finds the track
        // folder.
        const fs::path rdata = start.Path() / "RData";
        WriteSet(rdata, Valley());
        c.change(rdata);
        CheckReport report = CheckTrackSet(rdata / "Valley.trk");
        EXPECT_EQ(EngineLoads(rdata, "Valley.trk"), c.loads) << c.what;
        EXPECT_EQ(report.faults.empty(), c.loads) << c.what << ":" << Faults(report);
        if (!c.message) continue;
        // A track that loads has no faults, so its message can only be among the warnings.
        const std::vector<std::string>& lines = c.loads ? report.warnings : report.faults;
        bool said = false;
        for (const std::string& line : lines)
            said = said || line.find(c.message) != std::string::npos;
        EXPECT_TRUE(said) << c.what << ": nothing says \"" << c.message << "\"" << Faults(report);
    }
}

TEST(CheckAgreesWithEngine, ATrackInASubDrawerLoadsAsPickedInTheRequester) {
    ScratchFolder start("check-drawer");
    const fs::path rdata = start.Path() / "RData";
    std::string output;
    // The output folder lies two drawers below RData, so the track's files and the shared ones
    // must end up in different places. The preview goes outside RData.
    ASSERT_EQ(testing::RunTrackgen(
                  "--style islands --seed 2 --out " + (rdata / "Extra" / "More").string() +
                      " --name Moon --preview " + (start.Path() / "moon.png").string(),
                  output),
              0)
        << output;
    // Names relative to RData, the shared files in RData itself.
    EXPECT_TRUE(fs::exists(rdata / "Extra" / "More" / "Skies" / "Moon.lcc"));
    EXPECT_TRUE(fs::exists(rdata / "WaveMap.lcc"));
    EXPECT_TRUE(fs::exists(rdata / "Cars" / "Car1.lcc"));
    EXPECT_FALSE(fs::exists(rdata / "Extra" / "More" / "WaveMap.lcc"));
    // The requester returns the drawer and the file joined: "Extra/More/Moon.trk".
    EXPECT_TRUE(EngineLoads(rdata, "Extra/More/Moon.trk"));
    CheckReport report = CheckTrackSet(rdata / "Extra" / "More" / "Moon.trk");
    EXPECT_TRUE(report.faults.empty()) << Faults(report);
    EXPECT_EQ(
        testing::RunTrackgen("--check " + (rdata / "Extra" / "More" / "Moon.trk").string(), output),
        0)
        << output;
    // The same files moved into another folder no longer belong to it.
    fs::rename(rdata / "Extra" / "More", rdata / "Moved");
    // The container still names its files under Extra/More, while they now lie under Moved, so the
    // checker and the engine both look in a drawer that is gone.
    report = CheckTrackSet(rdata / "Moved" / "Moon.trk");
    EXPECT_FALSE(report.faults.empty());
    EXPECT_FALSE(EngineLoads(rdata, "Moved/Moon.trk"));
}

TEST(CheckAgreesWithEngine, MessagesShowEveryByteOfANameOnOneLine) {
    ScratchFolder start("check-bytes");
    const fs::path rdata = start.Path() / "RData";
    WriteSet(rdata, Valley());
    // A sky name with a control byte, and a lump named by four NULs with a
    // length that is not a multiple of 4.
    Bytes trk = MakeContainer(std::string("Sk\x01y\\.lcc"), Valley().start);
    // Four NULs as the name, the big-endian length 6, then four bytes of content.
    const Bytes odd = {0, 0, 0, 0, 0, 0, 0, 6, 1, 2, 3, 4};
    // Goes in front of the last 8 bytes, the "FEnd" lump, so that the odd lump is met before the
    // end of the file.
    trk.insert(trk.end() - 8, odd.begin(), odd.end());
    testing::WriteBytes(rdata / "Valley.trk", trk);
    std::string output;
    EXPECT_EQ(testing::RunTrackgen("--check " + (rdata / "Valley.trk").string(), output), 1);
    // Undoing the C++ escapes, the output reads \x01 for the control byte and two backslashes for
    // the single one in the name.
    EXPECT_NE(output.find("fault: Sk\\x01y\\\\.lcc is missing (the sky picture"), std::string::npos)
        << output;
    EXPECT_NE(output.find("fault: Valley.trk: lump \"\\x00\\x00\\x00\\x00\" has length 6, not a "
                          "multiple of 4"),
              std::string::npos)
        << output;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
    // taken for control bytes.
    for (char c : output)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << "a raw control byte";
}

TEST(CheckAgreesWithEngine, PrintableEscapesControlBytesOnly) {
    // A backslash is doubled so that a real one cannot be confused with an escape. 0x7F is escaped
    // although it lies above the space, and bytes beyond it, as in the umlaut, pass unchanged. The
    // string with a NUL needs its length given, or it would end at "a".
    const struct {
        std::string in, out;
    } cases[] = {
        {"Skies/Valley.lcc", "Skies/Valley.lcc"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\n", "tab\\x09here\\x0A"},
        {"back\\slash\x7F", "back\\\\slash\\x7F"},
        {"Gärten", "Gärten"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Printable(c.in), c.out);
}

TEST(CheckAgreesWithEngine, TrackFolderIsTheNearestRData) {
    ScratchFolder start("check-place");
    // Resolves links in the part of the path that exists, so the folders can be compared as paths.
    // The drawers in the cases are not created.
    const fs::path root = fs::weakly_canonical(start.Path());
    // The innermost RData wins, in either letter case, and the rest of the path becomes the drawer
    // with a closing slash. With no RData above it, the given folder is itself the track folder
    // and the drawer is empty.
    const struct {
        fs::path given, folder;
        std::string drawer;
    } cases[] = {
        {root / "RData", root / "RData", ""},
        {root / "rdata" / "A", root / "rdata", "A/"},
        {root / "RData" / "A" / "B", root / "RData", "A/B/"},
        {root / "RData" / "A" / "RData" / "B", root / "RData" / "A" / "RData", "B/"},
        {root / "Tracks", root / "Tracks", ""},
    };
    for (const auto& c : cases) {
        TrackPlace place = PlaceOf(c.given);
        EXPECT_EQ(place.folder, c.folder) << c.given;
        EXPECT_EQ(place.drawer, c.drawer) << c.given;
    }
}

} // namespace
} // namespace trackgen
