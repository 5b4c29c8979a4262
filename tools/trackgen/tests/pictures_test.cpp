// The pictures the engine addresses by angle or by view size: the sky's sun
// sits where the terrain's light comes from, its horizon on row 88; the
// background frames every view size.
#include "shared_files.h"
#include "sky.h"
#include "styles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace trackgen {
namespace {

double LumaAt(const IndexedPicture& p, int x, int y) {
    return Luma(FromRgb8(p.palette[p.pixels[static_cast<std::size_t>(y) * p.width + x]]));
}

TEST(SkyPicture, SunStandsWhereTheTerrainLightComesFrom) {
    for (const Style& style : Styles()) {
        IndexedPicture sky =
            MakeSky(style.sky, style.sunAzimuth, style.sunElevation, 3, Hex(0x607050));
        ASSERT_EQ(sky.width, kSkyWidth);
        ASSERT_EQ(sky.height, kSkyRows);
        // The sun's disc: the brightest pixels above the horizon.
        double best = -1;
        int bx = 0, by = 0;
        for (int y = 0; y < kHorizonRow; y++)
            for (int x = 0; x < kSkyWidth; x++)
                if (LumaAt(sky, x, y) > best + 0.01) {
                    best = LumaAt(sky, x, y);
                    bx = x;
                    by = y;
                }
        double column = SkyColumnOf(style.sunAzimuth * 3.14159265358979 / 180);
        double row = kHorizonRow - style.sunElevation / kDegreesPerSkyRow;
        double dx = std::fabs(std::remainder(bx - column, double(kSkyWidth)));
        EXPECT_LT(dx, 8) << style.key << ": sun at column " << bx << ", light from column "
                         << column;
        EXPECT_LT(std::fabs(by - row), 5)
            << style.key << ": sun at row " << by << ", expected near " << row;
    }
}

TEST(SkyPicture, ColumnsRunAgainstTheHeading) {
    // The sky renderer puts column (2879 - Yaw) * 1024 / 2880 on the viewing
    // axis: 1023 looking along +X, 767 a quarter turn towards +Y.
    EXPECT_EQ(static_cast<int>(SkyColumnOf(0)), 1023);
    EXPECT_EQ(static_cast<int>(SkyColumnOf(3.14159265358979 / 2)), 767);
    EXPECT_EQ(static_cast<int>(SkyColumnOf(-3.14159265358979 / 2)), 255);
}

TEST(BackgroundPicture, EveryViewSizeIsFramedByADarkGroove) {
    IndexedPicture bg = MakeBackground();
    ASSERT_EQ(bg.width, 320);
    ASSERT_EQ(bg.height, 256);
    // What the engine's draw shows at chunky column x of its 106-wide display.
    auto shown = [&](int x, int y) { return LumaAt(bg, (x * 772) >> 8, y); };
    for (int size = 1; size <= 10; size++) {
        int left = 106 * size / 22, top = 256 * size / 22, right = 106 - left, bottom = 256 - top;
        int midX = 53, midY = 128;
        EXPECT_LT(shown(left - 1, midY), shown(left - 2, midY)) << "size " << size << " left edge";
        EXPECT_LT(shown(right, midY), shown(right + 1, midY)) << "size " << size << " right edge";
        EXPECT_LT(shown(midX, top - 1), shown(midX, top - 2)) << "size " << size << " top edge";
        EXPECT_LT(shown(midX, bottom), shown(midX, bottom + 1))
            << "size " << size << " bottom edge";
    }
}

} // namespace
} // namespace trackgen
