/*
 * Checks how six keypad keys change the picture's colour balance. A key press goes through a real
 * input object, HandleInput_ColourBalance steps gamma, contrast or brightness in ViewSpec,
 * GammaTable is rebuilt from the three settings, and the working palettes are written from their
 * base copies through that table. The first tests call BuildGammaTable alone; the rest use a
 * fixture with a loaded track. Settings, table, on-screen display fields, track and object list
 * are all globals, so the fixture sets them to a known state before a test and clears or frees
 * them after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "amiga/raw_keys.h"
#include "colour/colour_balance.h"
#include "engine/load_steps.h"
#include "input/input.h"
#include "input/input_setup.h"
#include "objects/objects.h"
#include "render/osd.h"
#include "render/view.h"
#include "system/system.h"
#include "track/track.h"
#include "unit/track_fixture.h"

namespace {

// Table entries at i = 0, 1, 64, 127, 128, 192, 254, 255.
constexpr int Probes[] = {0, 1, 64, 127, 128, 192, 254, 255};

TEST(BuildGammaTable, GivesTheWorkedEntries) {
    struct Case {
        LONG gamma, contrast, brightness;
        LONG entries[8];
    };
    // Contrast scales the distance from 128 by (256 + contrast) / 256, rounding down, then
    // brightness is added and the result is held to 0..255. With contrast 16, entry 64 is 128 - 64
    // * 272 / 256 = 60, and entry 254 would be 261, so it stops at 255. Gamma bends the middle and
    // leaves both ends alone: 4 lifts entry 128 to 132 while 0 and 255 stay.
    const Case cases[] = {
        {0, 0, 0, {0, 1, 64, 127, 128, 192, 254, 255}},
        {4, 0, 0, {0, 1, 67, 131, 132, 195, 254, 255}},
        {-4, 0, 0, {0, 1, 61, 123, 124, 189, 254, 255}},
        {32, 0, 0, {0, 1, 82, 149, 150, 206, 254, 255}},
        {-32, 0, 0, {0, 1, 48, 105, 106, 175, 254, 255}},
        {0, 16, 0, {0, 0, 60, 126, 128, 196, 255, 255}},
        {0, -16, 0, {8, 8, 68, 127, 128, 188, 246, 247}}, // -119.06 rounds down to -120
        {0, 0, 4, {4, 5, 68, 131, 132, 196, 255, 255}},
        {0, 0, -4, {0, 0, 60, 123, 124, 188, 250, 251}},
        {0, -256, 0, {128, 128, 128, 128, 128, 128, 128, 128}}, // contrast factor 0
    };
    for (const Case& c : cases) {
        BuildGammaTable(c.gamma, c.contrast, c.brightness);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(GammaTable[Probes[k]], c.entries[k])
                << "(" << c.gamma << ", " << c.contrast << ", " << c.brightness << ") entry "
                << Probes[k];
    }
}

TEST(BuildGammaTable, ExtremeSettingsOnlyPushEntriesAgainst0And255) {
    // These are the ends of the signed 16-bit range, which the ViewSpec fields can reach because
    // they wrap. An entry outside 0..255 would not fit a palette byte.
    const LONG settings[][3] = {
        {32767, 0, 0}, {-32768, 0, 0}, {0, 32767, 0},         {0, -32768, 0},
        {0, 0, 32767}, {0, 0, -32768}, {32767, 32767, 32767}, {-32768, -32768, -32768},
    };
    for (const auto& s : settings) {
        BuildGammaTable(s[0], s[1], s[2]);
        for (int i = 0; i < 256; ++i) {
            ASSERT_GE(GammaTable[i], 0) << s[0] << " " << s[1] << " " << s[2] << " entry " << i;
            ASSERT_LE(GammaTable[i], 255) << s[0] << " " << s[1] << " " << s[2] << " entry " << i;
        }
    }
}

// A loaded track (sky, terrain and the built-in car object) with two more
// objects: one with its own palette, one whose sprite was not found. The keys
// come through a real input object.
class ColourBalance : public ::testing::Test {
  protected:
    void SetUp() override {
        // All three settings at zero give a table that maps each value to itself, so expected
        // results can be counted from there.
        ViewSpec = {};
        OSDCounter = 0;
        OSDGraphic = 0;
        // A zeroed table differs from any table built from neutral settings, which lets a test
        // tell whether a rebuild took place.
        std::memset(GammaTable, 0, sizeof GammaTable);
        {
            // The guard lives only inside this block, so it is gone again before the objects are
            // added.
            InFolder here(folder.TrackDir());
            std::string name = "B.trk";
            ASSERT_EQ(LoadTrack(name.data(), EngineLoadSteps), 1);
        }
        AddObject(true);
        AddObject(false);
        myic = Input_Create();
        ASSERT_NE(myic, nullptr);
    }
    void TearDown() override {
        myic->Dispose(myic);
        myic = nullptr;
        FreeTrack(EngineLoadSteps);
        ViewSpec = {};
        OSDCounter = 0;
        OSDGraphic = 0;
    }

    // Objects are owned by ObjectList and released by FreeTrack.
    void AddObject(bool withPalette) {
        // The block starts zeroed, so without the branch below Palette stays null, which stands
        // for a sprite that was not found.
        auto* object = static_cast<ObjectSpec*>(std::calloc(1, sizeof(ObjectSpec)));
        if (withPalette) {
            // Two palettes of 1024 bytes lie back to back: the working copy first, then the base
            // it is computed from. Both start out equal, as they are before any balance is
            // applied.
            object->Palette = static_cast<UBYTE*>(Alloc(2048, 0));
            Bytes palette = MakePalette(0x5A);
            std::memcpy(object->Palette, palette.data(), 1024);
            std::memcpy(object->Palette + 1024, palette.data(), 1024);
        }
        // The list links the node inside the object itself, so the object must stay allocated for
        // as long as it is listed.
        AddTail(&ObjectList, &object->Node);
    }

    // Every balanced palette as (working copy, base copy).
    struct Pair {
        // Both pointers refer to the live palettes, so a Pair shows later changes and has to be
        // copied to keep an earlier state.
        std::string name;
        UBYTE* working;
        const UBYTE* base;
    };
    // The sky keeps its base in a separate block, while the terrain and the objects keep theirs
    // 1024 bytes after the working copy. The sky comes first, and tests rely on that when they use
    // index 0.
    std::vector<Pair> Palettes() const {
        std::vector<Pair> pairs = {
            {"sky", TrackSpec.SkyMap, TrackSpec.LoadedSkyPalette},
            {"terrain", TrackSpec.TexturePalette, TrackSpec.TexturePalette + 1024},
        };
        int n = 0;
        // An Exec list ends in a tail node whose ln_Succ is null, so the loop stops before
        // treating that node as an object. The count includes objects without a palette, so a name
        // gives the position in the list.
        for (Node* node = ObjectList.lh_Head; node->ln_Succ; node = node->ln_Succ, ++n) {
            // The cast is valid only while Node is the first member of ObjectSpec.
            auto* object = reinterpret_cast<ObjectSpec*>(node);
            if (object->Palette)
                pairs.push_back(
                    {"object " + std::to_string(n), object->Palette, object->Palette + 1024});
        }
        return pairs;
    }
    // Returns the bytes by value in the order of Palettes(), so a result taken earlier can be
    // compared after the palettes have been rewritten.
    std::vector<std::vector<UBYTE>> WorkingCopies() const {
        std::vector<std::vector<UBYTE>> copies;
        for (const Pair& p : Palettes())
            copies.emplace_back(p.working, p.working + 1024);
        return copies;
    }

    void Press(UWORD code) { myic->StoreKey(myic, code); }
    void Release(UWORD code) { myic->StoreKey(myic, code | IECODE_UP_PREFIX); }
    // Both events are stored before the handler polls, so this also shows that a key pressed and
    // released between two frames still counts as one step.
    void Tap(UWORD code) {
        Press(code);
        Release(code);
        HandleInput_ColourBalance();
    }

    // Constructed before SetUp and destroyed after TearDown, so the folder object outlives the
    // loaded track.
    TrackFolder folder;
};

// Tests that loop over Palettes() would pass unnoticed if one kind were missing. The object
// without a palette adds no pair.
TEST_F(ColourBalance, TheTrackHasEveryKindOfPalette) {
    // sky, terrain, the built-in car object and the extra object
    EXPECT_EQ(Palettes().size(), 4u);
}

TEST_F(ColourBalance, EachPadKeyStepsItsSettingAndNamesIt) {
    struct Case {
        UWORD code;
        const char* key;
        WORD gamma, contrast, brightness;
        LONG graphic;
    };
    const Case cases[] = {
        {RawKeyPad7, "pad 7", 4, 0, 0, 2},  {RawKeyPad1, "pad 1", -4, 0, 0, 2},
        {RawKeyPad8, "pad 8", 0, 16, 0, 0}, {RawKeyPad2, "pad 2", 0, -16, 0, 0},
        {RawKeyPad9, "pad 9", 0, 0, 4, 1},  {RawKeyPad3, "pad 3", 0, 0, -4, 1},
    };
    for (const Case& c : cases) {
        ViewSpec = {};
        // Neither -1 nor 5 is a value the handler leaves behind, so the checks below prove that it
        // wrote both fields.
        OSDGraphic = -1;
        OSDCounter = 5;
        Tap(c.code);
        EXPECT_EQ(ViewSpec.Gamma, c.gamma) << c.key;
        EXPECT_EQ(ViewSpec.Contrast, c.contrast) << c.key;
        EXPECT_EQ(ViewSpec.Brightness, c.brightness) << c.key;
        EXPECT_EQ(OSDGraphic, c.graphic) << c.key;
        EXPECT_EQ(OSDCounter, 1024) << c.key;
    }
}

TEST_F(ColourBalance, AHeldKeyRepeatsItsStepAndRebuildsEveryFrame) {
    Press(RawKeyPad7); // held
    // Taken before the first step, so the comparison in the loop uses the palette as it was
    // loaded.
    std::vector<UBYTE> sky(TrackSpec.LoadedSkyPalette, TrackSpec.LoadedSkyPalette + 1024);
    // Entry 64 of the neutral table is 64; the first step, gamma 4, already gives 67.
    LONG previous = 64;
    for (int frame = 1; frame <= 3; ++frame) {
        HandleInput_ColourBalance();
        EXPECT_EQ(ViewSpec.Gamma, 4 * frame) << "frame " << frame;
        // Every frame lifts the curve further: entry 64 grows each time.
        EXPECT_GT(GammaTable[64], previous) << "frame " << frame;
        previous = GammaTable[64];
        // The working colour comes from the loaded one through the current table. Remapping the
        // previous frame's result instead would pile the steps up.
        EXPECT_EQ(PaletteEntry(TrackSpec.SkyMap, 64)[PaletteRed],
                  GammaTable[PaletteEntry(sky.data(), 64)[PaletteRed]])
            << "frame " << frame;
    }
    Release(RawKeyPad7);
    HandleInput_ColourBalance(); // the release was read: no more steps
    EXPECT_EQ(ViewSpec.Gamma, 12);
}

TEST_F(ColourBalance, KeysOfOneFrameAddUpAndTheLastInOrderIsShown) {
    Press(RawKeyPad8);
    Press(RawKeyPad9);
    HandleInput_ColourBalance();
    EXPECT_EQ(ViewSpec.Contrast, 16);
    EXPECT_EQ(ViewSpec.Brightness, 4);
    EXPECT_EQ(ViewSpec.Gamma, 0);
    EXPECT_EQ(OSDGraphic, 1) << "brightness is polled after contrast";
    EXPECT_EQ(GammaTable[128], 132) << "the table holds both changes";
}

TEST_F(ColourBalance, OppositeKeysCancelButStillRebuildAndShow) {
    // Set directly, so the table knows nothing of it until the handler runs. Gamma then goes 0 + 4
    // - 4 = 0, and a rebuild can be seen only through this contrast.
    ViewSpec.Contrast = 32;
    Press(RawKeyPad7);
    Press(RawKeyPad1);
    HandleInput_ColourBalance();
    EXPECT_EQ(ViewSpec.Gamma, 0);
    EXPECT_EQ(OSDGraphic, 2);
    EXPECT_EQ(OSDCounter, 1024);
    // Contrast 32 was never built into the table; now it is.
    EXPECT_EQ(GammaTable[0], 0);
    // 128 - 64 * 288 / 256 = 56. Entry 0 would be -16 and is held at 0.
    EXPECT_EQ(GammaTable[64], 56);
    EXPECT_NE(WorkingCopies()[0],
              std::vector<UBYTE>(TrackSpec.LoadedSkyPalette, TrackSpec.LoadedSkyPalette + 1024));
}

TEST_F(ColourBalance, NoKeyChangesNothing) {
    OSDCounter = 300;
    OSDGraphic = 1;
    auto before = WorkingCopies();
    HandleInput_ColourBalance();
    EXPECT_EQ(OSDCounter, 300);
    EXPECT_EQ(OSDGraphic, 1);
    EXPECT_EQ(GammaTable[128], 0) << "the table is not built without a change";
    EXPECT_EQ(WorkingCopies(), before);
}

TEST_F(ColourBalance, SettingsWrapAsSixteenBitFields) {
    ViewSpec.Gamma = 32764;
    ViewSpec.Contrast = -32768;
    ViewSpec.Brightness = 32767;
    Press(RawKeyPad7);
    Press(RawKeyPad2);
    Press(RawKeyPad9);
    HandleInput_ColourBalance();
    // 32764 + 4 = 32768 wraps to -32768, -32768 - 16 wraps to 32752, and 32767 + 4 wraps to
    // -32765.
    EXPECT_EQ(ViewSpec.Gamma, -32768);
    EXPECT_EQ(ViewSpec.Contrast, 32752);
    EXPECT_EQ(ViewSpec.Brightness, -32765);
}

TEST_F(ColourBalance, EveryWorkingPaletteIsItsBaseThroughTheTableAndByte0IsKept) {
    // Walks through gamma 4 and 8, contrast -16, then brightness -4, -8 and -12, with all palettes
    // compared after each step.
    const UWORD keys[] = {RawKeyPad7, RawKeyPad7, RawKeyPad2, RawKeyPad3, RawKeyPad3, RawKeyPad3};
    for (UWORD key : keys) {
        Tap(key);
        for (const Pair& p : Palettes()) {
            for (ULONG e = 0; e < PaletteEntries; ++e) {
                const UBYTE* working = PaletteEntry(p.working, e);
                const UBYTE* base = PaletteEntry(p.base, e);
                ASSERT_EQ(working[PaletteUnused], base[PaletteUnused])
                    << p.name << " byte 0 of " << e;
                for (ULONG ch = PaletteRed; ch <= PaletteBlue; ++ch)
                    ASSERT_EQ(working[ch], GammaTable[base[ch]])
                        << p.name << " entry " << e << " byte " << ch;
            }
        }
    }
    // The palettes are not all alike: each is remapped from its own base.
    EXPECT_NE(PaletteEntry(Palettes()[0].base, 7)[PaletteBlue],
              PaletteEntry(Palettes()[1].base, 7)[PaletteBlue]);
}

TEST_F(ColourBalance, BaseCopiesNeverChange) {
    std::vector<std::vector<UBYTE>> bases;
    for (const Pair& p : Palettes())
        bases.emplace_back(p.base, p.base + 1024);
    // The steps add up to contrast -32 with gamma and brightness back at 0, so the bases are
    // compared while the working copies are still balanced.
    for (UWORD key : {RawKeyPad7, RawKeyPad8, RawKeyPad9, RawKeyPad1, RawKeyPad2, RawKeyPad3,
                      RawKeyPad2, RawKeyPad2})
        Tap(key);
    for (size_t k = 0; k < bases.size(); ++k)
        EXPECT_EQ(std::vector<UBYTE>(Palettes()[k].base, Palettes()[k].base + 1024), bases[k])
            << Palettes()[k].name;
}

// Rounding and clamping lose information, so a step could not be undone from the working copy. It
// comes back exactly because each rebuild starts at the base.
TEST_F(ColourBalance, SteppingUpAndBackDownRestoresEveryWorkingPaletteExactly) {
    struct Case {
        const char* what;
        UWORD up, down;
    };
    const Case cases[] = {
        {"gamma", RawKeyPad7, RawKeyPad1},
        {"contrast", RawKeyPad8, RawKeyPad2},
        {"brightness", RawKeyPad9, RawKeyPad3},
    };
    auto loaded = WorkingCopies();
    for (const Case& c : cases) {
        Tap(c.up);
        EXPECT_NE(WorkingCopies(), loaded) << c.what << " up changes the palettes";
        Tap(c.down);
        EXPECT_EQ(WorkingCopies(), loaded) << c.what << " up and down from the start";
    }
    // From a balanced state too: down then up.
    for (UWORD key : {RawKeyPad7, RawKeyPad7, RawKeyPad2, RawKeyPad9})
        Tap(key);
    auto balanced = WorkingCopies();
    for (const Case& c : cases) {
        Tap(c.down);
        Tap(c.up);
        EXPECT_EQ(WorkingCopies(), balanced) << c.what << " down and up from (8, -16, 4)";
    }
}

} // namespace
