// Procedural tracks: determinism, the palette layout, the start point on
// the course, and the checker's verdict on whole track sets.
#include "builder.h"
#include "check.h"
#include "enhanced_files.h"
#include "shared_files.h"
#include "sprites.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace trackgen {
namespace {

using testing::ScratchFolder;

// One build per style, shared by the tests of this file.
const TrackBuild& Built(int style) {
    // The map lives until the process ends, so a style is built with seed 7 on the first call that
    // asks for it and found again after that. References handed out earlier stay valid when
    // another style is added, because std::map does not move its elements.
    static std::map<int, TrackBuild> builds;
    auto found = builds.find(style);
    if (found == builds.end())
        found =
            builds.emplace(style, BuildProceduralTrack(style, 7, Styles()[style].trackName)).first;
    return found->second;
}

// The whole set as a build writes it, the enhanced view's files among them.
void WriteSet(const std::filesystem::path& folder, const TrackBuild& track) {
    std::vector<OutputFile> files = SharedFiles();
    for (OutputFile& f : EnhancedSharedFiles())
        files.push_back(std::move(f));
    std::vector<OutputFile> trackFiles = track.Files();
    // The enhanced files are added while the list holds the track's own files alone; only after
    // that is it moved in behind the shared ones.
    AddEnhancedFiles(track, trackFiles);
    for (OutputFile& f : trackFiles)
        files.push_back(std::move(f));
    std::string message;
    // ASSERT in a helper returns from the helper only: the calling test runs on, with the failure
    // recorded.
    ASSERT_TRUE(WriteFileSet(folder, files, message)) << message;
}

// Looks for part of a fault's text, so a case can quote just the words that tell its fault apart.
// A report without faults gives false whatever the part.
bool HasFault(const CheckReport& report, const std::string& part) {
    for (const std::string& f : report.faults)
        if (f.find(part) != std::string::npos) return true;
    return false;
}

// Made for the tail of a failure message: one indented line per fault, or a word with a leading
// space, because callers stream it straight after their own text.
std::string Faults(const CheckReport& report) {
    std::string all;
    for (const std::string& f : report.faults)
        all += "\n  " + f;
    return all.empty() ? " none" : all;
}

TEST(ProceduralTrack, SameStyleAndSeedWriteTheSameBytes) {
    for (int style = 0; style < static_cast<int>(Styles().size()); style++) {
        std::vector<OutputFile> first = Built(style).Files();
        // Built afresh instead of through Built(), which would return the same cached object and
        // compare it with itself.
        std::vector<OutputFile> second =
            BuildProceduralTrack(style, 7, Styles()[style].trackName).Files();
        // Has to hold before the loop, which indexes both lists by the length of the first.
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); i++) {
            EXPECT_EQ(first[i].name, second[i].name);
            EXPECT_TRUE(first[i].bytes == second[i].bytes)
                << Styles()[style].key << ": " << first[i].name << " differs";
        }
    }
}

TEST(ProceduralTrack, DifferentSeedsMakeDifferentLand) {
    // Same style as Built(0) but seed 8 instead of 7, so a difference in the heights comes from
    // the seed.
    TrackBuild other = BuildProceduralTrack(0, 8, "Other");
    EXPECT_NE(Built(0).heights.Cells(), other.heights.Cells());
}

TEST(ProceduralTrack, EveryGroupHoldsOneMaterialFromDarkToLight) {
    for (const Style& style : Styles()) {
        Palette palette = TerrainPalette(style);
        for (int group = 0; group < 8; group++) {
            // Starts at 1 because each level is compared with the one below it: 31 comparisons for
            // the 32 shades of a group.
            for (int level = 1; level < 32; level++) {
                double before = Luma(FromRgb8(palette[ColourIndex(group, level - 1)]));
                double here = Luma(FromRgb8(palette[ColourIndex(group, level)]));
                // Equal neighbours pass, and so does a step down of up to half a unit, which
                // leaves room for colours rounded to 8 bits.
                EXPECT_LE(before, here + 0.5)
                    << style.key << " group " << group << " level " << level;
            }
            Rgb lit = FromRgb8(palette[ColourIndex(group, kLitLevel)]);
            // Ties the palette back to the style: the shade at kLitLevel has to come out as the
            // material's own lit colour, give or take 1.5.
            EXPECT_LT(Distance(lit, Hex(style.materials[group].lit)), 1.5)
                << style.key << " " << style.materials[group].name;
        }
    }
}

// The map build averages the levels of neighbouring samples within the
// group of one of them: with shades ordered by lightness, the midpoint of
// two samples of one material lies between them in lightness.
TEST(ProceduralTrack, MidpointsOfNeighboursShadeBetweenThem) {
    for (int style = 0; style < static_cast<int>(Styles().size()); style++) {
        const TrackBuild& t = Built(style);
        int outside = 0, pairs = 0;
        for (int y = 0; y < kGridSize; y++)
            for (int x = 0; x < kGridSize; x++) {
                // In the last column x + 1 equals kGridSize, so this relies on At accepting a
                // column just past the edge.
                std::uint8_t p = t.colours.At(x + 1, y), q = t.colours.At(x, y);
                // The top three bits of a colour are its group and the low five its level. Pairs
                // across two groups have no common run of shades to lie between, so they are left
                // out.
                if ((p & 0xE0) != (q & 0xE0)) continue;
                // Levels 5 and 10 of group 2 (0x45 and 0x4A) add up to 15, halved to 7, which
                // gives 0x47. Two levels sum to at most 62, so the half is at most 31 and cannot
                // spill into the group bits.
                std::uint8_t mid =
                    static_cast<std::uint8_t>((p & 0xE0) + (((p & 0x1F) + (q & 0x1F)) >> 1));
                double lp = Luma(FromRgb8(t.palette[p])), lq = Luma(FromRgb8(t.palette[q])),
                       lm = Luma(FromRgb8(t.palette[mid]));
                pairs++;
                if (lm < std::min(lp, lq) - 0.5 || lm > std::max(lp, lq) + 0.5) outside++;
            }
        // One expectation per style on the count, so a bad palette gives a single line with the
        // totals instead of a failure for each sample.
        EXPECT_EQ(outside, 0) << Styles()[style].key << ": " << outside << " of " << pairs
                              << " midpoints";
    }
}

TEST(ProceduralTrack, StartPointSitsOnTheRoadFacingAlongIt) {
    for (int style = 0; style < static_cast<int>(Styles().size()); style++) {
        const TrackBuild& t = Built(style);
        // Car angles count 2880 to the turn and run against the mathematical sense, with 720 along
        // +X: carAngle 720 gives heading 0, carAngle 0 gives a quarter turn, which is +Y.
        const StartPoint& s = t.start;
        // The car stands on road colour, and the road goes on ahead of it.
        double heading = (720 - s.carAngle) * 2 * 3.14159265358979 / 2880;
        for (double ahead : {0.0, 8.0, 16.0}) {
            int x = static_cast<int>(std::lround(s.carX + ahead * std::cos(heading)));
            int y = static_cast<int>(std::lround(s.carY + ahead * std::sin(heading)));
            // Shifting the colour right by five drops the level and leaves the material group, so
            // any shade of road will do.
            EXPECT_EQ(t.colours.At(x, y) >> 5, kRoadMaterial)
                << Styles()[style].key << " " << ahead << " samples ahead";
        }
        // The camera waits behind the car, looking the same way.
        double back = std::hypot(std::remainder(s.carX - s.viewX, 512.0),
                                 std::remainder(s.carY - s.viewY, 512.0));
        // The remainder takes the shorter way round the 512-sample map: with the car at 5 and the
        // camera at 475 the plain difference is -470, the remainder 42. Without it a start near an
        // edge would seem hundreds of samples from its camera.
        EXPECT_NEAR(back, 42.5, 1.5);
        EXPECT_EQ(s.viewAngle, s.carAngle);
        EXPECT_GE(s.carAngle, 0);
        EXPECT_LT(s.carAngle, 2880);
    }
}

TEST(ProceduralTrack, StylesLookDifferent) {
    // Mean colour of each style's map, pairwise far apart.
    std::vector<Rgb> means;
    for (int style = 0; style < static_cast<int>(Styles().size()); style++) {
        Rgb sum;
        for (std::uint8_t c : Built(style).colours.Cells())
            sum = sum + FromRgb8(Built(style).palette[c]);
        // Each sample counts once, so the mean weighs a palette colour by the area it covers on
        // the map.
        means.push_back(sum * (1.0 / (kGridSize * kGridSize)));
    }
    for (std::size_t i = 0; i < means.size(); i++)
        for (std::size_t j = i + 1; j < means.size(); j++)
            EXPECT_GT(Distance(means[i], means[j]), 30)
                << Styles()[i].key << " and " << Styles()[j].key;
}

TEST(TrackCheck, PassesOnEveryGeneratedTrack) {
    // All styles go into one folder before the first check, so a track that overwrote a file of
    // another would show up here. The shared files are written again with each style.
    ScratchFolder folder("check-pass");
    for (int style = 0; style < static_cast<int>(Styles().size()); style++)
        WriteSet(folder.Path(), Built(style));
    for (const Style& style : Styles()) {
        CheckReport report = CheckTrackSet(folder.Path() / (std::string(style.trackName) + ".trk"));
        EXPECT_TRUE(report.faults.empty()) << style.key << ":" << Faults(report);
        // The streamed text is evaluated only when the expectation fails, that is when there is a
        // warning; front() on an empty list would be undefined.
        EXPECT_TRUE(report.warnings.empty()) << style.key << ": " << report.warnings.front();
    }
}

TEST(TrackCheck, NamesEachCorruption) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything; they get the
        // folder as argument and name the files of style 0, Valley, outright.
        void (*corrupt)(const std::filesystem::path& folder);
        const char* fault;
    } cases[] = {
        {"truncated .tex",
         [](const std::filesystem::path& f) {
             // The fault quotes the size that is left: the whole file holds 263168 bytes, and 1000
             // fewer make 262168.
             Bytes b = testing::ReadBytes(f / "Valley.tex");
             b.resize(b.size() - 1000);
             testing::WriteBytes(f / "Valley.tex", b);
         },
         "Valley.tex is truncated: 262168 bytes"},
        {"SkyM names a missing file",
         [](const std::filesystem::path& f) {
             std::filesystem::remove(f / "Skies" / "Valley.lcc");
         },
         "Skies/Valley.lcc is missing (the sky picture named by \"SkyM\""},
        {"sprite too short for its height",
         [](const std::filesystem::path& f) {
             Bytes b = testing::ReadBytes(f / "Sprites" / "OakTree1.lcc");
             // Keeps 100 of the 128 rows of 64 pixels: 1024 + 6400 = 7424 bytes, where 1024 + 64 *
             // 128 = 9216 are needed.
             b.resize(1024 + 64 * 100);
             testing::WriteBytes(f / "Sprites" / "OakTree1.lcc", b);
         },
         "Valley.obs: Sprite OakTree1 cannot be used: its file holds 7424 bytes, Width 64 and "
         "Height 128 need 9216"},
        {"missing car",
         [](const std::filesystem::path& f) { std::filesystem::remove(f / "Cars" / "Car1.lcc"); },
         "Cars/Car1.lcc is missing"},
        {"no FEnd",
         [](const std::filesystem::path& f) {
             Bytes b = testing::ReadBytes(f / "Valley.trk");
             // The closing lump is the last 8 bytes, four of name and four of length, so cutting
             // them leaves the lumps before it whole.
             b.resize(b.size() - 8);
             testing::WriteBytes(f / "Valley.trk", b);
         },
         "no \"FEnd\" lump"},
        {"short start point",
         [](const std::filesystem::path& f) {
             Bytes b = testing::ReadBytes(f / "Valley.trk");
             // Skips the 8-byte file header, the name and length of "SkyM" (8), its 20 bytes, then
             // the four letters of "SpPt" and three length bytes. Lengths are big-endian, so byte
             // 43 is the lowest one. A sky name of another padded length would move this offset.
             b[8 + 8 + 20 + 7] = 16; // the SpPt length, after "SkyM" (20 bytes of name)
             testing::WriteBytes(f / "Valley.trk", b);
         },
         "the \"SpPt\" lump holds 16 bytes"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so one corruption cannot add its faults to the next.
        ScratchFolder folder("check-fault");
        WriteSet(folder.Path(), Built(0));
        c.corrupt(folder.Path());
        CheckReport report = CheckTrackSet(folder.Path() / "Valley.trk");
        EXPECT_TRUE(HasFault(report, c.fault)) << c.what << ": expected a fault containing \""
                                               << c.fault << "\", got" << Faults(report);
    }
}

TEST(TrackCheck, WarnsOfShadesOutOfOrder) {
    ScratchFolder folder("check-palette");
    // Swap the darkest and lightest shades of the grass group (built so, the
    // manifest agrees).
    TrackBuild track = Built(0);
    // The track is a copy, so the cached build that other tests share keeps its order.
    std::swap(track.palette[ColourIndex(2, 0)], track.palette[ColourIndex(2, 31)]);
    WriteSet(folder.Path(), track);
    CheckReport report = CheckTrackSet(folder.Path() / "Valley.trk");
    EXPECT_TRUE(report.faults.empty()) << Faults(report);
    // Two shades are out of place but the group is reported once. ASSERT, because the next line
    // reads the first warning.
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("colour group 2 do not run from dark to light"),
              std::string::npos)
        << report.warnings[0];
}

TEST(CarSprite, FramesTurnAsTheFrameChoiceExpects) {
    // The engine picks frame 9 + a * 9 / 360 where a is the line of sight
    // relative to the car's heading (angle units, towards the car's left).
    // A camera behind and to the car's right looks towards the car's left:
    // a > 0, a frame above 9, which must show the car's right side nearer
    // and its nose to the right of its tail.
    for (int frame = 0; frame < kCarFrames; frame++) {
        // The first coordinate runs from tail to nose and the second towards the car's left, so
        // right is -0.9. A smaller depth is nearer to the camera.
        CarPoint nose = ProjectCarPoint(frame, 2.1, 0, 0.6),
                 tail = ProjectCarPoint(frame, -2.1, 0, 0.6);
        CarPoint right = ProjectCarPoint(frame, 0, -0.9, 0.6),
                 left = ProjectCarPoint(frame, 0, 0.9, 0.6);
        // By the formula above a = 120 gives 9 + 120 * 9 / 360 = frame 12, seen from the right,
        // and a = -360 gives frame 0, seen from the left.
        if (frame > 9) {
            EXPECT_LT(right.depth, left.depth) << "frame " << frame;
            EXPECT_GT(nose.across, tail.across) << "frame " << frame;
        } else if (frame < 9) {
            EXPECT_LT(left.depth, right.depth) << "frame " << frame;
            EXPECT_LT(nose.across, tail.across) << "frame " << frame;
        } else {
            EXPECT_NEAR(nose.across, tail.across, 1e-6);
            EXPECT_LT(tail.depth, nose.depth);
            EXPECT_GT(right.across, left.across)
                << "seen from behind, the car's right side is on the right";
        }
    }
}

TEST(CarSprite, NineteenFramesWithTransparentSurroundAndMirroredSides) {
    IndexedPicture car = DrawCar();
    ASSERT_EQ(car.width, 128);
    ASSERT_EQ(car.height, 64 * 19);
    for (int f = 0; f < kCarFrames; f++) {
        // Frames are stacked from top to bottom, each 64 rows of 128 pixels, so frame f starts f *
        // 8192 bytes in. Index 0 is the transparent colour.
        const std::uint8_t* frame = car.pixels.data() + f * 64 * 128;
        int opaque = 0;
        for (int i = 0; i < 64 * 128; i++)
            opaque += frame[i] != 0;
        // The car must cover between a sixth and three quarters of the frame (more than 1365 and
        // fewer than 6144 of 8192 pixels), which catches both an empty frame and a filled one.
        EXPECT_GT(opaque, 64 * 128 / 6) << "frame " << f;
        EXPECT_LT(opaque, 64 * 128 * 3 / 4) << "frame " << f;
        EXPECT_EQ(frame[0], 0) << "frame " << f << " top-left corner";
        EXPECT_EQ(frame[127], 0) << "frame " << f << " top-right corner";
    }
    // Frames f and 18 - f are mirror images in outline.
    for (int f = 0; f < 9; f++) {
        // Column x of frame f is held against column 127 - x of frame 18 - f, by opaque or
        // transparent only, so shading may differ between the sides. Frame 9 would be its own
        // partner and is left out.
        int differ = 0;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 128; x++)
                differ += (car.pixels[(f * 64 + y) * 128 + x] != 0) !=
                          (car.pixels[((18 - f) * 64 + y) * 128 + 127 - x] != 0);
        // Up to 203 of 8192 pixels may differ, room for edges that round differently when
        // mirrored.
        EXPECT_LT(differ, 64 * 128 / 40) << "frames " << f << " and " << 18 - f;
    }
}

TEST(SharedFiles, HaveTheSizesTheEngineReads) {
    // Files listed here must match to the byte: the glyph sheet, for one, is 7 rows of 32 bytes.
    // Any other shared file only has to be longer than 1024 bytes.
    std::map<std::string, std::size_t> sizes = {{kBackgroundName, 1024 + 320 * 256},
                                                {kGlyphSheetName, 224},
                                                {kCarName, 1024 + 19 * 64 * 128}};
    for (const OutputFile& f : SharedFiles()) {
        auto expected = sizes.find(f.name);
        if (expected != sizes.end())
            EXPECT_EQ(f.bytes.size(), expected->second) << f.name;
        else
            EXPECT_GT(f.bytes.size(), 1024u) << f.name;
    }
    Bytes glyphs = MakeGlyphSheet();
    // Glyphs lie side by side, 8 bytes wide, in rows of 32 bytes, so the last byte read is 6 * 32
    // + 2 * 8 + 7 = 215, inside the 224 of the sheet.
    for (int g = 0; g < 3; g++) {
        int lit = 0;
        for (int r = 0; r < 7; r++)
            for (int c = 0; c < 8; c++)
                lit += glyphs[r * 32 + g * 8 + c] != 0;
        EXPECT_GT(lit, 8) << "glyph " << g;
        for (int r = 0; r < 7; r++)
            EXPECT_EQ(glyphs[r * 32 + g * 8 + 7], 0)
                << "glyph " << g << " row " << r << ": the column beside the bar is dark";
    }
}

} // namespace
} // namespace trackgen
