// Import of real elevation data through GDAL: each format from a fixture made
// here, checked by --check and loaded by the engine; the window, the vertical
// scale, no-data filling, the start and the sky's colours from the map.
#include "check.h"
#include "engine/load_steps.h"
#include "import.h"
#include "sky.h"
#include "test_support.h"

#include "system/system.h"
#include "track/track.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <zlib.h>

namespace trackgen {
namespace {

using testing::ScratchFolder;
using testing::TestRaster;

// A hill of 2000 m on a plain at 500 m, centred on the data.
double Hill(double u, double v) {
    // The squared distance from the centre drives a bell curve. At the centre the height is 2000;
    // at 0.35, 0.35 it is 500 + 1500 * exp(-1.5), about 835; at a corner the bell has faded to
    // almost nothing and 500 remains.
    double r2 = (u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5);
    return 500 + 1500 * std::exp(-r2 / 0.03);
}

// Samples are taken at pixel centres, row by row, so rasters of different sizes and shapes show
// the same hill and can be held against the same expected heights.
TestRaster HillRaster(int width, int height, int type = 0) {
    TestRaster r{width, height, 1, type, {}, std::nullopt, std::nullopt};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            r.samples.push_back(Hill((x + 0.5) / width, (y + 0.5) / height));
    return r;
}

// The hole cut into the hill's flank for the no-data cases: the share of
// the width and height it covers.
constexpr double kHoleFrom = 0.3, kHoleTo = 0.4;
// The bounds are shares of the raster, tested at pixel centres, so the hole covers the same ground
// at each size. In a 300 x 240 raster it takes columns 90 to 119 and rows 72 to 95.
void CutHole(TestRaster& r, double value) {
    for (int y = 0; y < r.height; y++)
        for (int x = 0; x < r.width; x++) {
            double u = (x + 0.5) / r.width, v = (y + 0.5) / r.height;
            if (u > kHoleFrom && u < kHoleTo && v > kHoleFrom && v < kHoleTo)
                r.samples[std::size_t(y) * r.width + x] = value;
        }
}

ImportOptions Plain(const std::filesystem::path& height) {
    ImportOptions o;
    o.heightFile = height.string();
    o.name = "T";
    return o;
}

// The height the stretched hill should have at a grid sample.
double StretchedHill(int x, int y) {
    // This repeats the default stretch on the 512 x 512 grid: the corner sample, the lowest,
    // becomes 0 and the top at 2000 m becomes 255.
    double lowest = Hill(0.5 / 512, 0.5 / 512);
    return (Hill((x + 0.5) / 512, (y + 0.5) / 512) - lowest) / (2000 - lowest) * 255;
}

// Each source goes the whole way: a fixture file, the builder's command line, the builder's own
// --check, then the engine's loader. The heights are read from the engine's terrain map, so a
// mistake in writing the container shows up as well as one in the import.
TEST(TerrainImport, EveryFormatBuildsATrackTheCheckAndTheEngineAccept) {
    ScratchFolder folder("terrain-formats");
    const auto p = [&](const char* name) { return folder.Path() / name; };
    // GeoTIFF with a no-data hole; SRTM tile with voids; ASCII grid.
    TestRaster tif = HillRaster(300, 240);
    tif.noData = -9999;
    // The origin is the outer corner of the first pixel, at 6 east and 46 north. The row step is
    // negative because rows run southwards.
    tif.geoTransform = std::array<double, 6>{6.0, 0.001, 0, 46.0, 0, -0.001};
    CutHole(tif, -9999);
    ASSERT_TRUE(testing::WriteTestRaster(p("dem.tif"), "GTiff", tif));
    TestRaster hgt = HillRaster(1201, 1201, GDT_Int16);
    hgt.noData = -32768;
    // An SRTM tile has its outermost samples on the whole degrees, so the pixel corner lies half a
    // step outside. The first sample's centre is then at 46 north and the last, 1200 steps on, at
    // 45, which fits the name N45E006.
    hgt.geoTransform =
        std::array<double, 6>{6.0 - 0.5 / 1200, 1.0 / 1200, 0, 46.0 + 0.5 / 1200, 0, -1.0 / 1200};
    CutHole(hgt, -32768);
    ASSERT_TRUE(testing::WriteTestRaster(p("N45E006.hgt"), "SRTMHGT", hgt));
    ASSERT_TRUE(testing::WriteTestRaster(p("dem.asc"), "AAIGrid", HillRaster(200, 200)));
    // JPEG heights (grey) with an RGB PNG colour map; an RGB PNG heightmap.
    TestRaster grey = HillRaster(256, 256, GDT_Byte);
    // Bytes cannot hold metres, so 500..2000 is brought to 0..255 first: 500 gives 0 and 2000
    // gives 255.
    for (double& v : grey.samples)
        v = std::lround((v - 500) / 1500 * 255);
    ASSERT_TRUE(testing::WriteTestRaster(p("hill.jpg"), "JPEG", grey));
    TestRaster rgb{128, 96, 3, GDT_Byte, {}, std::nullopt, std::nullopt};
    // Samples are stored band after band, not pixel by pixel: the whole red plane, then green,
    // then blue. Red rises with the column, green falls with the row and blue stays at 50.
    for (int b = 0; b < 3; b++)
        for (int i = 0; i < 128 * 96; i++)
            rgb.samples.push_back(b == 0 ? 60 + (i % 128) : b == 1 ? 140 - (i / 128) : 50);
    ASSERT_TRUE(testing::WriteTestRaster(p("map.png"), "PNG", rgb));
    struct Case {
        const char* name;
        std::string arguments;
        bool hole;
    } cases[] = {
        {"Tif", "--height " + p("dem.tif").string(), true},
        {"Hgt", "--height " + p("N45E006.hgt").string(), true},
        {"Asc", "--height " + p("dem.asc").string(), false},
        {"Jpg", "--height " + p("hill.jpg").string() + " --colour " + p("map.png").string(), false},
        {"Rgb", "--height " + p("map.png").string(), false},
    };
    // The five tracks share one folder, so their names must differ.
    const auto set = folder.Path() / "set";
    for (const Case& c : cases) {
        std::string output;
        ASSERT_EQ(testing::RunTrackgen(c.arguments + " --out " + set.string() + " --name " + c.name,
                                       output),
                  0)
            << c.name << ": " << output;
        ASSERT_EQ(testing::RunTrackgen("--check " + (set / (std::string(c.name) + ".trk")).string(),
                                       output),
                  0)
            << c.name << ": " << output;
        EXPECT_NE(output.find(": ok"), std::string::npos) << output;
    }
    InFolder here(set);
    ASSERT_TRUE(here.Ok());
    for (const Case& c : cases) {
        std::string file = std::string(c.name) + ".trk";
        // LoadTrack is given a writable, null-terminated name, hence the copy into a vector and
        // the zero added at its end.
        std::vector<char> name(file.begin(), file.end());
        name.push_back(0);
        ASSERT_EQ(LoadTrack(name.data(), EngineLoadSteps), 1) << file;
        // The engine's map has 1024 samples a row at two bytes each, twice the import grid each
        // way. Grid sample (x, y) is read at the odd position (2x + 1, 2y + 1): for (256, 256)
        // that is byte 2 * (513 * 1024 + 513) = 1051650.
        auto engineHeight = [](int x, int y) {
            return int(TrackSpec.TerrainMap[2 * ((2 * y + 1) * 1024 + 2 * x + 1)]);
        };
        // The Rgb track takes its heights from the colour picture, which has no hill in it.
        if (std::string(c.name) != "Rgb") {
            // The hill stands in the middle of the map, the plain at its corner.
            EXPECT_GE(engineHeight(256, 256), 240) << file;
            EXPECT_LE(engineHeight(8, 8), 12) << file;
        }
        // The hole's middle is sample 179, where the unbroken hill would stand at about 58 of 255.
        // With a tolerance of 25, a gap read as the lowest height, 0, still fails.
        if (c.hole) {
            // The gap was filled from the flank around it, not read as the lowest height.
            int x = int(512 * (kHoleFrom + kHoleTo) / 2), y = x;
            EXPECT_NEAR(engineHeight(x, y), StretchedHill(x, y), 25) << file;
        }
        // The track is released before the next one is loaded into the same global TrackSpec.
        FreeTrack(EngineLoadSteps);
    }
}

TEST(TerrainImport, VerticalScaleOptions) {
    ScratchFolder folder("terrain-scale");
    const auto tif = folder.Path() / "dem.tif";
    ASSERT_TRUE(testing::WriteTestRaster(tif, "GTiff", HillRaster(200, 200)));
    // The lowest sample is the corner pixel's centre, so it depends on the raster's size: 200
    // here, where StretchedHill uses 512.
    const double lowest = Hill(0.5 / 200, 0.5 / 200);
    struct Case {
        const char* what;
        std::optional<double> metresPerStep;
        std::optional<std::pair<double, double>> range;
        double top, corner; // expected heights at the top and at a corner
    } cases[] = {
        {"data range (default)", std::nullopt, std::nullopt, 255, 0},
        {"10 m a step", 10.0, std::nullopt, (2000 - lowest) / 10, 0},
        {"0..4000 m", std::nullopt, std::pair{0.0, 4000.0}, 2000 / 4000.0 * 255,
         lowest / 4000 * 255},
        {"1000..1500 m, clipped", std::nullopt, std::pair{1000.0, 1500.0}, 255, 0},
    };
    // With the lowest height near 500 m, 10 m a step puts the top at 1500 / 10 = 150 and the
    // corner at 0. The range 0..4000 gives 127.5 and about 32. The range 1000..1500 leaves both
    // ends outside, so they are held at 255 and 0.
    for (const Case& c : cases) {
        ImportOptions o = Plain(tif);
        o.metresPerStep = c.metresPerStep;
        o.heightRange = c.range;
        std::string error;
        std::vector<std::string> warnings;
        std::optional<TrackBuild> track = ImportTrack(o, error, &warnings);
        ASSERT_TRUE(track) << error;
        EXPECT_NEAR(track->heights.At(256, 256), c.top, 2.5) << c.what;
        EXPECT_NEAR(track->heights.At(0, 0), c.corner, 2.5) << c.what;
        // A warning is expected exactly when the case's description contains "clipped", so that
        // word is part of the test and not just a label.
        EXPECT_EQ(!warnings.empty(), std::string(c.what).find("clipped") != std::string::npos)
            << c.what;
    }
}

TEST(TerrainImport, WindowInPixelsOrCoordinatesCutsTheSameRegion) {
    ScratchFolder folder("terrain-window");
    const auto tif = folder.Path() / "dem.tif";
    TestRaster r = HillRaster(400, 300);
    r.geoTransform = std::array<double, 6>{6.0, 0.001, 0, 46.0, 0, -0.001};
    ASSERT_TRUE(testing::WriteTestRaster(tif, "GTiff", r));
    ImportOptions pixels = Plain(tif), coordinates = Plain(tif);
    // The pixel window is left column, top row, width and height; the other is two opposite
    // corners. With 0.001 degrees a pixel, column 200 is 6.0 + 0.2 = 6.2 and row 150 is 46.0 -
    // 0.15 = 45.85, and the far corner at column 400, row 300 is 6.4, 45.7.
    pixels.window = ParseWindow("px:200,150,200,150");
    coordinates.window = ParseWindow("6.2,45.85,6.4,45.7");
    ASSERT_TRUE(pixels.window && coordinates.window);
    std::string error;
    std::optional<TrackBuild> a = ImportTrack(pixels, error), b = ImportTrack(coordinates, error);
    ASSERT_TRUE(a && b) << error;
    // The two windows must give identical cells, not merely close ones, so a rounding difference
    // of one pixel in the coordinate path can show up.
    EXPECT_EQ(a->heights.Cells(), b->heights.Cells());
    // The lower right quarter: the hill's top lies at its upper left corner.
    EXPECT_GT(a->heights.At(0, 0), a->heights.At(511, 511) + 100);
    // A colour map twice the size, without coordinates, red on its left half
    // and blue on its right: the window takes the same share of it, all blue.
    TestRaster map{800, 600, 3, GDT_Byte, {}, std::nullopt, std::nullopt};
    // Red is 220 on the left half and 20 on the right; the other two bands are the reverse. Green
    // is therefore high along with blue on the right, and the check below looks only at blue and
    // red.
    for (int b = 0; b < 3; b++)
        for (int i = 0; i < 800 * 600; i++)
            map.samples.push_back((i % 800 < 400) == (b == 0) ? 220 : 20);
    ASSERT_TRUE(testing::WriteTestRaster(folder.Path() / "map.png", "PNG", map));
    for (ImportOptions o : {pixels, coordinates}) {
        o.colourFile = (folder.Path() / "map.png").string();
        std::optional<TrackBuild> coloured = ImportTrack(o, error);
        ASSERT_TRUE(coloured) << error;
        // Cells are palette indexes, so each is looked up before it is judged. The limits leave
        // room for palette reduction around the source's 220 and 20, yet a single cell taken from
        // the left half would fail.
        for (std::uint8_t c : coloured->colours.Cells()) {
            Rgb8 p = coloured->palette[c];
            ASSERT_TRUE(p.b > 150 && p.r < 60) << int(p.r) << " " << int(p.g) << " " << int(p.b);
        }
    }
}

TEST(TerrainImport, FailuresAreOneLineAndWriteNothing) {
    ScratchFolder folder("terrain-fail");
    const auto p = [&](const char* name) { return (folder.Path() / name).string(); };
    TestRaster empty = HillRaster(50, 50);
    empty.noData = -9999;
    // Each sample equals the no-data value, so there is no height from which the gaps could be
    // filled.
    for (double& v : empty.samples)
        v = -9999;
    ASSERT_TRUE(testing::WriteTestRaster(p("empty.tif"), "GTiff", empty));
    ASSERT_TRUE(testing::WriteTestRaster(p("dem.tif"), "GTiff", HillRaster(50, 50)));
    // A sparse GeoTIFF claiming 100000 x 100000 samples, and a PNG whose
    // header claims the same (a valid IHDR and nothing after it).
    {
        GDALDriverH gtiff = GDALGetDriverByName("GTiff");
        // With SPARSE_OK the blocks never written take no room, so the file stays small although
        // its header claims ten thousand million samples.
        const char* sparse[] = {"SPARSE_OK=TRUE", "TILED=YES", nullptr};
        GDALDatasetH huge = GDALCreate(gtiff, p("huge.tif").c_str(), 100000, 100000, 1, GDT_Byte,
                                       const_cast<char**>(sparse));
        ASSERT_NE(huge, nullptr);
        GDALClose(huge);
    }
    for (int depth : {8, 16}) {
        Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
        // PNG numbers are big-endian: 0, 1, 0x86, 0xA0 is 0x186A0, or 100000, for the width and
        // again for the height. After the depth, the first zero makes the picture greyscale.
        Bytes chunk = {'I', 'H', 'D', 'R', 0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, std::uint8_t(depth),
                       0,   0,   0,   0};
        // The checksum covers the chunk's type and data but not its length, which is why the
        // length sits in the first block of bytes. It must be right, or the picture could be
        // refused as damaged before its size is looked at.
        std::uint32_t crc = crc32(0, chunk.data(), chunk.size());
        png.insert(png.end(), chunk.begin(), chunk.end());
        png.insert(png.end(), {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16),
                               std::uint8_t(crc >> 8), std::uint8_t(crc)});
        testing::WriteBytes(folder.Path() / ("huge" + std::to_string(depth) + ".png"), png);
    }
    // A GeoTIFF of a few samples stored in one block of 6 GB (the fuzzer's
    // find; its seed holds the name-picking byte first).
    Bytes block = testing::ReadBytes(std::filesystem::path(HAMSCAPE_SOURCE_DIR) /
                                     "fuzz/corpus/trackgen_picture_import/huge-block.tif");
    ASSERT_GT(block.size(), 1u);
    testing::WriteBytes(folder.Path() / "block.tif", Bytes(block.begin() + 1, block.end()));
    const std::string out = " --out " + p("out") + " --name T";
    struct Case {
        std::string arguments, message;
    } cases[] = {
        {"--height " + p("empty.tif"), "holds no data in the window"},
        {"--height " + p("dem.tif") + " --window px:60,60,10,10", "the window lies outside"},
        {"--height " + p("dem.tif") + " --window 100,100,200,200", "the window lies outside"},
        {"--height " + p("dem.tif") + " --window 1,2,3", "--window needs"},
        {"--height " + p("dem.tif") + " --height-range 5,5", "HIGH above LOW"},
        {"--height " + p("dem.tif") + " --metres-per-step -1", "above 0"},
        {"--height " + p("dem.tif") + " --stretch --metres-per-step 3", "choose one of"},
        {"--height " + p("dem.tif") + " --start 600,1,0", "X and Y from 0 to 511"},
        {"--style valley --window px:1,1,5,5", "need --height"},
        {"--height " + p("huge.tif"), "is too large: 100000 x 100000 samples"},
        {"--height " + p("huge8.png"), "is too large: 100000 x 100000 samples"},
        {"--height " + p("huge16.png"), "is too large: 100000 x 100000 samples"},
        {"--height " + p("dem.tif") + " --colour " + p("huge8.png"), "is too large"},
        {"--height " + p("block.tif") + " --window -5,-5,3,200", "is stored in blocks of"},
    };
    // The checks inside the loop do not stop the test, so one wrong message still lets the
    // remaining cases run.
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(testing::RunTrackgen(c.arguments + out, output), 2) << c.arguments;
        EXPECT_NE(output.find(c.message), std::string::npos)
            << c.arguments << "\nexpected \"" << c.message << "\" in: " << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
    // The cases share one output folder, so this single look after the loop catches a refusal that
    // had already created it.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out"));
}

TEST(TerrainImport, ColourHeightmapIsTakenByLuminanceWithAWarning) {
    ScratchFolder folder("terrain-luminance");
    // Red rises to the right, blue falls: luminance 0.299 r + 0.114 b.
    TestRaster rgb{64, 64, 3, GDT_Byte, {}, std::nullopt, std::nullopt};
    // Red runs from 0 to 252 in steps of 4 while blue runs from 255 down to 3, and green stays 0.
    for (int b = 0; b < 3; b++)
        for (int i = 0; i < 64 * 64; i++)
            rgb.samples.push_back(b == 0 ? (i % 64) * 4 : b == 2 ? 255 - (i % 64) * 4 : 0);
    ASSERT_TRUE(testing::WriteTestRaster(folder.Path() / "rgb.png", "PNG", rgb));
    std::string error;
    std::vector<std::string> warnings;
    std::optional<TrackBuild> track =
        ImportTrack(Plain(folder.Path() / "rgb.png"), error, &warnings);
    ASSERT_TRUE(track) << error;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("luminance"), std::string::npos) << warnings[0];
    // The luminance itself is the height, with no stretch to the full range: about 29.8 at column
    // 8 and 74.6 at column 500. A stretched import would come out near 0 and 255 there. The 252 is
    // red's value in the last column.
    auto luminance = [](double red) { return 0.299 * red + 0.114 * (255 - red); };
    EXPECT_NEAR(track->heights.At(8, 100), luminance(8 / 512.0 * 252), 3);
    EXPECT_NEAR(track->heights.At(500, 100), luminance(500 / 512.0 * 252), 3);
}

TEST(TerrainImport, SkyHazeAndFarGroundComeFromTheColourMap) {
    ScratchFolder folder("terrain-haze");
    ASSERT_TRUE(testing::WriteTestRaster(folder.Path() / "dem.asc", "AAIGrid", HillRaster(64, 64)));
    // A dusty red land under the green valley style.
    TestRaster map{64, 64, 3, GDT_Byte, {}, std::nullopt, std::nullopt};
    const double land[3] = {180, 70, 40};
    // The noise stays within 10 of the land's colour in each band, so the map has many shades but
    // its mean remains close to the land.
    for (int b = 0; b < 3; b++)
        for (int i = 0; i < 64 * 64; i++)
            map.samples.push_back(land[b] + ((i * 7 + b) % 21) - 10);
    ASSERT_TRUE(testing::WriteTestRaster(folder.Path() / "map.jpg", "JPEG", map));
    ImportOptions o = Plain(folder.Path() / "dem.asc");
    o.colourFile = (folder.Path() / "map.jpg").string();
    std::string error;
    // The same heights are imported with and without the colour map. The second build shows what
    // the style alone gives and serves as the yardstick below.
    std::optional<TrackBuild> imported = ImportTrack(o, error);
    std::optional<TrackBuild> derived = ImportTrack(Plain(folder.Path() / "dem.asc"), error);
    ASSERT_TRUE(imported && derived) << error;
    // The rows just above the horizon hold the far skyline's foot, those
    // below it the far ground: both in the land's colour, unlike the style's.
    auto distance = [&](const TrackBuild& t, int row) {
        double sum = 0;
        for (int c = 0; c < kSkyWidth; c++) {
            Rgb8 p = t.sky.palette[t.sky.pixels[std::size_t(row) * kSkyWidth + c]];
            sum += std::sqrt(std::pow(p.r - land[0], 2) + std::pow(p.g - land[1], 2) +
                             std::pow(p.b - land[2], 2));
        }
        return sum / kSkyWidth;
    };
    // The limit is relative, half the distance of the build without a map, so haze may still be
    // mixed into the colour.
    for (int row : {kHorizonRow - 2, kHorizonRow + 10}) {
        EXPECT_LT(distance(*imported, row), 0.5 * distance(*derived, row))
            << "row " << row << ": " << distance(*imported, row) << " against "
            << distance(*derived, row);
    }
}

TEST(TerrainImport, StartOnTheLongestFlatStraightReachableFromTheCentre) {
    // Steep ripples everywhere but a flat road across the map through the
    // centre (along X) and a longer flat strip cut off from it by ripples.
    FloatGrid height, depth;
    // The road is rows 244 to 267, which include the centre row 256. The strip in columns 40 to 63
    // stops at row 199 and resumes at row 301, leaving ripples between it and the road on both
    // sides. The ripples swing up to 40 about the flat height of 100.
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            bool road = y >= 244 && y < 268;
            bool island = x >= 40 && x < 64 && (y < 200 || y > 300);
            height.At(x, y) =
                road || island ? 100.0f : float(100 + 40 * std::sin(x * 0.9) * std::cos(y * 0.8));
        }
    StartChoice start = ChooseStart(height, depth);
    EXPECT_GE(start.y, 244);
    EXPECT_LT(start.y, 268);
    // The cosine is 1 or -1 along X, so either direction of travel is accepted.
    EXPECT_NEAR(std::fabs(std::cos(start.heading)), 1.0, 1e-9) << "facing along the road";
    // --start gives it outright.
    ScratchFolder folder("terrain-start");
    ASSERT_TRUE(testing::WriteTestRaster(folder.Path() / "dem.asc", "AAIGrid", HillRaster(32, 32)));
    ImportOptions o = Plain(folder.Path() / "dem.asc");
    // The third number is a heading in degrees. The engine counts 2880 to a whole turn, so 90
    // becomes 720, which is then converted to a bearing.
    o.start = std::array<double, 3>{100, 200, 90};
    std::string error;
    std::optional<TrackBuild> track = ImportTrack(o, error);
    ASSERT_TRUE(track) << error;
    EXPECT_EQ(track->start.carX, 100);
    EXPECT_EQ(track->start.carY, 200);
    EXPECT_EQ(track->start.carAngle, BearingFromHeading(720));
}

TEST(TerrainImport, ProgressLineAfterTheThreshold) {
    ScratchFolder folder("terrain-progress");
    ASSERT_TRUE(testing::WriteTestRaster(folder.Path() / "dem.asc", "AAIGrid", HillRaster(32, 32)));
    // A threshold of 0 is passed at once, while 1000 is far beyond what a 32 x 32 import takes, so
    // the two runs cover the line being printed and being left out.
    for (double after : {0.0, 1000.0}) {
        ImportOptions o = Plain(folder.Path() / "dem.asc");
        o.progressAfter = after;
        std::string error;
        ::testing::internal::CaptureStderr();
        std::optional<TrackBuild> track = ImportTrack(o, error);
        // The capture is ended before the assertion, so a failed import does not leave stderr
        // redirected for later tests.
        std::string printed = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(track) << error;
        EXPECT_EQ(printed.find("importing T: ") != std::string::npos, after == 0) << printed;
        if (after == 0) {
            EXPECT_EQ(printed.back(), '\n') << "the line is ended";
        }
    }
}

} // namespace
} // namespace trackgen

namespace trackgen {
namespace {

// The lines of the tracks guide's worked example that run the builder,
// without the program's name.
std::vector<std::string> WorkedExampleCommands(std::string& expectedCheck) {
    // A guide that cannot be opened yields no commands, which the caller's check for two commands
    // turns into a failure.
    std::ifstream guide(std::string(HAMSCAPE_SOURCE_DIR) + "/docs/tracks.md");
    std::vector<std::string> commands;
    std::string line;
    bool inside = false;
    const std::string program = "    hamscape-trackgen ";
    while (std::getline(guide, line)) {
        // Each line starting with # decides anew whether the section is the worked example, so the
        // next heading without those words ends it. Commands are indented by four spaces and
        // cannot be mistaken for headings.
        if (line.rfind("#", 0) == 0) inside = line.find("Worked example") != std::string::npos;
        if (inside && line.rfind(program, 0) == 0) commands.push_back(line.substr(program.size()));
        // The four characters dropped are the indentation, leaving the text to be found in the
        // program's output. If several lines match, the last one counts.
        if (inside && line.find(": ok (") != std::string::npos) expectedCheck = line.substr(4);
    }
    return commands;
}

TEST(TerrainImport, TheTracksGuideWorkedExampleRunsAsWritten) {
    ScratchFolder folder("terrain-guide");
    // A stand-in SRTM3 tile: ridges from 600 to about 4000 m, with voids.
    const int n = 1201;
    TestRaster tile{n, n, 1, GDT_Int16, {}, -32768.0, std::nullopt};
    tile.geoTransform =
        std::array<double, 6>{7.0 - 0.5 / 1200, 1.0 / 1200, 0, 47.0 + 0.5 / 1200, 0, -1.0 / 1200};
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            double u = x / 120.0, v = y / 120.0;
            double h = 2300 + 1100 * std::sin(u * 0.8 + std::sin(v * 0.5)) * std::cos(v * 0.6) +
                       400 * std::sin(u * 2.9 + v * 2.1) + 150 * std::sin(u * 9 - v * 11);
            // Voids are blocks of 40 columns by 30 rows, the first at columns 160 to 199 and rows
            // 90 to 119. They repeat every 360 columns and 210 rows.
            bool gap = (x / 40) % 9 == 4 && (y / 30) % 7 == 3;
            tile.samples.push_back(gap ? -32768 : std::round(h));
        }
    ASSERT_TRUE(testing::WriteTestRaster(folder.Path() / "N46E007.hgt", "SRTMHGT", tile));
    std::string expectedCheck;
    std::vector<std::string> commands = WorkedExampleCommands(expectedCheck);
    ASSERT_EQ(commands.size(), 2u) << "the guide's worked example has changed";
    std::string output;
    for (const std::string& command : commands) {
        // The commands run with the scratch folder as their working folder, so relative names in
        // the guide lead to the tile written above, and oberland.png is looked for there
        // afterwards.
        EXPECT_EQ(testing::RunTrackgen(command, output, "", folder.Path()), 0) << command << "\n"
                                                                               << output;
    }
    EXPECT_NE(output.find(expectedCheck), std::string::npos)
        << "expected \"" << expectedCheck << "\" in: " << output;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "oberland.png"));
}

} // namespace
} // namespace trackgen
