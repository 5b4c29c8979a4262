/*
 * Tests the track loader from the raw lump walk up to whole loads and their failures. Container
 * tests run on images built in memory; loading tests write a small track set into a temporary
 * folder, make that the current directory, load it, and compare the global track record and view
 * with what was written. The record outlives the folder, so the checks read loaded memory and not
 * the files. Broken tracks start as a valid set with one thing changed, which ties a failed load
 * to that change. Block and file counts taken before a test must be back in place after it, so a
 * load has to be paired with a free, even when it failed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "amiga/fault.h"
#include "amiga/test_hooks.h"
#include "engine/load_steps.h"
#include "render/view.h"
#include "system/system.h"
#include "track/track.h"
#include "unit/track_fixture.h"

namespace {

// A container copied into an Alloc'd block of exactly its length, as LoadFile
// would give it.
class Image {
  public:
    // FindLump is given no length, so the block's own size is the only bound it can work from. The
    // block must therefore be exactly as long as the bytes, or the cases about cut-off data would
    // test nothing.
    explicit Image(const Bytes& bytes) : block(static_cast<UBYTE*>(Alloc(ULONG(bytes.size()), 0))) {
        if (block) std::memcpy(block, bytes.data(), bytes.size());
    }
    ~Image() { Free(block); }
    const UBYTE* Data() const { return block; }
    // Null becomes -1, so a lump that is not found can be compared with the same offset field as
    // one that is.
    long OffsetOf(const UBYTE* p) const { return p ? long(p - block) : -1; }

  private:
    UBYTE* block;
};

// Offsets follow from an 8-byte file header and an 8-byte header before each lump's data. The
// first data is at 8 + 8 = 16; after 8 bytes of sky name the next data is at 16 + 8 + 8 = 32, and
// after a 32-byte start point it is at 16 + 32 + 8 = 56.
TEST(FindLump, WalksTheLumpsAndStaysInsideTheImage) {
    const Bytes sky = MakeText("Sky.lcc");                // 8 bytes
    const Bytes start = MakeStartPoint(1, 2, 3, 4, 5, 6); // 32 bytes
    struct Case {
        const char* what;
        Bytes image;
        ULONG id;
        long offset; // of the data, -1: not found
    };
    // The walk ends at "FEnd", though "FEnd" itself can be found, and without one it ends with the
    // image. A step is the header plus the length rounded down to a multiple of 4: length 6 steps
    // 8 + 4 = 12 bytes, from 8 to 20, which puts the next data at 28. A lump whose data would pass
    // the end is not returned, and nothing after it is reached.
    const Case cases[] = {
        {"SkyM first", MakeContainer({{"SkyM", sky, {}}, {"SpPt", start, {}}, {"FEnd", {}, {}}}),
         ID_SKYM, 16},
        {"SpPt second", MakeContainer({{"SkyM", sky, {}}, {"SpPt", start, {}}, {"FEnd", {}, {}}}),
         ID_SPPT, 32},
        {"either order", MakeContainer({{"SpPt", start, {}}, {"SkyM", sky, {}}, {"FEnd", {}, {}}}),
         ID_SKYM, 56},
        {"after FEnd", MakeContainer({{"SpPt", start, {}}, {"FEnd", {}, {}}, {"SkyM", sky, {}}}),
         ID_SKYM, -1},
        {"FEnd itself", MakeContainer({{"SkyM", sky, {}}, {"FEnd", {}, {}}}), ID_FEND, 32},
        {"length 6 steps 12 bytes", MakeContainer({{"Odd ", Bytes(4, 9), 6u}, {"SkyM", sky, {}}}),
         ID_SKYM, 28},
        {"no FEnd, not there", MakeContainer({{"SkyM", sky, {}}, {"Pad ", Bytes(12, 0), {}}}),
         ID_SPPT, -1},
        {"no FEnd, there", MakeContainer({{"Pad ", Bytes(12, 0), {}}, {"SkyM", sky, {}}}), ID_SKYM,
         36},
        {"data past the end", MakeContainer({{"SkyM", sky, 9u}}), ID_SKYM, -1},
        {"data just fits", MakeContainer({{"SkyM", sky, 8u}}), ID_SKYM, 16},
        {"length past the end skipped",
         MakeContainer({{"Big ", sky, 0xFFFFFFF0u}, {"SkyM", sky, {}}}), ID_SKYM, -1},
        // Header plus length would wrap a 32-bit offset to a step of 0 or 4.
        {"length that wraps to no step",
         MakeContainer({{"Big ", sky, 0xFFFFFFF8u}, {"SkyM", sky, {}}}), ID_SKYM, -1},
        {"length that wraps to a short step",
         MakeContainer({{"Big ", sky, 0xFFFFFFFCu}, {"SkyM", sky, {}}}), ID_SKYM, -1},
        {"header cut short",
         [] {
             Bytes b = MakeContainer({{"SkyM", {}, {}}});
             // Leaves 15 of 16 bytes, so the lump's identifier is whole but its length word lacks
             // its last byte.
             b.resize(b.size() - 1);
             return b;
         }(),
         ID_SKYM, -1},
        {"wrong magic",
         [] {
             Bytes b = MakeContainer({{"SkyM", {}, {}}});
             b[0] = 'X';
             return b;
         }(),
         ID_SKYM, -1},
        {"shorter than the header", Bytes{'V', 'T', 'r', 'k'}, ID_SKYM, -1},
    };
    for (const Case& c : cases) {
        Image image(c.image);
        ASSERT_NE(image.Data(), nullptr);
        EXPECT_EQ(image.OffsetOf(FindLump(image.Data(), c.id)), c.offset) << c.what;
    }
    EXPECT_EQ(FindLump(nullptr, ID_SKYM), nullptr);
}

// LumpLength takes the data pointer that FindLump returned and gets the length from the header
// ahead of it, so it must not be given a pointer further into the data.
TEST(FindLump, LumpLengthReadsTheLengthWord) {
    Image image(MakeContainer({{"SpPt", Bytes(28, 0), 28u}, {"FEnd", {}, {}}}));
    const UBYTE* data = FindLump(image.Data(), ID_SPPT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(LumpLength(data), 28u);
}

// Guards each loading test with counts of live blocks and open files. Tests may call FreeTrack
// themselves and TearDown calls it again, so it has to accept a record that is already empty.
class TrackLoading : public ::testing::Test {
  protected:
    // The counts are taken as a baseline and not assumed to be zero. ViewSpec is cleared so that a
    // test can tell which fields the load wrote.
    void SetUp() override {
        live = HostHook_LiveAllocations();
        files = HostHook_OpenFiles();
        ViewSpec = {};
    }
    // FreeTrack must come before the counts are compared. The hook reset drops an allocation
    // failure that a test left armed, so it cannot strike in the next test.
    void TearDown() override {
        FreeTrack(EngineLoadSteps);
        HostHook_Reset();
        ViewSpec = {};
        EXPECT_EQ(HostHook_LiveAllocations(), live) << "FreeTrack releases every block";
        EXPECT_EQ(HostHook_OpenFiles(), files) << "every file closed";
        for (UBYTE* field : {TrackSpec.TrackFile, TrackSpec.TerrainMap, TrackSpec.TextureFile,
                             TrackSpec.TexturePalette, TrackSpec.SkyMap, TrackSpec.LoadedSkyPalette,
                             TrackSpec.WaveMap, TrackSpec.StartPoint, TrackSpec.ObjectSpecs})
            EXPECT_EQ(field, nullptr);
    }

    // Loads name from a folder holding set; the name as LoadTrack left it.
    LONG Load(const TrackSet& set, std::string& name) {
        // The order of these two locals matters: they are destroyed in reverse, so the old current
        // directory is restored before the folder is deleted.
        TrackFolder folder(set);
        InFolder here(folder.TrackDir());
        // LoadTrack rewrites the name in place, so it gets a writable copy, which is then handed
        // back to the caller.
        std::string buffer = name;
        LONG result = LoadTrack(buffer.data(), EngineLoadSteps);
        name = buffer;
        return result;
    }
    LONG Load(const TrackSet& set) {
        std::string name = set.Base + ".trk";
        return Load(set, name);
    }

    long live = 0;
    long files = 0;
};

TEST_F(TrackLoading, AValidTrackFillsTheRecord) {
    const TrackSet set = TrackSet::Valid();
    std::string name = "B.trk";
    ASSERT_EQ(Load(set, name), 1);
    EXPECT_EQ(name, "B.obs") << "the extension is replaced in place";

    EXPECT_EQ(BlockSize(TrackSpec.TrackFile), set.Trk->size());
    // 0x200000 bytes come to eight for each of the 512 × 512 heights in the .alt file.
    EXPECT_EQ(BlockSize(TrackSpec.TerrainMap), 0x200000u);
    EXPECT_EQ(TrackSpec.TextureFile, nullptr)
        << "the colour grid is released after the map is built";
    EXPECT_EQ(BlockSize(TrackSpec.SkyMap), set.Sky->size());
    EXPECT_EQ(BlockSize(TrackSpec.WaveMap), set.WaveMap->size());
    ASSERT_EQ(BlockSize(TrackSpec.ObjectSpecs), set.Obs->size());
    EXPECT_EQ(std::memcmp(TrackSpec.ObjectSpecs, set.Obs->data(), set.Obs->size()), 0);

    const Bytes texPalette = MakePalette(TexturePaletteSeed),
                skyPalette = MakePalette(SkyPaletteSeed);
    // Two palettes of 1024 bytes lie in one block: the working copy first, then the copy as
    // loaded.
    ASSERT_EQ(BlockSize(TrackSpec.TexturePalette), 2048u);
    EXPECT_EQ(std::memcmp(TrackSpec.TexturePalette, texPalette.data(), 1024), 0) << "working copy";
    EXPECT_EQ(std::memcmp(TrackSpec.TexturePalette + 1024, texPalette.data(), 1024), 0)
        << "loaded copy";
    ASSERT_EQ(BlockSize(TrackSpec.LoadedSkyPalette), 1024u);
    EXPECT_EQ(std::memcmp(TrackSpec.LoadedSkyPalette, skyPalette.data(), 1024), 0);

    ASSERT_NE(TrackSpec.StartPoint, nullptr);
    // The start point is a pointer into the .trk block and not a block of its own, so it is valid
    // only as long as that block.
    EXPECT_EQ(TrackSpec.StartPoint, FindLump(TrackSpec.TrackFile, ID_SPPT));
    // Byte 16 is the fifth big-endian word of the lump.
    EXPECT_EQ(ReadBE32Signed(TrackSpec.StartPoint + 16), FixtureCarX);
    // Positions are scaled by 2^15, so a ViewX of 3 becomes 98304. The yaw is the angle taken from
    // 720, so 90 becomes 630.
    EXPECT_EQ(ViewSpec.X, FixtureViewX << 15);
    EXPECT_EQ(ViewSpec.Y, FixtureViewY << 15);
    EXPECT_EQ(ViewSpec.Yaw, 720 - FixtureViewAngle);
    EXPECT_EQ(ViewSpec.Z, 0) << "only X, Y and Yaw are written";
}

TEST_F(TrackLoading, OnlyTheLastFourCharactersOfTheNameAreReplaced) {
    std::string name = "B.xyz";
    EXPECT_EQ(Load(TrackSet::Valid(), name), 1);
    EXPECT_EQ(name, "B.obs");
    TrackSet set = TrackSet::Valid();
    set.Base = "Long.Name";
    name = "Long.NameWXYZ"; // "WXYZ" is replaced, "Long.Name" is the base
    EXPECT_EQ(Load(set, name), 1);
    EXPECT_EQ(name, "Long.Name.obs");
}

TEST_F(TrackLoading, TheStartPointPlacesTheView) {
    struct Case {
        std::int32_t viewX, viewY, viewAngle;
        LONG x, y, yaw;
    };
    // The yaw is not wrapped into one turn: 2880 gives 720 - 2880 = -2160, and -720 gives 1440.
    // The last case is the largest position allowed, as 65535 << 15 is 0x7FFF8000 and still fits a
    // signed 32-bit value.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 720},             // looking along +Y
        {1, 2, 720, 1 << 15, 2 << 15, 0}, // along +X
        {-1, 31, 2880, -(1 << 15), 31 << 15, -2160},
        {65535, -65535, -720, LONG(0x7FFF8000u), LONG(0x80008000u), 1440}, // the farthest
    };
    for (const Case& c : cases) {
        TrackSet set = TrackSet::Valid();
        set.Trk =
            MakeContainer({{"SpPt", MakeStartPoint(c.viewX, c.viewY, c.viewAngle, 0, 0, 0), {}},
                           {"SkyM", MakeText(set.SkyName), {}},
                           {"FEnd", {}, {}}});
        ASSERT_EQ(Load(set), 1);
        EXPECT_EQ(ViewSpec.X, c.x) << c.viewX;
        EXPECT_EQ(ViewSpec.Y, c.y) << c.viewY;
        EXPECT_EQ(ViewSpec.Yaw, c.yaw) << c.viewAngle;
        FreeTrack(EngineLoadSteps);
    }
    // A place the shift into world units would wrap is refused.
    TrackSet set = TrackSet::Valid();
    // 0x10000 << 15 would be 0x80000000, one past the largest signed 32-bit value.
    set.Trk = MakeContainer({{"SpPt", MakeStartPoint(0x10000, 0, 0, 0, 0, 0), {}},
                             {"SkyM", MakeText(set.SkyName), {}},
                             {"FEnd", {}, {}}});
    HostFault_Clear();
    EXPECT_EQ(Load(set), 0);
    EXPECT_EQ(HostFault_Text(),
              "the start point of B.trk has ViewX = 65536, outside -65535..65535");
    FreeTrack(EngineLoadSteps);
}

// The wave map, terrain map, texture palette and sky palette keep their blocks from one load to
// the next, while the blocks that belong to one track are replaced. The second load runs without a
// FreeTrack before it, so an equal block count shows that the old ones were released.
TEST_F(TrackLoading, ASecondLoadReusesTheSharedBlocksAndReplacesTheRest) {
    ASSERT_EQ(Load(TrackSet::Valid()), 1);
    const UBYTE* wave = TrackSpec.WaveMap;
    const UBYTE* map = TrackSpec.TerrainMap;
    const UBYTE* texture = TrackSpec.TexturePalette;
    const UBYTE* sky = TrackSpec.LoadedSkyPalette;
    long afterFirst = HostHook_LiveAllocations();

    TrackSet second = TrackSet::Valid();
    second.Base = "Other";
    second.WaveMap.reset(); // not there: it must not be loaded again
    second.SkyName = "Dusk.lcc";
    second.Trk = MakeContainer({{"SkyM", MakeText("Dusk.lcc"), {}},
                                {"SpPt", MakeStartPoint(7, 7, 7, 0, 0, 0), {}},
                                {"FEnd", {}, {}}});
    // A missing wave map fails a load into an empty record, so success here shows that the one in
    // memory was used.
    ASSERT_EQ(Load(second), 1);
    EXPECT_EQ(TrackSpec.WaveMap, wave);
    EXPECT_EQ(TrackSpec.TerrainMap, map);
    EXPECT_EQ(TrackSpec.TexturePalette, texture);
    EXPECT_EQ(TrackSpec.LoadedSkyPalette, sky);
    EXPECT_EQ(ViewSpec.X, 7 << 15);
    EXPECT_EQ(HostHook_LiveAllocations(), afterFirst) << "the replaced blocks were released";
}

// The object text is optional, unlike the other track files: missing or empty, it leaves a null
// pointer and the load still returns 1.
TEST_F(TrackLoading, AMissingOrEmptyObjectTextIsNoFailure) {
    for (bool empty : {false, true}) {
        TrackSet set = TrackSet::Valid();
        if (empty)
            set.Obs = Bytes{};
        else
            set.Obs.reset();
        ASSERT_EQ(Load(set), 1) << (empty ? "empty" : "missing");
        EXPECT_EQ(TrackSpec.ObjectSpecs, nullptr);
        FreeTrack(EngineLoadSteps);
    }
}

TEST_F(TrackLoading, EachFaultOfTheTrackFilesFailsTheLoad) {
    using Change = std::function<void(TrackSet&)>;
    const Bytes sky = MakeText("Sky.lcc");
    const Bytes start = MakeStartPoint(1, 2, 3, 4, 5, 6);
    struct Case {
        const char* what;
        Change change;
    };
    // The short files are one byte under the size needed: a 1024-byte palette and 128 rows of 1024
    // for the sky, 0x40000 = 512 × 512 for the heights, and the same plus a 1024-byte palette for
    // the textures.
    const Case cases[] = {
        {"no wave map", [](TrackSet& s) { s.WaveMap.reset(); }},
        {"empty wave map", [](TrackSet& s) { s.WaveMap = Bytes{}; }},
        {"no .trk", [](TrackSet& s) { s.Trk.reset(); }},
        {"empty .trk", [](TrackSet& s) { s.Trk = Bytes{}; }},
        {"not a container", [](TrackSet& s) { (*s.Trk)[3] = 'X'; }},
        {"no SkyM",
         [&](TrackSet& s) {
             s.Trk = MakeContainer({{"SpPt", start, {}}, {"FEnd", {}, {}}});
         }},
        {"SkyM after FEnd",
         [&](TrackSet& s) {
             s.Trk = MakeContainer({{"SpPt", start, {}}, {"FEnd", {}, {}}, {"SkyM", sky, {}}});
         }},
        {"sky name not terminated in its lump",
         [&](TrackSet& s) {
             // All eight bytes are text, so no terminating zero lies within the lump's length.
             s.Trk = MakeContainer({{"SkyM", Bytes{'S', 'k', 'y', '.', 'l', 'c', 'c', 'x'}, {}},
                                    {"SpPt", start, {}},
                                    {"FEnd", {}, {}}});
         }},
        {"no sky map", [](TrackSet& s) { s.Sky.reset(); }},
        {"short sky map", [](TrackSet& s) { s.Sky->resize(1024 + 128 * 1024 - 1); }},
        {"no .alt", [](TrackSet& s) { s.Alt.reset(); }},
        {"short .alt", [](TrackSet& s) { s.Alt->resize(0x40000 - 1); }},
        {"no .tex", [](TrackSet& s) { s.Tex.reset(); }},
        {"short .tex", [](TrackSet& s) { s.Tex->resize(0x40400 - 1); }},
        {"no SpPt",
         [&](TrackSet& s) {
             s.Trk = MakeContainer({{"SkyM", sky, {}}, {"FEnd", {}, {}}});
         }},
        {"short SpPt",
         [&](TrackSet& s) {
             // 28 bytes hold seven of the start point's eight words.
             s.Trk =
                 MakeContainer({{"SkyM", sky, {}}, {"SpPt", Bytes(28, 0), {}}, {"FEnd", {}, {}}});
         }},
    };
    for (const Case& c : cases) {
        TrackSet set = TrackSet::Valid();
        c.change(set);
        EXPECT_EQ(Load(set), 0) << c.what;
        EXPECT_EQ(TrackSpec.TextureFile, nullptr) << c.what << ": no colour grid is left behind";
        // A failed load can leave blocks in the record, and freeing them is up to the caller. It
        // also keeps the next case from reusing a wave map loaded here.
        FreeTrack(EngineLoadSteps);
        EXPECT_EQ(HostHook_LiveAllocations(), live)
            << c.what << ": FreeTrack releases what was loaded";
    }
}

TEST_F(TrackLoading, ANameWithoutRoomForAnExtensionIsRefused) {
    const TrackSet set = TrackSet::Valid();
    // Four characters are replaced in place, so a shorter name is refused. The loop variable is a
    // copy because Load writes to it.
    for (std::string name : {"", "B", "B.t"}) {
        std::string before = name;
        EXPECT_EQ(Load(set, name), 0) << '"' << before << '"';
        EXPECT_EQ(name, before) << "nothing was written";
    }
    EXPECT_EQ(LoadTrack(nullptr, EngineLoadSteps), 0);
    // Checked before any FreeTrack, so the refusal has to come before even the wave map is loaded.
    EXPECT_EQ(HostHook_LiveAllocations(), live) << "nothing was loaded";
}

TEST_F(TrackLoading, AFailedAllocationAtAnyStepFailsTheLoadAndLeaksNothing) {
    // A full load allocates, in order: wave map, .trk, sky map, sky palette,
    // terrain map, texture palette, .tex, the car sprite, the car object's
    // palette, .obs.
    constexpr int Allocations = 10;
    // Fails the first allocation, then the second, and so on. Only the tenth, for the object text,
    // may fail without failing the load. A load step that allocates more or fewer blocks shifts
    // this numbering, and the constant and the list above must follow.
    for (int n = 1; n <= Allocations; n++) {
        HostHook_FailAllocation(n);
        LONG result = Load(TrackSet::Valid());
        // Disarms the hook before the checks, so a failure that was not used up cannot hit a later
        // round.
        HostHook_Reset();
        if (n < Allocations) {
            EXPECT_EQ(result, 0) << "allocation " << n;
        } else {
            EXPECT_EQ(result, 1) << "the object text counts as missing";
            EXPECT_EQ(TrackSpec.ObjectSpecs, nullptr);
        }
        FreeTrack(EngineLoadSteps);
        EXPECT_EQ(HostHook_LiveAllocations(), live) << "allocation " << n;
    }
}

TEST_F(TrackLoading, LoadFileReadsExactlyTheFileAndLoadAbsoluteAtMostTheMaximum) {
    TempFolder folder;
    folder.Write("ten", Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    folder.Write("empty", Bytes{});
    InFolder here(folder.Path());

    // The file was written as "ten", so this also shows that names are matched without regard to
    // case.
    UBYTE* ten = LoadFile("TEN", 0);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(BlockSize(ten), 10u);
    EXPECT_EQ(ten[9], 9);
    // The block from LoadFile belongs to the caller; without this the count in TearDown would not
    // match.
    Free(ten);
    EXPECT_EQ(LoadFile("empty", 0), nullptr) << "an empty file counts as missing";
    EXPECT_EQ(LoadFile("absent", 0), nullptr);
    HostHook_FailAllocation(1);
    EXPECT_EQ(LoadFile("ten", 0), nullptr) << "no memory";

    UBYTE buffer[16];
    // Each byte of the file equals its index, so the 0xEE filling shows exactly where reading
    // stopped.
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(LoadAbsolute("ten", buffer, 4), 1);
    EXPECT_EQ(buffer[3], 3);
    EXPECT_EQ(buffer[4], 0xEE) << "at most the maximum is read";
    // A maximum above the file's 10 bytes is no failure: the call returns 1 and leaves the rest of
    // the buffer untouched.
    EXPECT_EQ(LoadAbsolute("ten", buffer, 16), 1);
    EXPECT_EQ(buffer[9], 9);
    EXPECT_EQ(buffer[10], 0xEE);
    EXPECT_EQ(LoadAbsolute("absent", buffer, 16), 0);
}

} // namespace
