// The object text reader follows the engine's parse: separators, prefix
// keywords, 8-byte names, values, and what happens to cut-off blocks.
#include "objects_text.h"

#include <gtest/gtest.h>

#include <string>

namespace trackgen {
namespace {

bool AnyFileLoads(const std::string&, void*) {
    return true;
}
bool NoFileLoads(const std::string&, void*) {
    return false;
}

ParsedText Parse(const std::string& text, bool (*loads)(const std::string&, void*) = AnyFileLoads) {
    return ParseObjectText(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), loads, nullptr);
}

std::string Prefix = "DefSprite TreeSpr1\nFileName a.lcc\n";

TEST(ObjectTextReader, ReadsWidthWrittenEveryWayTheEngineAccepts) {
    struct Case {
        const char* line;
        int width;
    } cases[] = {{"Width 64\n", 64},   {"width=64\n", 64},  {"WIDTH = 64\n", 64},
                 {"Width 64\r\n", 64}, {"Widths 64\n", 64}, {"Wid 64\n", 64}};
    for (const Case& c : cases) {
        ParsedText parsed = Parse(Prefix + c.line + "Height 8\nEnd\nEnd\n");
        ASSERT_EQ(parsed.sprites.size(), 1u) << c.line;
        EXPECT_EQ(parsed.sprites[0].width, c.width) << "line " << c.line;
        EXPECT_TRUE(parsed.faults.empty())
            << c.line << ": " << (parsed.faults.empty() ? "" : parsed.faults[0]);
    }
}

TEST(ObjectTextReader, ShortWordBeforeLineFeedIsAnUnknownTokenThatSwallowsItsValue) {
    ParsedText parsed = Parse(Prefix + "Hei\n3\nWidth 16\nEnd\nEnd\n");
    ASSERT_EQ(parsed.sprites.size(), 1u);
    EXPECT_EQ(parsed.sprites[0].height, 0);
    EXPECT_EQ(parsed.sprites[0].width, 16);
    ASSERT_EQ(parsed.faults.size(), 1u);
    EXPECT_EQ(parsed.faults[0], "sprite TreeSpr1: Unknown token: Hei");
}

TEST(ObjectTextReader, ShortWordBeforeSpaceTakesTheFirstKeywordItBegins) {
    ParsedText parsed = Parse(Prefix + "Width 16\nHei 3\nEnd\nDefObject Object01\nH 5\nSprite "
                                       "TreeSpr1\nWidth 2\nHeight 2\nEnd\nEnd\n");
    ASSERT_EQ(parsed.sprites.size(), 1u);
    EXPECT_EQ(parsed.sprites[0].height, 3);
    ASSERT_EQ(parsed.objects.size(), 1u);
    EXPECT_EQ(parsed.objects[0].height, 2 * 16384) << "H 5 must set the hue, not the height";
}

TEST(ObjectTextReader, WidthGivesTheRowSpacingTheEngineUses) {
    struct Case {
        int width, shift;
    } cases[] = {{128, 7}, {100, 7}, {90, 6}, {64, 6}, {1, 0}};
    for (const Case& c : cases) {
        ParsedText parsed =
            Parse(Prefix + "Width " + std::to_string(c.width) + "\nHeight 4\nEnd\nEnd\n");
        ASSERT_EQ(parsed.sprites.size(), 1u);
        EXPECT_EQ(parsed.sprites[0].shift, c.shift) << "width " << c.width;
    }
}

TEST(ObjectTextReader, PriorityIsTheLowByteTakenAsSigned) {
    struct Case {
        int written, priority;
    } cases[] = {{200, -56}, {-1, -1}, {5, 5}, {256, 0}};
    for (const Case& c : cases) {
        ParsedText parsed = Parse("DefObject Object01\nPriority " + std::to_string(c.written) +
                                  "\nWidth 1\nHeight 1\nEnd\n");
        ASSERT_EQ(parsed.objects.size(), 1u);
        EXPECT_EQ(parsed.objects[0].priority, c.priority) << "written " << c.written;
    }
}

TEST(ObjectTextReader, FaultsTheEngineReportsOrDropsSilentlyAreNamed) {
    struct Case {
        std::string text, fault;
        std::size_t sprites, objects;
    } cases[] = {
        {"DefObject Object01\nSprite TreeSpr1\nWidth 1\nHeight 1\nEnd\n" + Prefix +
             "Width 8\nHeight 8\nEnd\n",
         "object Object01: DefObject: Can't find sprite! (\"TreeSpr1\" is not defined before this "
         "object)",
         1, 1},
        {"\n" + Prefix + "Width 8\nEnd\n",
         "the object text begins with a separator, so its first word is lost", 0, 0},
        {Prefix + "Width 8\nHeight", "sprite TreeSpr1: the text ends inside its block", 0, 0},
        {Prefix + "Width 8\nHeight 8\n\n", "sprite TreeSpr1: the text ends inside its block", 0, 0},
        {"Colour 5\n" + Prefix + "Width 8\nEnd\n", "Unknown DefType: Colour", 1, 0},
        {Prefix + "Width 8\nHeight x\nEnd\n", "\"Height\" has a value that is not a number: x", 1,
         0},
    };
    for (const Case& c : cases) {
        ParsedText parsed = Parse(c.text);
        bool found = false;
        for (const std::string& f : parsed.faults)
            found = found || f == c.fault;
        EXPECT_TRUE(found) << "expected fault \"" << c.fault << "\" in text:\n"
                           << c.text << "\ngot "
                           << (parsed.faults.empty() ? "no faults"
                                                     : "\"" + parsed.faults[0] + "\"");
        EXPECT_EQ(parsed.sprites.size(), c.sprites) << c.text;
        EXPECT_EQ(parsed.objects.size(), c.objects) << c.text;
    }
}

TEST(ObjectTextReader, SpriteFileThatCannotLoadEndsTheParse) {
    ParsedText parsed =
        Parse(Prefix + "Width 8\nEnd\nDefObject Object01\nWidth 1\nHeight 1\nEnd\n", NoFileLoads);
    EXPECT_TRUE(parsed.sprites.empty());
    EXPECT_TRUE(parsed.objects.empty()) << "the engine stops reading at the failed sprite";
    ASSERT_FALSE(parsed.faults.empty());
    EXPECT_NE(parsed.faults[0].find("Can't Load Sprite"), std::string::npos) << parsed.faults[0];
}

TEST(ObjectTextReader, NamesAreEightByteKeysAndTheCarComesFirst) {
    ParsedText parsed = Parse("DefSprite Car1.spr\nFileName x.lcc\nWidth 8\nEnd\nDefSprite "
                              "Tree\nFileName y.lcc\nWidth 8\nEnd\n"
                              "DefObject Object01\nSprite Car1.spr\nWidth 1\nHeight 1\nEnd\n"
                              "DefObject Object02\nSprite Tree\nWidth 1\nHeight 1\nEnd\n");
    ASSERT_EQ(parsed.objects.size(), 2u);
    EXPECT_EQ(parsed.objects[0].spriteIndex, -2)
        << "the built-in car sprite shadows a text sprite of that name";
    EXPECT_EQ(parsed.objects[1].spriteIndex, -1)
        << "\"Tree\" then a line feed and \"FileName\" differs from \"Tree\" then \"Width\"";
    EXPECT_FALSE(parsed.warnings.empty());
}

TEST(ObjectTextWriter, WrittenTextReadsBackAsWritten) {
    SpriteDef sprites[] = {{"OakTree1", "Sprites/OakTree1.lcc", 64, 128, 1},
                           {"Boulder1", "Sprites/Boulder1.lcc", 64, 64, 1}};
    ObjectDef objects[] = {{"OakT0001", "OakTree1", 12, 240, 0, 30, 44, 10, 101, 203},
                           {"Boul0002", "Boulder1", 0, 256, -3, 18, 14, 6, 1023, 1}};
    std::string text = WriteObjectText(sprites, objects);
    ParsedText parsed = Parse(text);
    EXPECT_TRUE(parsed.faults.empty()) << parsed.faults[0];
    EXPECT_TRUE(parsed.warnings.empty()) << parsed.warnings[0];
    ASSERT_EQ(parsed.sprites.size(), 2u);
    EXPECT_EQ(parsed.sprites[1].fileName, "Sprites/Boulder1.lcc");
    EXPECT_EQ(parsed.sprites[0].width, 64);
    EXPECT_EQ(parsed.sprites[0].height, 128);
    ASSERT_EQ(parsed.objects.size(), 2u);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(parsed.objects[i].spriteIndex, i);
        EXPECT_EQ(parsed.objects[i].x, std::int64_t(objects[i].x) * 16384);
        EXPECT_EQ(parsed.objects[i].y, std::int64_t(objects[i].y) * 16384);
        EXPECT_EQ(parsed.objects[i].width, std::int64_t(objects[i].width) * 16384);
        EXPECT_EQ(parsed.objects[i].height, std::int64_t(objects[i].height) * 16384);
        EXPECT_EQ(parsed.objects[i].length, std::int64_t(objects[i].length) * 16384);
        EXPECT_EQ(parsed.objects[i].priority, objects[i].priority);
    }
    EXPECT_NE(text.front(), '\n');
}

} // namespace
} // namespace trackgen
