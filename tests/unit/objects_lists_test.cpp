/*
 * Checks how the sprite list and the object list are built, ordered, searched and released. Each
 * test writes a car sprite file into a temporary folder and runs Objects_Setup, which fills the
 * global SpriteList and ObjectList; the nodes are then read back by casting the list heads. The
 * lists outlive a test, so the fixture calls Objects_Cleanup before and after it and compares the
 * number of live blocks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "amiga/test_hooks.h"
#include "objects/hue_shift.h"
#include "objects/objects.h"
#include "system/system.h"
#include "track/track.h"
#include "unit/track_fixture.h"

namespace {

// A folder holding "Cars/Car1.lcc", made the current directory.
class ObjectLists : public ::testing::Test {
  protected:
    void SetUp() override {
        // Empties what an earlier test may have left before the count is taken; released later,
        // those blocks would pull the count below its start value.
        Objects_Cleanup();
        liveBefore = HostHook_LiveAllocations();
    }
    void TearDown() override {
        Objects_Cleanup();
        EXPECT_EQ(HostHook_LiveAllocations(), liveBefore) << "every file and palette given back";
    }
    void WriteCar(const Bytes& car) { folder.Write("Cars/Car1.lcc", car); }

    TempFolder folder;
    // Declared after folder, because members are initialised in that order and this one needs the
    // path.
    InFolder here{folder.Path()};
    long liveBefore = 0;
};

std::vector<int> Priorities(const List& list) {
    std::vector<int> out;
    // The last node of an Exec list points to a tail marker whose ln_Succ is null, so the walk
    // stops there and an empty list gives no entries. The header must have been initialised: a
    // zeroed one has a null head.
    for (Node* n = list.lh_Head; n->ln_Succ; n = n->ln_Succ)
        out.push_back(n->ln_Pri);
    return out;
}

ObjectSpec* NewObject(BYTE priority) {
    auto* object = static_cast<ObjectSpec*>(std::calloc(1, sizeof(ObjectSpec)));
    // The other fields stay zero. Once enqueued, the object is left to the list; the tests do not
    // free it.
    object->Node.ln_Pri = priority;
    return object;
}

TEST_F(ObjectLists, SetupMakesTheCarSpriteAndTheCarObject) {
    const Bytes car = MakeCarSprite();
    WriteCar(car);
    ASSERT_EQ(Objects_Setup(), 1);

    ASSERT_EQ(Priorities(SpriteList), std::vector<int>{-128});
    // The cast relies on Node being the first member of SpriteSpec, and likewise of ObjectSpec
    // below.
    auto* sprite = reinterpret_cast<SpriteSpec*>(SpriteList.lh_Head);
    EXPECT_EQ(std::memcmp(sprite->Name, "Car1.spr", 8), 0);
    EXPECT_EQ(BlockSize(sprite->File), car.size());
    EXPECT_EQ(sprite->Width, 128);
    EXPECT_EQ(sprite->Height, 64);
    EXPECT_EQ(sprite->Shift, 7);
    EXPECT_EQ(sprite->Frames, 19);
    EXPECT_EQ(sprite->FrameSize, 8192);

    ASSERT_EQ(Priorities(ObjectList), std::vector<int>{-128});
    auto* object = reinterpret_cast<ObjectSpec*>(ObjectList.lh_Head);
    EXPECT_EQ(object->Sprite, sprite);
    // The file starts with a palette of 256 entries of 4 bytes, so the texels begin at byte 1024.
    // Each frame takes 128 × 64 = 8192 bytes.
    EXPECT_EQ(object->Pixels, sprite->File + 1024);
    EXPECT_EQ(object->X, 819200);
    EXPECT_EQ(object->Y, 0);
    EXPECT_EQ(object->Z, 3276800);
    EXPECT_EQ(object->Width, 983040);
    EXPECT_EQ(object->Height, 458752);
    EXPECT_EQ(object->Length, 1064960);
    EXPECT_EQ(object->SpriteWidth, 128);
    EXPECT_EQ(object->SpriteHeight, 64);
    EXPECT_EQ(object->SpriteShift, 7);
    EXPECT_EQ(object->Frame, 0);
    // Both halves through the colour conversion, not a copy.
    UBYTE converted[1024];
    ShiftHue(car.data(), converted, 0, 256);
    ASSERT_EQ(BlockSize(object->Palette), 2048u);
    EXPECT_EQ(std::memcmp(object->Palette, converted, 1024), 0);
    EXPECT_EQ(std::memcmp(object->Palette + 1024, converted, 1024), 0);
}

TEST_F(ObjectLists, ConvertedCarPaletteCarriesTheRounding) {
    Bytes car = MakeCarSprite();
    UBYTE* entry = PaletteEntry(car.data(), 9);
    entry[PaletteRed] = 0, entry[PaletteGreen] = 3, entry[PaletteBlue] = 50;
    WriteCar(car);
    ASSERT_EQ(Objects_Setup(), 1);
    const UBYTE* palette = reinterpret_cast<ObjectSpec*>(ObjectList.lh_Head)->Palette;
    EXPECT_EQ(PaletteEntry(palette, 9)[PaletteGreen], 2) << "(0, 3, 50) becomes (0, 2, 50)";
    EXPECT_EQ(PaletteEntry(palette + PaletteSize, 9)[PaletteGreen], 2);
}

TEST_F(ObjectLists, EnqueueOrdersByPriorityFirstComeFirst) {
    WriteCar(MakeCarSprite());
    ASSERT_EQ(Objects_Setup(), 1);
    ObjectSpec* added[] = {NewObject(0), NewObject(5), NewObject(0), NewObject(-3),
                           NewObject(-128)};
    for (ObjectSpec* object : added)
        Enqueue(&ObjectList, &object->Node);
    EXPECT_EQ(Priorities(ObjectList), (std::vector<int>{5, 0, 0, -3, -128, -128}));
    Node* n = ObjectList.lh_Head->ln_Succ;
    EXPECT_EQ(n, &added[0]->Node) << "the first 0 stays in front of the second";
    EXPECT_EQ(n->ln_Succ, &added[2]->Node);
    EXPECT_EQ(ObjectList.lh_TailPred, &added[4]->Node) << "a later -128 goes behind the car";
}

TEST_F(ObjectLists, FindSpriteComparesTheKeyExactly) {
    WriteCar(MakeCarSprite());
    ASSERT_EQ(Objects_Setup(), 1);
    auto* tree = static_cast<SpriteSpec*>(std::calloc(1, sizeof(SpriteSpec)));
    std::memcpy(tree->Name, "Tree0001", 8);
    AddTail(&SpriteList, &tree->Node);
    auto* twin = static_cast<SpriteSpec*>(std::calloc(1, sizeof(SpriteSpec)));
    std::memcpy(twin->Name, "Car1.spr", 8);
    AddTail(&SpriteList, &twin->Node);

    // The key is the eight-byte name as two big-endian longwords: 0x43617231 is "Car1" and
    // 0x2E737072 is ".spr". The twin of the same name sits at the tail, so the search has to start
    // from the head.
    EXPECT_EQ(FindSprite(0x43617231, 0x2E737072), reinterpret_cast<SpriteSpec*>(SpriteList.lh_Head))
        << "the built-in car sprite comes first";
    EXPECT_EQ(FindSprite(0x63617231, 0x2E737072), nullptr) << "car1.spr (lower-case c)";
    EXPECT_EQ(FindSprite(0x54726565, 0x30303031), tree);
    EXPECT_EQ(FindSprite(0x54726565, 0x30303032), nullptr);
}

TEST_F(ObjectLists, MissingOrShortCarSpriteFailsTheSetup) {
    EXPECT_EQ(Objects_Setup(), 0) << "no Cars/Car1.lcc";
    ASSERT_EQ(Priorities(SpriteList), std::vector<int>{-128}) << "the sprite stays listed";
    EXPECT_EQ(reinterpret_cast<SpriteSpec*>(SpriteList.lh_Head)->File, nullptr);
    // The failed set-up left its sprite listed, so it is released before the next set-up.
    Objects_Cleanup();

    // One byte short of the 19th frame: the car could show texels past the end.
    Bytes car = MakeCarSprite();
    car.pop_back();
    WriteCar(car);
    EXPECT_EQ(Objects_Setup(), 0);
    EXPECT_EQ(reinterpret_cast<SpriteSpec*>(SpriteList.lh_Head)->File, nullptr);
}

TEST_F(ObjectLists, CleanupTwiceOrBeforeAnySetupIsHarmless) {
    WriteCar(MakeCarSprite());
    ASSERT_EQ(Objects_Setup(), 1);
    Objects_Cleanup();
    EXPECT_EQ(HostHook_LiveAllocations(), liveBefore);
    Objects_Cleanup();
    // The head of an empty Exec list points at the tail marker and not to null, so its ln_Succ can
    // be read.
    EXPECT_EQ(ObjectList.lh_Head->ln_Succ, nullptr) << "the list stays valid and empty";
    EXPECT_EQ(SpriteList.lh_Head->ln_Succ, nullptr);
    // Never made: zero headers.
    ObjectList = {};
    SpriteList = {};
    // Both headers hold null pointers now, so the clean-up must not follow lh_Head.
    Objects_Cleanup();
    EXPECT_EQ(ObjectList.lh_Head, nullptr);
}

TEST_F(ObjectLists, FailedPaletteLeavesTheCarObjectListedWithoutPalette) {
    WriteCar(MakeCarSprite());
    HostHook_FailAllocation(2); // the car file, then the palette
    EXPECT_EQ(Objects_Setup(), 0);
    // Ends the arranged failure; the lists keep what the failed set-up made, and TearDown releases
    // it.
    HostHook_Reset();
    ASSERT_EQ(Priorities(ObjectList), std::vector<int>{-128});
    EXPECT_EQ(reinterpret_cast<ObjectSpec*>(ObjectList.lh_Head)->Palette, nullptr);
}

} // namespace
