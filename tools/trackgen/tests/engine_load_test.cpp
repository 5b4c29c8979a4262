// The demo tracks written by --demo load with the engine's own track loader,
// and what the loader builds is what the builder meant.
#include "builder.h"
#include "engine/load_steps.h"
#include "test_support.h"

#include "amiga/dos.h"
#include "objects/object_text.h"
#include "objects/objects.h"
#include "render/view.h"
#include "system/system.h"
#include "track/track.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace trackgen {
namespace {

// Each style is checked from two sides: the .trk written by the command-line run goes through
// LoadTrack, and the same style is built again in process, so the globals the loader filled can be
// compared with the builder's own values.
TEST(EngineLoad, EveryDemoTrackLoads) {
    testing::ScratchFolder folder("engine-load");
    std::string output;
    ASSERT_EQ(testing::RunTrackgen("--demo " + folder.Path().string(), output), 0) << output;
    // LoadTrack is given a bare file name below, so the current folder has to be the scratch
    // folder.
    InFolder here(folder.Path());
    ASSERT_TRUE(here.Ok());
    for (int style = 0; style < static_cast<int>(Styles().size()); style++) {
        std::string file = std::string(Styles()[style].trackName) + ".trk";
        std::vector<char> name(file.begin(), file.end());
        // A vector of char has no terminator of its own, unlike std::string.
        name.push_back(0);
        ASSERT_EQ(LoadTrack(name.data(), EngineLoadSteps), 1) << file;
        // It loaded with the manifest lump in its container: the lump walk
        // stepped over it.
        EXPECT_NE(FindLump(TrackSpec.TrackFile, kManifestId), nullptr) << file;
        // The map the engine built holds our samples on its odd cells.
        TrackBuild track = BuildProceduralTrack(style, 1, Styles()[style].trackName);
        // Counted rather than expected cell by cell, so a wrong map gives one failure per track
        // instead of thousands.
        int mismatches = 0;
        for (int r = 0; r < 512; r += 7)
            for (int c = 0; c < 512; c += 5) {
                // A map row has 1024 cells of two bytes, height then colour. Sample c = 5, r = 7
                // lies at column 11 of row 15, byte 2 * (15 * 1024 + 11) = 30742.
                const UBYTE* cell = TrackSpec.TerrainMap + 2 * ((2 * r + 1) * 1024 + 2 * c + 1);
                mismatches +=
                    cell[0] != track.heights.At(c, r) || cell[1] != track.colours.At(c, r);
            }
        EXPECT_EQ(mismatches, 0) << file;
        // This relies on the order of Files(): its second entry must stay the one that begins with
        // these 1024 bytes.
        EXPECT_EQ(0,
                  std::memcmp(TrackSpec.TexturePalette + 1024, track.Files()[1].bytes.data(), 1024))
            << file;
        ASSERT_NE(TrackSpec.StartPoint, nullptr) << file;
        // The view position has 15 more low bits than the builder's coordinate: 12 becomes 393216.
        EXPECT_EQ(ViewSpec.X, track.start.viewX << 15) << file;
        EXPECT_EQ(ViewSpec.Y, track.start.viewY << 15) << file;
        // The angle is mirrored and not wrapped, so 0 must arrive as 720.
        EXPECT_EQ(ViewSpec.Yaw, 720 - track.start.viewAngle) << file;
        EXPECT_EQ(ReadBE32Signed(TrackSpec.StartPoint + 16), track.start.carX) << file;
        EXPECT_NE(TrackSpec.ObjectSpecs, nullptr) << file << ": the object text was not loaded";
    }
    // Freed once after the loop, so each later style loads while the one before it is still in
    // place.
    FreeTrack(EngineLoadSteps);
}

// The "! " prefix keeps a requester line from ever equalling an expected "Defined" line, so it
// fails the comparison.
void CollectLine(void* context, const char* line, bool requester) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(requester ? "! " : "") +
                                                               line);
}

// Each demo track's object text, parsed by the engine as it loads the track,
// gives one "Defined" line per object block and nothing else.
TEST(EngineLoad, EveryDemoObjectTextParsesCleanly) {
    testing::ScratchFolder folder("engine-objects");
    std::string output;
    ASSERT_EQ(testing::RunTrackgen("--demo " + folder.Path().string(), output), 0) << output;
    InFolder here(folder.Path());
    ASSERT_TRUE(here.Ok());
    for (const auto& style : Styles()) {
        const std::string base = style.trackName;
        const Bytes text = testing::ReadBytes(folder.Path() / (base + ".obs"));
        std::vector<std::string> expected;
        const std::string blocks(text.begin(), text.end());
        // The keyword and its blank take 10 characters; the 8 after them are the object's name.
        for (std::size_t at = blocks.find("DefObject "); at != std::string::npos;
             at = blocks.find("DefObject ", at + 1))
            expected.push_back("Defined " + blocks.substr(at + 10, 8));
        ASSERT_FALSE(expected.empty()) << base << ": the demo track has no objects";

        std::vector<std::string> lines;
        const ObjectTextReport report = {CollectLine, &lines};
        // Set before LoadTrack, because the object text is parsed during that call.
        SetObjectTextReport(&report);
        std::vector<char> name(base.begin(), base.end());
        for (char c : std::string(".trk"))
            name.push_back(c);
        name.push_back(0);
        const LONG loaded = LoadTrack(name.data(), EngineLoadSteps);
        // Cleared before the assertion, which can leave the test early: report and lines live only
        // for this pass of the loop.
        SetObjectTextReport(nullptr);
        ASSERT_EQ(loaded, 1) << base;
        EXPECT_EQ(lines, expected) << base;
        int drawable = 0;
        // The list ends in a tail node whose ln_Succ is null, so the loop stops there without
        // counting it.
        for (Node* n = ObjectList.lh_Head; n->ln_Succ; n = n->ln_Succ)
            drawable += reinterpret_cast<const ObjectSpec*>(n)->Palette != nullptr;
        EXPECT_EQ(drawable, int(expected.size()) + 1)
            << base << ": every object and the car have a picture";
    }
    FreeTrack(EngineLoadSteps);
}

} // namespace
} // namespace trackgen

namespace trackgen {
namespace {

TEST(EngineLoad, ContainerLumpsAreFoundByTheEngineLumpSearch) {
    testing::ScratchFolder folder("engine-lumps");
    StartPoint start{12, 34, 100, 56, 78, 2000};
    testing::WriteBytes(folder.Path() / "T.trk", MakeContainer("Skies/Some Sky.lcc", start));
    InFolder here(folder.Path());
    ASSERT_TRUE(here.Ok());
    UBYTE* image = LoadFile("T.trk", 0);
    ASSERT_NE(image, nullptr);
    // FindLump returns the lump's contents, past its header, so the name can be compared directly.
    const UBYTE* sky = FindLump(image, ID_SKYM);
    ASSERT_NE(sky, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(sky), "Skies/Some Sky.lcc");
    const UBYTE* point = FindLump(image, ID_SPPT);
    ASSERT_NE(point, nullptr);
    // The six start values spread over eight longs; the third and seventh stay 0.
    const LONG expected[8] = {12, 34, 0, 100, 56, 78, 0, 2000};
    for (int word = 0; word < 8; word++)
        EXPECT_EQ(ReadBE32Signed(point + 4 * word), expected[word]) << "word " << word;
    EXPECT_EQ(ReadBE32(image + 4), BlockSize(image) - 8)
        << "bytes 4-7 hold the length of what follows";
    Free(image);
}

} // namespace
} // namespace trackgen
