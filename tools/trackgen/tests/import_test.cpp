// Import of heightmaps and colour maps from PNG fixtures made here, and the
// command line's answers to bad input.
#include "check.h"
#include "import.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace trackgen {
namespace {

using testing::ScratchFolder;

// A ramp from 0 at the left to the top value at the right.
std::vector<int> Ramp(int width, int height, int top) {
    // Each sample is x / (width - 1) * top, rounded, so both ends are hit exactly: width 3 and top
    // 65535 give 0, 32768, 65535. The width must be at least 2, or the division is by zero.
    std::vector<int> samples;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            samples.push_back(static_cast<int>(std::lround(double(x) / (width - 1) * top)));
    return samples;
}

TEST(HeightImport, GreyPicturesOfAnySizeAndDepthBecomeTheSameRamp) {
    ScratchFolder folder("import-ramp");
    struct Case {
        int width, height, depth;
        bool interlaced;
    } cases[] = {
        {100, 37, 8, false}, {1500, 20, 16, false}, {512, 512, 8, true}, {3, 700, 16, true}};
    for (const Case& c : cases) {
        auto path = folder.Path() / "ramp.png";
        // The top value is the largest the depth can hold, 255 or 65535, so ramps of either depth
        // span the full range and must land on the same heights.
        ASSERT_TRUE(testing::WriteTestPng(path, c.width, c.height, 1, c.depth,
                                          Ramp(c.width, c.height, (1 << c.depth) - 1),
                                          c.interlaced));
        std::string error;
        // After the name, the last three values are the stretch switch, the width of the seamless
        // edge and the water level; all are off here.
        std::optional<TrackBuild> track =
            ImportTrack({path.string(), std::nullopt, 0, 1, "Ramp", false, 0, std::nullopt}, error);
        ASSERT_TRUE(track) << error;
        // Left edge low, right edge high, rising along every row.
        for (int y : {0, 255, 511}) {
            EXPECT_LE(track->heights.At(0, y), 2) << c.width << "x" << c.height;
            EXPECT_GE(track->heights.At(511, y), 253) << c.width << "x" << c.height;
            // A step down of one is allowed for rounding; anything more would be a dent in the
            // ramp.
            for (int x = 1; x < 512; x++)
                ASSERT_GE(track->heights.At(x, y) + 1, track->heights.At(x - 1, y)) << "x " << x;
            EXPECT_NEAR(track->heights.At(256, y), 128, 3) << c.width << "x" << c.height;
        }
    }
}

TEST(HeightImport, SixteenBitPrecisionAndStretch) {
    ScratchFolder folder("import-stretch");
    auto path = folder.Path() / "low.png";
    // A 16-bit ramp over only a quarter of the range.
    ASSERT_TRUE(testing::WriteTestPng(path, 64, 64, 1, 16, Ramp(64, 64, 16383)));
    std::string error;
    std::optional<TrackBuild> plain =
        ImportTrack({path.string(), std::nullopt, 0, 1, "Low", false, 0, std::nullopt}, error);
    std::optional<TrackBuild> stretched =
        ImportTrack({path.string(), std::nullopt, 0, 1, "Low", true, 0, std::nullopt}, error);
    ASSERT_TRUE(plain && stretched) << error;
    // 16383 of 65535 is a quarter of the range, and a quarter of 255 is 63.75. Without stretching
    // the low picture therefore stays low; with it, the same samples must fill the range from 0 to
    // 255.
    EXPECT_NEAR(plain->heights.At(511, 100), 64, 1);
    EXPECT_GE(stretched->heights.At(511, 100), 254);
    EXPECT_LE(stretched->heights.At(0, 100), 1);
}

TEST(ColourImport, FewColoursComeBackExactly) {
    ScratchFolder folder("import-colours");
    const int size = 64;
    static const int kColours[6][3] = {{200, 40, 30},   {30, 120, 40}, {90, 160, 60},
                                       {220, 210, 190}, {40, 60, 150}, {120, 110, 100}};
    std::vector<int> rgb;
    // Paints tiles of 11 pixels whose colour steps on with each tile to the right or down: x = 22,
    // y = 11 gives (2 + 1) % 6, colour 3.
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            for (int c = 0; c < 3; c++)
                rgb.push_back(kColours[(x / 11 + y / 11) % 6][c]);
    // Each pixel is repeated 8 by 8, which makes the picture 512 wide, one pixel for each map
    // sample. Scaling a smaller picture could blend colours at the tile edges, and there would no
    // longer be just six.
    ASSERT_TRUE(testing::WriteTestPng(folder.Path() / "colour.png", size * 8, size * 8, 3, 8, [&] {
        std::vector<int> big;
        for (int y = 0; y < size * 8; y++)
            for (int x = 0; x < size * 8; x++)
                for (int c = 0; c < 3; c++)
                    big.push_back(rgb[((y / 8) * size + x / 8) * 3 + c]);
        return big;
    }()));
    ASSERT_TRUE(
        testing::WriteTestPng(folder.Path() / "height.png", 16, 16, 1, 8, Ramp(16, 16, 255)));
    std::string error;
    std::optional<TrackBuild> track = ImportTrack({(folder.Path() / "height.png").string(),
                                                   (folder.Path() / "colour.png").string(), 0, 1,
                                                   "Colour", false, 0, std::nullopt},
                                                  error);
    ASSERT_TRUE(track) << error;
    // The error is an optional value, so it has to be known to be there before it is read below.
    ASSERT_TRUE(track->colourError);
    EXPECT_LT(*track->colourError, 1.0) << "six flat colours need no compromise";
}

TEST(ColourImport, SmoothPhotoLikeMapKeepsErrorSmallAndGroupsOrdered) {
    std::vector<Rgb8> pixels(512 * 512);
    for (int y = 0; y < 512; y++)
        for (int x = 0; x < 512; x++) {
            // Both waves are shifted into 0 to 1, which keeps red within 40 to 190, green within
            // 70 to 190 and blue within 30 to 190, so no channel is clipped.
            double a = std::sin(x * 0.02) * 0.5 + 0.5, b = std::cos(y * 0.015) * 0.5 + 0.5;
            pixels[y * 512 + x] = ToRgb8({40 + 150 * a * b, 70 + 120 * b, 30 + 160 * a * (1 - b)});
        }
    QuantisedColours q = QuantiseToGroups(pixels);
    EXPECT_LT(q.meanError, 6.0);
    // A palette index holds the group in its top three bits and the level in the low five: group
    // 2, level 5 is entry 69. Within a group each level must be at least as bright as the one
    // before, with half a step of slack for rounding to whole bytes.
    for (int g = 0; g < 8; g++)
        for (int l = 1; l < 32; l++)
            EXPECT_LE(Luma(FromRgb8(q.palette[(g << 5) | (l - 1)])),
                      Luma(FromRgb8(q.palette[(g << 5) | l])) + 0.5)
                << "group " << g << " level " << l;
}

TEST(ImportCommand, BadInputGivesAClearMessageAndNoTrack) {
    ScratchFolder folder("import-bad");
    ASSERT_TRUE(testing::WriteTestPng(folder.Path() / "rgb.png", 8, 8, 3, 8, [] {
        std::vector<int> v;
        for (int i = 0; i < 64; i++)
            v.insert(v.end(), {i * 4, 10, 200});
        return v;
    }()));
    // The name says PNG but the content is plain text, so a check of the extension alone would let
    // it through.
    testing::WriteBytes(folder.Path() / "text.png", Bytes{'h', 'e', 'l', 'l', 'o'});
    // A valid height map, so the cases that use it fail for their own reason: no track name, or an
    // output folder under /proc, where the kernel lets nobody create one.
    ASSERT_TRUE(testing::WriteTestPng(folder.Path() / "h.png", 8, 8, 1, 8, Ramp(8, 8, 255)));
    const std::string out = (folder.Path() / "out").string();
    struct Case {
        std::string arguments, message;
    } cases[] = {
        {"--height " + (folder.Path() / "missing.png").string() + " --out " + out + " --name T",
         "cannot open"},
        {"--height " + (folder.Path() / "text.png").string() + " --out " + out + " --name T",
         "is not a picture or elevation data GDAL can read"},
        {"--height " + (folder.Path() / "h.png").string() + " --out " + out,
         "give the track a name"},
        {"--height " + (folder.Path() / "h.png").string() + " --out /proc/hamscape --name T",
         "cannot"},
        {"--style mud --out " + out, "unknown style \"mud\""},
        {"--style valley --seed x --out " + out, "--seed needs a whole number"},
        {"--frobnicate", "unknown option"},
        {"--check " + folder.Path().string(), "is a folder; give the track's .trk file"},
    };
    for (const Case& c : cases) {
        std::string output;
        int status = testing::RunTrackgen(c.arguments, output);
        // A script sees only the status and a user only the text, so both must tell of the
        // failure.
        EXPECT_NE(status, 0) << c.arguments;
        EXPECT_NE(output.find(c.message), std::string::npos)
            << c.arguments << "\nexpected \"" << c.message << "\" in: " << output;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(out) / "T.trk"));
}

TEST(ImportCommand, ImportedTrackPassesTheCheck) {
    ScratchFolder folder("import-check");
    // The heights swing between 10000 and 50000, inside the 16-bit range, and the picture is not
    // square.
    std::vector<int> hills;
    for (int y = 0; y < 300; y++)
        for (int x = 0; x < 200; x++)
            hills.push_back(
                static_cast<int>(30000 + 20000 * std::sin(x * 0.05) * std::cos(y * 0.04)));
    ASSERT_TRUE(testing::WriteTestPng(folder.Path() / "hills.png", 200, 300, 1, 16, hills));
    std::string output;
    int status = testing::RunTrackgen("--height " + (folder.Path() / "hills.png").string() +
                                          " --style alpine --out " +
                                          (folder.Path() / "set").string() + " --name Hills",
                                      output);
    ASSERT_EQ(status, 0) << output;
    // The check is a separate run that reads the set back from disk, so it sees what was written
    // and not what the import had in memory.
    status =
        testing::RunTrackgen("--check " + (folder.Path() / "set" / "Hills.trk").string(), output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("ok"), std::string::npos) << output;
}

TEST(CheckCommand, ExitsNonZeroAndNamesTheFault) {
    ScratchFolder folder("check-command");
    std::string output;
    ASSERT_EQ(testing::RunTrackgen("--style canyon --out " + folder.Path().string() + " --name Dry",
                                   output),
              0)
        << output;
    // The .trk file stays, so the checker can open the track and has to work out from it which
    // file is gone.
    std::filesystem::remove(folder.Path() / "Dry.alt");
    int status = testing::RunTrackgen("--check " + (folder.Path() / "Dry.trk").string(), output);
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("fault: Dry.alt is missing"), std::string::npos) << output;
}

} // namespace
} // namespace trackgen

namespace trackgen {
namespace {

TEST(HeightImport, SeamlessEdgesMeetAcrossTheWrap) {
    testing::ScratchFolder folder("import-seamless");
    auto path = folder.Path() / "ramp.png";
    ASSERT_TRUE(testing::WriteTestPng(path, 64, 64, 1, 8, Ramp(64, 64, 255)));
    std::string error;
    std::optional<TrackBuild> track =
        ImportTrack({path.string(), std::nullopt, 0, 1, "Seam", false, 32, std::nullopt}, error);
    ASSERT_TRUE(track) << error;
    // The ramp runs down through the seam on one steady slope: the step
    // across the wrap matches the steps beside it, and the edge is no flat
    // crest (a straight ridge along the edge, where every row turns).
    for (int y : {0, 200, 511}) {
        auto at = [&](int x) { return int(track->heights.At((x + 512) % 512, y)); };
        // These are the steps from column 511 to 0, from 510 to 511 and from 0 to 1. Heights of
        // 140, 134, 128, 122 in columns 510, 511, 0, 1 would give -6 three times. The ramp left as
        // it is would drop by about 255 at the wrap, with hardly a step on either side.
        int across = at(0) - at(511), before = at(511) - at(510), after = at(1) - at(0);
        EXPECT_LE(std::abs(across - before), 2) << "row " << y << ": " << across << " " << before;
        EXPECT_LE(std::abs(across - after), 2) << "row " << y << ": " << across << " " << after;
        // A flat seam would also pass the two comparisons above, so a real drop of at least four
        // is asked for.
        EXPECT_LE(across, -4) << "row " << y << ": the seam lies on the slope, not on a crest";
        EXPECT_NEAR(track->heights.At(256, y), 128, 3) << "the middle keeps its height";
    }
}

TEST(HeightImport, WaterLevelFloodsTheLowGroundFlatAndKeepsTheStartDry) {
    testing::ScratchFolder folder("import-water");
    auto path = folder.Path() / "ramp.png";
    ASSERT_TRUE(testing::WriteTestPng(path, 64, 64, 1, 8, Ramp(64, 64, 255)));
    std::string error;
    std::optional<TrackBuild> track =
        ImportTrack({path.string(), std::nullopt, 3, 1, "Sea", false, 0, 100}, error);
    ASSERT_TRUE(track) << error;
    // Index 3 is the style the import above was given; its water material is the colour group that
    // flooded ground must have.
    const int water = Styles()[3].waterMaterial;
    for (int x = 0; x < 512; x += 3) {
        std::uint8_t h = track->heights.At(x, 100);
        EXPECT_GE(h, 100) << "column " << x;
        // The ramp itself climbs to 100 near column 200, where dry land can have the very height
        // of the water. Up to column 190 the ground was lower, so a height of 100 there can only
        // come from flooding.
        if (h == 100 && x < 190) {
            // The top three bits of a colour are its group, so 101 belongs to group 3.
            EXPECT_EQ(track->colours.At(x, 100) >> 5, water) << "column " << x;
        }
    }
    EXPECT_GT(track->heights.At(track->start.carX, track->start.carY), 100)
        << "the car starts on dry land";
}

} // namespace
} // namespace trackgen
