// The object text the builder writes, read back by the engine's own parser.
#include "objects_text.h"
#include "test_support.h"

#include "amiga/in_folder.h"
#include "objects/object_text.h"
#include "objects/objects.h"
#include "system/system.h"
#include "track/track.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace trackgen {
namespace {

// The lines the engine's parser reports, requester texts marked.
void Collect(void* context, const char* line, bool requester) {
    // The context is the pointer set in the report, so it must be a vector of strings. Each line
    // is copied into a string here, and the list stays usable after the parser returns.
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(requester ? "! " : "") +
                                                               line);
}

TEST(ObjectTextWriter, WrittenTextReadsBackThroughTheEngine) {
    testing::ScratchFolder folder("objects-text");
    std::filesystem::create_directories(folder.Path() / "Cars");
    std::filesystem::create_directories(folder.Path() / "Sprites");
    // The sprite files hold 1024 bytes and then one byte a pixel, so their lengths must agree with
    // the sizes defined below: OakTree1 at 64 x 128 takes 1024 + 8192 = 9216 bytes.
    testing::WriteBytes(folder.Path() / "Cars" / "Car1.lcc", Bytes(1024 + 19 * 64 * 128, 1));
    testing::WriteBytes(folder.Path() / "Sprites" / "OakTree1.lcc", Bytes(1024 + 128 * 64, 2));
    testing::WriteBytes(folder.Path() / "Sprites" / "Boulder1.lcc", Bytes(1024 + 64 * 64, 3));
    SpriteDef sprites[] = {{"OakTree1", "Sprites/OakTree1.lcc", 64, 128, 1},
                           {"Boulder1", "Sprites/Boulder1.lcc", 64, 64, 1}};
    ObjectDef objects[] = {{"OakT0001", "OakTree1", 12, 240, 0, 30, 44, 10, 101, 203},
                           {"Boul0002", "Boulder1", 0, 256, -3, 18, 14, 6, 1023, 1}};
    const std::string text = WriteObjectText(sprites, objects);
    EXPECT_NE(text.front(), '\n') << "the text begins with its first word";

    // The sprite paths in the text are relative, so the parse has to run inside the scratch
    // folder.
    InFolder here(folder.Path());
    ASSERT_TRUE(here.Ok());
    // No track is loaded here, so a zeroed block takes the place of the terrain map. The old
    // pointer is kept and put back at the end, as the vector dies with the test.
    std::vector<UBYTE> map(0x200000, 0);
    UBYTE* savedMap = TrackSpec.TerrainMap;
    TrackSpec.TerrainMap = map.data();
    // The sprite and object lists are global. Clearing them first keeps entries from an earlier
    // test out of the order checked below.
    Objects_Cleanup();
    ASSERT_EQ(Objects_Setup(), 1);
    auto* block = static_cast<UBYTE*>(Alloc(ULONG(text.size()), 0));
    // The object text is a block of its own length, not a C string.
    std::memcpy(block, text.data(), text.size()); // NOLINT(bugprone-not-null-terminated-result)
    std::vector<std::string> lines;
    const ObjectTextReport report = {Collect, &lines};
    // The report and the list it points to are locals, so the parser's pointer is cleared again
    // once the parse is done.
    SetObjectTextReport(&report);
    ParseObjectSpecs(block);
    SetObjectTextReport(nullptr);
    Free(block);

    EXPECT_EQ(lines, (std::vector<std::string>{"Defined OakT0001", "Defined Boul0002"}));
    std::vector<const SpriteSpec*> listedSprites;
    // The walk starts at the second node, passing over the one already at the head, and stops at
    // the list's end marker, whose successor is null.
    for (Node* n = SpriteList.lh_Head->ln_Succ; n->ln_Succ; n = n->ln_Succ)
        listedSprites.push_back(reinterpret_cast<const SpriteSpec*>(n));
    ASSERT_EQ(listedSprites.size(), 2u);
    EXPECT_EQ(std::memcmp(listedSprites[0]->Name, "OakTree1", 8), 0);
    EXPECT_EQ(listedSprites[0]->Width, 64);
    EXPECT_EQ(listedSprites[0]->Height, 128);
    // Priority 0 first, then -3, then the built-in car (-128).
    const ObjectSpec* listed[2] = {
        reinterpret_cast<const ObjectSpec*>(ObjectList.lh_Head),
        reinterpret_cast<const ObjectSpec*>(ObjectList.lh_Head->ln_Succ)};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(listed[i]->Sprite, listedSprites[i]);
        // The engine's lengths are 16384 to one unit of the definition: x 101 becomes 1654784.
        EXPECT_EQ(listed[i]->X, objects[i].x * 16384);
        EXPECT_EQ(listed[i]->Y, objects[i].y * 16384);
        EXPECT_EQ(listed[i]->Width, objects[i].width * 16384);
        EXPECT_EQ(listed[i]->Height, objects[i].height * 16384);
        EXPECT_EQ(listed[i]->Length, objects[i].length * 16384);
        EXPECT_EQ(listed[i]->Node.ln_Pri, objects[i].priority);
        ASSERT_NE(listed[i]->Palette, nullptr);
    }
    Objects_Cleanup();
    TrackSpec.TerrainMap = savedMap;
}

} // namespace
} // namespace trackgen
