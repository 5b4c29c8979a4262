/*
 * Feeds sprite and object definitions to ParseObjectSpecs as text, then checks the printed lines
 * together with the nodes left in SpriteList and ObjectList. The fixture sets the lists up over a
 * temporary folder and a made terrain map, and its Parse helper passes the text in a block and
 * returns what reached standard output. Tests that loop over cases run Objects_Cleanup and
 * Objects_Setup before each one, because the lists are global and would keep the previous entries.
 * TearDown compares live allocations with the count taken before set-up, so a leak on an error
 * path fails too. The last two tests cover the word functions and the report callback.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "amiga/test_hooks.h"
#include "objects/hue_shift.h"
#include "objects/object_text.h"
#include "objects/objects.h"
#include "platform/options.h"
#include "system/system.h"
#include "track/track.h"
#include "unit/track_fixture.h"

namespace {

// A sprite file of width × height texels at row spacing 1 << shift: the
// palette (seed 9), then texel (x, y) = 1 + (x + y) % 200.
Bytes SpriteFile(int rows, int spacing) {
    Bytes file = MakePalette(9);
    // With 16 rows at spacing 16 the file comes to 1024 + 256 = 1280 bytes, the size that the
    // refusal messages in the tests below quote.
    for (int i = 0; i < rows * spacing; i++)
        file.push_back(std::uint8_t(1 + i % 200));
    return file;
}

// The lists made afresh over a folder with the car sprite and two scenery
// sprite files, and a terrain map whose cell (x, y) has altitude x + y.
class ObjectText : public ::testing::Test {
  protected:
    void SetUp() override {
        Options().Headless = true; // requesters only echo
        folder.Write("Cars/Car1.lcc", MakeCarSprite());
        folder.Write("tree.spr", SpriteFile(16, 16));
        Bytes shortFile = SpriteFile(16, 16);
        // One byte less than tree.spr, 1279 in all, so a 16 × 16 sprite misses its last texel.
        shortFile.pop_back();
        folder.Write("short.spr", shortFile);
        // Two bytes for each cell of a 1024 × 1024 map. The altitude goes into the first byte of
        // the pair and the second stays 0; x + y wraps at 256, which the cell used below does not
        // reach.
        map.resize(0x200000);
        for (int y = 0; y < 1024; y++)
            for (int x = 0; x < 1024; x++)
                map[2 * (y * 1024 + x)] = std::uint8_t(x + y);
        // The global is about to point into this fixture's own vector, so the old pointer is kept
        // for TearDown to put back before the vector is destroyed.
        savedMap = TrackSpec.TerrainMap;
        TrackSpec.TerrainMap = map.data();
        Objects_Cleanup();
        // Counted after the cleanup and before the set-up: this is the level that TearDown must
        // find again once the lists are gone.
        live = HostHook_LiveAllocations();
        ASSERT_EQ(Objects_Setup(), 1);
    }
    void TearDown() override {
        // The lists have to go before the count is compared, since the files and palettes they
        // hold are counted as live until then.
        Objects_Cleanup();
        TrackSpec.TerrainMap = savedMap;
        Options().Headless = false;
        EXPECT_EQ(HostHook_LiveAllocations(), live) << "every file and palette given back";
    }

    // Parses text from a block of exactly its length; returns what it printed.
    std::string Parse(const std::string& text) {
        // No terminating zero is added, so the parser must find the end of the text from the block
        // itself. An empty text still gets one byte, set to 0 below, and therefore ends at its
        // first byte.
        auto* block = static_cast<UBYTE*>(Alloc(ULONG(text.size() ? text.size() : 1), 0));
        block[0] = 0;
        std::memcpy(block, text.data(), text.size());
        ::testing::internal::CaptureStdout();
        ParseObjectSpecs(block);
        std::string out = ::testing::internal::GetCapturedStdout();
        Free(block);
        return out;
    }

    // The text's sprites and objects (the built-in car entries left out).
    std::vector<SpriteSpec*> Sprites() const {
        std::vector<SpriteSpec*> out;
        // Starts at the second node because the first is the built-in car sprite. In an empty list
        // lh_Head points at the tail node, whose ln_Succ is null, so n is tested before it is
        // followed.
        for (Node* n = SpriteList.lh_Head->ln_Succ; n && n->ln_Succ; n = n->ln_Succ)
            out.push_back(reinterpret_cast<SpriteSpec*>(n));
        return out;
    }
    std::vector<ObjectSpec*> Objects() const {
        std::vector<ObjectSpec*> out;
        for (Node* n = ObjectList.lh_Head; n->ln_Succ; n = n->ln_Succ)
            if (n->ln_Pri != -128 || reinterpret_cast<ObjectSpec*>(n)->Width != 983040)
                out.push_back(reinterpret_cast<ObjectSpec*>(n));
        return out;
    }
    // The palette is the first 1024 bytes of the sprite file. at(0) throws when no sprite was
    // defined, where an index would read past the vector.
    const UBYTE* TreePalette() const { return Sprites().at(0)->File; }

    // Must stay declared before here, which is built from its path. Members are destroyed in
    // reverse order, so here ends while the folder object still exists.
    TempFolder folder;
    InFolder here{folder.Path()};
    std::vector<UBYTE> map;
    UBYTE* savedMap = nullptr;
    long live = 0;
};

// Needs exactly what tree.spr holds: 1024 + (15 << 4) + 16 = 1280 bytes. The name has 8
// characters, the full length of the lookup key, so the word after it plays no part in a match.
const std::string Tree = "DefSprite Tree0001 FileName tree.spr Width 16 Height 16 End\n";

TEST_F(ObjectText, KeywordSpellingsSetTheSpriteWidth) {
    // The value may follow a space, an equals sign or both, and a carriage return may end it.
    // "Widths" shows that a word may run on past the keyword and still match.
    const char* spellings[] = {"Width 64 ", "width=64 ", "WIDTH = 64 ", "Width 64\r\n",
                               "Widths 64 "};
    for (const char* spelling : spellings) {
        Objects_Cleanup();
        ASSERT_EQ(Objects_Setup(), 1);
        // Height 1 keeps the sprite within its file at width 64: 1024 + 0 + 64 = 1088 of 1280
        // bytes. Nothing is reported, so the output must be empty.
        std::string out = Parse("DefSprite Tree0001 FileName tree.spr " + std::string(spelling) +
                                "Height 1 End\n");
        ASSERT_EQ(Sprites().size(), 1u) << spelling;
        EXPECT_EQ(Sprites()[0]->Width, 64) << spelling;
        EXPECT_EQ(Sprites()[0]->Shift, 6) << spelling;
        EXPECT_EQ(out, "") << spelling;
    }
}

TEST_F(ObjectText, KeywordPrefixRules) {
    struct Case {
        const char* settings;
        LONG height, frames;
        const char* printed;
    };
    const Case cases[] = {
        {"Heights 3 ", 3, 0, ""},
        {"Hei 3 ", 3, 0, ""},                      // a prefix followed by a space
        {"Hei\n3 ", 2, 0, "Unknown token: Hei\n"}, // followed by a line feed: the 3 goes with it
        {"Colour 5 Height 4 ", 4, 0,
         "Unknown token: Colour\n"}, // an unknown word swallows its value
        {"Frames 19 ", 2, 1, ""},
    };
    for (const Case& c : cases) {
        Objects_Cleanup();
        ASSERT_EQ(Objects_Setup(), 1);
        // Height is already 2 when the case's settings are read, so a result of 2 means that they
        // did not change it. With "Colour 5" only the word is reported; were the 5 not swallowed,
        // it would be reported as an unknown token too.
        std::string out =
            Parse(std::string("DefSprite Tree0001 FileName tree.spr Width 16 Height 2 ") +
                  c.settings + "End\n");
        ASSERT_EQ(Sprites().size(), 1u) << c.settings;
        EXPECT_EQ(Sprites()[0]->Height, c.height) << c.settings;
        EXPECT_EQ(Sprites()[0]->Frames, c.frames) << c.settings;
        EXPECT_EQ(out, c.printed) << c.settings;
    }
}

TEST_F(ObjectText, SpriteShiftIsTheRoundedLogarithmOfTheWidth) {
    // The base 2 logarithm is rounded to the nearest whole number, not up: 90 gives 6.49 and so 6,
    // while 100 gives 6.64 and so 7. The turning point between 7 and 8 is 2 to the power 7.5,
    // about 181.02, hence the pair 181 and 182.
    const LONG widths[][2] = {{100, 7}, {90, 6}, {128, 7}, {1, 0}, {3, 2}, {181, 7}, {182, 8}};
    for (const auto& [width, shift] : widths) {
        Objects_Cleanup();
        ASSERT_EQ(Objects_Setup(), 1);
        // There is no FileName, so the sprite is reported as unusable, but it stays in the list
        // with its shift worked out. The printed line is ignored here.
        Parse("DefSprite Tree0001 Width " + std::to_string(width) + " End");
        ASSERT_EQ(Sprites().size(), 1u);
        EXPECT_EQ(Sprites()[0]->Shift, shift) << "width " << width;
    }
}

TEST_F(ObjectText, ObjectSettingsInCellsAndTheConfirmationLine) {
    std::string out = Parse(Tree + "DefObject Obj00001 Priority 200 XPos 3 YPos -2 ZPos 5 Width 4 "
                                   "Height 6 Length 1 Sprite Tree0001 End\n"
                                   "DefObject Obj00002 Priority -1 XPos abc End\n");
    EXPECT_EQ(out, "Defined Obj00001\nDefined Obj00002\n");
    ASSERT_EQ(Objects().size(), 2u);
    // The list runs from high to low priority, not in text order. 200 does not fit a signed byte
    // and becomes 200 - 256 = -56, which puts Obj00001 behind Obj00002.
    const ObjectSpec* first = Objects()[1]; // -1 stands in front of -56
    EXPECT_EQ(Objects()[0]->Node.ln_Pri, -1);
    EXPECT_EQ(Objects()[0]->X, 0) << "a value that is not a number reads as 0";
    EXPECT_EQ(first->Node.ln_Pri, -56) << "priority 200 as a signed byte";
    // Positions and sizes in the text are whole cells, and one cell is 1 << 14 = 16384 units.
    EXPECT_EQ(first->X, 3 << 14);
    EXPECT_EQ(first->Y, -2 * 16384);
    EXPECT_EQ(first->Z, 5 << 14);
    EXPECT_EQ(first->Width, 4 << 14);
    EXPECT_EQ(first->Height, 6 << 14);
    EXPECT_EQ(first->Length, 1 << 14);
    const SpriteSpec* tree = Sprites().at(0);
    EXPECT_EQ(first->Sprite, tree);
    // The texels start straight after the 1024-byte palette in the same file block, so the object
    // points into the sprite's memory instead of holding its own copy.
    EXPECT_EQ(first->Pixels, tree->File + 1024);
    EXPECT_EQ(first->SpriteWidth, 16);
    EXPECT_EQ(first->SpriteHeight, 16);
    EXPECT_EQ(first->SpriteShift, 4);
    ASSERT_NE(first->Palette, nullptr);
    EXPECT_EQ(std::memcmp(first->Palette, tree->File, 1024), 0) << "hue 0, saturation 256: a copy";
    // An object's palette block holds two tables of 1024 bytes, and both start out equal.
    EXPECT_EQ(std::memcmp(first->Palette + 1024, tree->File, 1024), 0);
}

TEST_F(ObjectText, GroundPlacement) {
    // Cell (4, 6) has altitude 10: Z = 16384 + 10 × 8192.
    Parse(Tree + "DefObject Obj00001 XPos 4 YPos 6 Height 2 Sprite Tree0001 End\n"
                 "DefObject Obj00002 XPos 4 YPos 6 Height 2 ZPos 0 End\n");
    ASSERT_EQ(Objects().size(), 2u);
    // In cells this is 98304 / 16384 = 6. The second object gets the same height, so the text
    // cannot ask for height 0 itself.
    EXPECT_EQ(Objects()[0]->Z, 98304);
    EXPECT_EQ(Objects()[1]->Z, 98304) << "a ZPos of 0 counts as none";
}

TEST_F(ObjectText, HueAndSaturationActThroughALaterSprite) {
    struct Case {
        const char* settings;
        LONG hue, saturation; // -1: the palette is copied
    };
    // The palette is made at the moment Sprite is read, from the hue and saturation known by then,
    // so a Hue that follows comes too late. Without settings the values are hue 0 and saturation
    // 256; 255 still counts as a plain copy and 254 is the first that converts.
    const Case cases[] = {
        {"Hue 300 Sprite Tree0001 ", 300, 256},     {"Sprite Tree0001 Hue 300 ", -1, 0},
        {"H 5 Sprite Tree0001 ", 5, 256}, // "H" is Hue, not Height
        {"Saturation 255 Sprite Tree0001 ", -1, 0}, {"Saturation 254 Sprite Tree0001 ", 0, 254},
        {"S 100 Sprite Tree0001 ", 0, 100},
    };
    for (const Case& c : cases) {
        Objects_Cleanup();
        ASSERT_EQ(Objects_Setup(), 1);
        Parse(Tree + "DefObject Obj00001 " + c.settings + "End\n");
        ASSERT_EQ(Objects().size(), 1u) << c.settings;
        const ObjectSpec* object = Objects()[0];
        // Shows that "H 5" did not end up in Height.
        EXPECT_EQ(object->Height, 0) << c.settings;
        UBYTE expected[1024];
        if (c.hue < 0)
            std::memcpy(expected, TreePalette(), 1024);
        else
            ShiftHue(TreePalette(), expected, c.hue, c.saturation);
        EXPECT_EQ(std::memcmp(object->Palette, expected, 1024), 0) << c.settings;
        EXPECT_EQ(std::memcmp(object->Palette + 1024, expected, 1024), 0) << c.settings;
    }
    // Saturation 254 goes through the conversion, which is not a copy.
    UBYTE converted[1024];
    ShiftHue(TreePalette(), converted, 0, 254);
    // If the conversion gave back the same bytes, the case of saturation 254 above would pass for
    // a plain copy too and prove nothing.
    EXPECT_NE(std::memcmp(converted, TreePalette(), 1024), 0);
}

TEST_F(ObjectText, SpriteLookup) {
    struct Case {
        const char* text;
        const char* printed;
        bool found;
    };
    // The key is 8 bytes taken from where the name starts. "Tree Width" gives "Tree Wid" in both
    // definitions and matches; "Tree FileName" gives "Tree Fil" against "Tree End" and does not. A
    // failed lookup is only reported: the object is still defined, without a picture.
    const Case cases[] = {
        {"DefObject Obj00001 Sprite Tree0001 End\nDefSprite Tree0001 FileName tree.spr Width 16 "
         "Height 16 End\n",
         "DefObject: Can't find sprite!\nDefined Obj00001\n", false}, // defined after the object
        {"DefSprite tree0001 FileName tree.spr Width 16 Height 16 End\n"
         "DefObject Obj00001 Sprite Tree0001 End\n",
         "DefObject: Can't find sprite!\nDefined Obj00001\n", false}, // names are case sensitive
        // Shorter than 8 bytes: the bytes after the name are part of the key.
        {"DefSprite Tree Width 16 Height 16 FileName tree.spr End\n"
         "DefObject Obj00001 Sprite Tree Width 2 End\n",
         "Defined Obj00001\n", true},
        {"DefSprite Tree FileName tree.spr Width 16 Height 16 End\n"
         "DefObject Obj00001 Sprite Tree End\n",
         "DefObject: Can't find sprite!\nDefined Obj00001\n", false},
    };
    for (const Case& c : cases) {
        Objects_Cleanup();
        ASSERT_EQ(Objects_Setup(), 1);
        EXPECT_EQ(Parse(c.text), c.printed) << c.text;
        ASSERT_EQ(Objects().size(), 1u) << c.text;
        EXPECT_EQ(Objects()[0]->Palette != nullptr, c.found) << c.text;
        EXPECT_EQ(Objects()[0]->Pixels != nullptr, c.found) << c.text;
        EXPECT_EQ(Objects()[0]->SpriteWidth, c.found ? 16 : 0) << c.text;
    }
}

TEST_F(ObjectText, ASpriteNamedCar1IsShadowedByTheBuiltInCar) {
    Parse("DefSprite Car1.spr FileName tree.spr Width 16 Height 16 End\n"
          "DefObject Obj00001 Sprite Car1.spr End\n");
    ASSERT_EQ(Objects().size(), 1u);
    // The search takes the first match from the head of the list, where the built-in car stands
    // under the same 8 characters. The width of 128 confirms it, as the text's own sprite has 16.
    EXPECT_EQ(Objects()[0]->Sprite, reinterpret_cast<SpriteSpec*>(SpriteList.lh_Head));
    EXPECT_EQ(Objects()[0]->SpriteWidth, 128);
}

TEST_F(ObjectText, TopLevelWords) {
    struct Case {
        const char* text;
        const char* printed;
        size_t sprites;
    };
    // An unknown word at the top level takes the next word with it, so "Foo" also removes "Bar".
    // An End at the top level stops the parse, which is why Tree0002 is never made. A sprite joins
    // the list only at its own End.
    const Case cases[] = {
        {"Foo Bar DefSprite Tree0001 Width 4 Height 4 End", "Unknown DefType: Foo\n", 1},
        // No top-level End, with or without trailing line feeds.
        {"DefSprite Tree0001 Width 4 Height 4 End\n\n\n", "", 1},
        {"DefSprite Tree0001 Width 4 Height 4 End End DefSprite Tree0002 Width 4 End", "", 1},
        // A blank first line: the empty word and "DefSprite" are skipped,
        // the name is read at the top level.
        {"\nDefSprite Tree0001 Width 4 End\n",
         "Unknown DefType: \nUnknown DefType: Tree0001\n"
         "Unknown DefType: 4\n",
         0},
        // A leading space: the empty word is a prefix of "DefSprite", so the
        // real "DefSprite" becomes the name and the settings slip by a word.
        {" DefSprite Tree0001 Width 4 End",
         "Unknown token: Tree0001\nUnknown token: 4\nUnknown DefType: 4\n", 0},
        // The text ends inside a block: its last keyword comes back to the top.
        {"DefSprite Tree0001 Width 4 Height", "Unknown DefType: Height\n", 0},
        {"DefSprite Tree0001 Width 4\n\n", "Unknown DefType: Width\n", 0},
        {"DefSprite Tree0001", "", 0},
        {"DefSprite", "", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        Objects_Cleanup();
        ASSERT_EQ(Objects_Setup(), 1);
        // Sprites without a file are reported at their End.
        std::string out = Parse(c.text);
        std::string withoutUnusable;
        for (size_t at = 0; at < out.size();) {
            // One past the line feed, so that a kept line includes it and can be compared with the
            // expected text.
            size_t end = out.find('\n', at) + 1;
            std::string line = out.substr(at, end - at);
            if (line.rfind("Sprite ", 0) != 0) withoutUnusable += line;
            at = end;
        }
        EXPECT_EQ(withoutUnusable, c.printed) << "text: " << c.text;
        EXPECT_EQ(Sprites().size(), c.sprites) << "text: " << c.text;
    }
}

TEST_F(ObjectText, TheTextEndsAtItsFirstZeroByte) {
    std::string text = Tree + "DefObject Obj00001 Sprite Tree0001 End\n";
    // Overwrites the D of "DefObject". The rest of the definition is still in the block but must
    // not be read.
    text[Tree.size()] = 0;
    EXPECT_EQ(Parse(text), "");
    EXPECT_EQ(Objects().size(), 0u);
}

// No text at all (a null block) is an empty text, read without touching it.
TEST_F(ObjectText, NoBlockIsAnEmptyText) {
    // The leading :: picks the parser's own type; inside this namespace the plain name means the
    // fixture.
    const ::ObjectText none = ObjectTextOf(nullptr);
    EXPECT_EQ(none.Begin, nullptr);
    EXPECT_EQ(none.End, nullptr);
    ::testing::internal::CaptureStdout();
    ParseObjectSpecs(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Objects().size(), 0u);
    EXPECT_EQ(Sprites().size(), 0u);
}

TEST_F(ObjectText, UnusableSpritesAreReportedAndNeverGiveAPicture) {
    struct Case {
        const char* sprite;
        const char* printed;
    };
    const Case cases[] = {
        {"DefSprite Bad00001 Width 16 Height 16 End\n",
         "Sprite Bad00001 cannot be used: it has no FileName\n"},
        {"DefSprite Bad00001 FileName tree.spr Width 0 Height 16 End\n",
         "Sprite Bad00001 cannot be used: its Width (0) or Height (16) is 0 or less\n"},
        {"DefSprite Bad00001 FileName tree.spr Width 16 Height -1 End\n",
         "Sprite Bad00001 cannot be used: its Width (16) or Height (-1) is 0 or less\n"},
        // 1024 + (15 << 4) + 16 bytes are needed; the file is one short.
        {"DefSprite Bad00001 FileName short.spr Width 16 Height 16 End\n",
         "Sprite Bad00001 cannot be used: its file holds 1279 bytes, Width 16 and Height 16 need "
         "1280\n"},
        {"DefSprite Bad00001 FileName tree.spr Width 16 Height 17 End\n",
         "Sprite Bad00001 cannot be used: its file holds 1280 bytes, Width 16 and Height 17 need "
         "1296\n"},
    };
    for (const Case& c : cases) {
        Objects_Cleanup();
        ASSERT_EQ(Objects_Setup(), 1);
        // The object names the sprite just refused. No "Can't find sprite!" is expected, so the
        // sprite is still found by name but hands over neither palette nor texels.
        std::string out = Parse(std::string(c.sprite) + "DefObject Obj00001 Sprite Bad00001 End\n");
        EXPECT_EQ(out, std::string(c.printed) + "Defined Obj00001\n");
        ASSERT_EQ(Objects().size(), 1u);
        EXPECT_EQ(Objects()[0]->Palette, nullptr) << c.sprite;
        EXPECT_EQ(Objects()[0]->Pixels, nullptr) << c.sprite;
        EXPECT_EQ(Objects()[0]->SpriteWidth, 0) << c.sprite;
    }
    // Long enough for 15 rows: the last row needs only its 16 shown bytes.
    Objects_Cleanup();
    ASSERT_EQ(Objects_Setup(), 1);
    // 1024 + (14 << 4) + 16 = 1264 bytes are needed and the file has 1279.
    EXPECT_EQ(Parse("DefSprite Ok000001 FileName short.spr Width 16 Height 15 End\n"), "");
}

TEST_F(ObjectText, AMissingSpriteFileEndsTheParse) {
    std::string out = Parse("DefSprite Tree0001 FileName absent.spr Width 4 End\n" + Tree +
                            "DefObject Obj00001 End\n");
    // Unlike an unusable sprite, a file that cannot be loaded stops everything: the valid sprite
    // and the object after it are not read, and the failed sprite does not stay in the list.
    EXPECT_EQ(out, "Can't Load Sprite\n");
    EXPECT_EQ(Sprites().size(), 0u);
    EXPECT_EQ(Objects().size(), 0u);
}

TEST_F(ObjectText, ANameNearTheEndTakesZeroBytes) {
    // "Obj End" is 7 bytes before the end of the text: the eighth is 0.
    EXPECT_EQ(Parse("DefObject Obj End"), "Defined Obj End\n");
    EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(ObjectText, OutOfMemoryForAPaletteEndsTheParse) {
    // Allocated before the failure is armed, so the block itself is not counted; the Parse helper
    // would allocate its block afterwards. The text has to stay below 200 bytes, and zeros fill
    // the remainder.
    auto* block = static_cast<UBYTE*>(Alloc(200, 0));
    const std::string text =
        Tree + "DefObject Obj00001 Sprite Tree0001 End\nDefObject Obj00002 End\n";
    std::memcpy(block, text.data(), text.size());
    std::memset(block + text.size(), 0, 200 - text.size());
    HostHook_FailAllocation(2); // the sprite file, then the palette
    ::testing::internal::CaptureStdout();
    ParseObjectSpecs(block);
    std::string out = ::testing::internal::GetCapturedStdout();
    // Must come before later allocations, so that the armed failure cannot reach into another
    // test.
    HostHook_Reset();
    Free(block);
    EXPECT_EQ(out, "DefObject: Out of memory!\n");
    EXPECT_EQ(Sprites().size(), 1u);
    EXPECT_EQ(Objects().size(), 0u);
}

TEST(ObjectTextWords, NextWordAndCmpNoCaseStayInsideTheText) {
    // Has no zero at the end, so only the End pointer of the text marks where reading must stop. A
    // run of space, equals sign, tab and line feed counts as one separator.
    UBYTE bytes[] = {'W', 'i', 'd', ' ', '=', '\t', '\n', 'x'};
    const ::ObjectText text{bytes, bytes + sizeof bytes};
    EXPECT_EQ(NextWord(text, bytes), bytes + 7);
    EXPECT_EQ(NextWord(text, bytes + 3), bytes + 7) << "from a separator: the word after";
    EXPECT_EQ(NextWord(text, bytes + 7), nullptr);
    EXPECT_EQ(CmpNoCase("Width", text, bytes), 1) << "a prefix followed by a space";
    EXPECT_EQ(CmpNoCase("Height", text, bytes), 0);
    EXPECT_EQ(CmpNoCase("X", text, bytes + 7), 1) << "x at the end of the text";
    EXPECT_EQ(CmpNoCase("XPos", text, bytes + 7), 1) << "the end of the text reads as 0";
    // The text is now just "Wi". Its end reads as 0, which closes a prefix just as a space does.
    const ::ObjectText cut{bytes, bytes + 2};
    EXPECT_EQ(CmpNoCase("Width", cut, bytes), 1);
    EXPECT_EQ(NextWord(cut, bytes), nullptr);
    // The base comes first: 2 to the power 3 is 8.
    EXPECT_DOUBLE_EQ(LogN(2.0, 8.0), 3.0);
}

} // namespace

namespace {

void CollectInto(void* context, const char* line, bool requester) {
    // The context is the vector given in the report. Building a string copies the line, so the
    // list does not depend on the parser's buffer, and "! " marks lines meant for a requester.
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(requester ? "! " : "") +
                                                               line);
}

TEST_F(ObjectText, AToolCanTakeTheReportLines) {
    std::vector<std::string> lines;
    const ObjectTextReport report = {CollectInto, &lines};
    SetObjectTextReport(&report);
    const std::string out = Parse(Tree + "DefObject Obj00001 Sprite Missing1 Colour 3 End\n");
    // Back to standard output before report and lines go out of scope; the other tests capture
    // their messages there.
    SetObjectTextReport(nullptr);
    EXPECT_EQ(out, "") << "nothing on standard output";
    EXPECT_EQ(lines, (std::vector<std::string>{"! DefObject: Can't find sprite!",
                                               "Unknown token: Colour", "Defined Obj00001"}));
}

} // namespace
