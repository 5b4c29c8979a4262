// 8-bit height data, as a PNG and as a GeoTIFF, through each vertical scale
// and window: scaled like any other data, refused when nothing is left or
// the window is upside down, and a stretched window said.
#include "import.h"
#include "test_support.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace trackgen {
namespace {

// 64 x 64 samples rising from 45 at the left to 220 at the right.
constexpr int kSide = 64, kLow = 45, kHigh = 220;
// Multiplies before dividing, so the integer division loses less than one step: x = 0 gives 45, x
// = 31 gives 45 + 5425 / 63 = 131, x = 63 gives 220.
int Sample(int x) {
    return kLow + (kHigh - kLow) * x / (kSide - 1);
}

TEST(EightBitImport, EachScaleAndWindowOnAPngAndAGeoTiff) {
    testing::ScratchFolder folder("eight-bit");
    const std::string png = (folder.Path() / "heights.png").string(),
                      tif = (folder.Path() / "heights.tif").string();
    std::vector<int> samples;
    testing::TestRaster raster{kSide, kSide, 1, GDT_Byte, {}, std::nullopt, std::nullopt};
    for (int y = 0; y < kSide; y++)
        for (int x = 0; x < kSide; x++) {
            // Both files get the same samples, and each row is the same ramp, so the two formats
            // can be held to the same expected heights.
            samples.push_back(Sample(x));
            raster.samples.push_back(Sample(x));
        }
    // North up: x from 0 to 64, y from 64 at the top to 0.
    raster.geoTransform = std::array<double, 6>{0, 1, 0, kSide, 0, -1};
    ASSERT_TRUE(testing::WriteTestPng(png, kSide, kSide, 1, 8, samples));
    ASSERT_TRUE(testing::WriteTestRaster(tif, "GTiff", raster));

    struct Case {
        const char* what;
        std::function<void(ImportOptions&, bool tif)> set;
        // A high of 0 marks a case in which no map may be made.
        int low, high;       // the map's lowest and highest steps, when it is made
        std::string outcome; // part of the error, or of a warning; "" for none
    };
    // The order is left, top, right, bottom, in the raster's own coordinates or, with pixels set,
    // in columns and rows.
    auto window = [](double a, double b, double c, double d, bool pixels = false) {
        return RasterWindow{pixels, a, b, c, d};
    };
    // Heights of 45 to 220 under a range of 0 to 510 become 22 and 110, half of each. At 1 metre
    // per step they count from the lowest, 0 to 175; at 0.5 they would reach 350, so the top is
    // clipped to 255.
    const Case cases[] = {
        {"no scale: the type's range", [](ImportOptions&, bool) {}, kLow, kHigh, ""},
        {"--height-range 0,255",
         [](ImportOptions& o, bool) {
             o.heightRange = {{0, 255}};
         },
         kLow, kHigh, ""},
        {"--height-range 45,220",
         [](ImportOptions& o, bool) {
             o.heightRange = {{45, 220}};
         },
         0, 255, ""},
        {"--height-range 0,510",
         [](ImportOptions& o, bool) {
             o.heightRange = {{0, 510}};
         },
         kLow / 2, kHigh / 2, ""},
        {"--metres-per-step 1", [](ImportOptions& o, bool) { o.metresPerStep = 1; }, 0,
         kHigh - kLow, ""},
        {"--metres-per-step 0.5, partly clipped",
         [](ImportOptions& o, bool) { o.metresPerStep = 0.5; }, 0, 255,
         "heights lie outside the height range and were clipped"},
        {"--stretch", [](ImportOptions& o, bool) { o.stretch = true; }, 0, 255, ""},
        {"every height clipped",
         [](ImportOptions& o, bool) {
             // The range begins above the highest sample, 220, so no height is left inside it.
             o.heightRange = {{300, 400}};
         },
         0, 0, "every one of the 512 x 512 heights lies outside the height range"},
        {"a window upside down",
         [&](ImportOptions& o, bool tif) {
             // What counts as upside down depends on the file: y grows upwards in the GeoTIFF, so
             // a top of 10 below a bottom of 50 is wrong there, while the PNG counts rows
             // downwards and needs the opposite pair.
             o.window = tif ? window(0, 10, 64, 50) : window(0, 50, 64, 10);
         },
         0, 0, "the window's TOP and BOTTOM are swapped"},
        {"a window wider than high",
         [&](ImportOptions& o, bool) { o.window = window(0, 0, 64, 32, true); }, kLow, kHigh,
         "the window is 64 x 32 samples: it is stretched to the square map"},
    };
    for (const Case& c : cases)
        for (const std::string& file : {png, tif}) {
            // Fresh options for each file, so a setting made by one case does not carry over to
            // the next.
            ImportOptions options{file, std::nullopt, 0, 1, "Ramp", false, 0, std::nullopt};
            c.set(options, file == tif);
            std::string error;
            std::vector<std::string> warnings;
            std::optional<TrackBuild> track = ImportTrack(options, error, &warnings);
            // Joins the error and the warnings into one text, so a case need not say which of them
            // its outcome belongs to.
            const std::string said = error + [&] {
                std::string all;
                for (const std::string& w : warnings)
                    all += "\n" + w;
                return all;
            }();
            const std::string who = std::string(c.what) + " (" + file + "): ";
            if (c.outcome.empty())
                EXPECT_TRUE(warnings.empty()) << who << said;
            else
                EXPECT_NE(said.find(c.outcome), std::string::npos) << who << said;
            // Refused cases end here; going on would read heights from a track that does not
            // exist.
            if (c.high == 0) {
                EXPECT_FALSE(track) << who << "a map was made";
                continue;
            }
            ASSERT_TRUE(track) << who << error;
            // Each starts at the opposite end of the range, so the first height read replaces it.
            int low = 255, high = 0;
            for (int y = 0; y < 512; y++)
                for (int x = 0; x < 512; x++) {
                    low = std::min<int>(low, track->heights.At(x, y));
                    high = std::max<int>(high, track->heights.At(x, y));
                }
            // Two steps of slack for rounding and for spreading 64 samples over 512.
            EXPECT_NEAR(low, c.low, 2) << who;
            EXPECT_NEAR(high, c.high, 2) << who;
        }
}

} // namespace
} // namespace trackgen
