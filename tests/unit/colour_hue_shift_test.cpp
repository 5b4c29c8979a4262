/*
 * Checks the conversions between red, green, blue and hue, saturation, value: ShiftHue over a
 * whole palette, ChangeHSV on one colour, and the integer pair RGBToHSV and HSVToRGB. A full turn
 * of hue is 1536 steps, six sectors of 256, and a saturation factor of 256 means unchanged. The
 * expected numbers include the truncation of the arithmetic, so a rewrite that rounds differently
 * fails here.
 */
#include <gtest/gtest.h>

#include <array>

#include "objects/hue_shift.h"

namespace {

using Rgb = std::array<int, 3>;

// One palette entry through ShiftHue (the other entries are black).
Rgb Shifted(Rgb colour, LONG hue, LONG saturation) {
    UBYTE source[1024] = {};
    UBYTE destination[1024] = {};
    // Offset 4 is the second entry's byte 0, which holds no colour; the 7 marks it so that a lost
    // copy shows.
    source[4] = 7;
    for (int k = 0; k < 3; ++k)
        source[5 + k] = UBYTE(colour[k]);
    ShiftHue(source, destination, hue, saturation);
    EXPECT_EQ(destination[4], 7) << "byte 0 of an entry is copied";
    return {destination[5], destination[6], destination[7]};
}

TEST(ShiftHue, WorkedEntries) {
    struct Case {
        Rgb colour;
        LONG hue, saturation;
        Rgb expected;
    };
    // A shift of 512 is a third of a turn, red to green, and -256 wraps to 1280, magenta.
    // Saturation 0 raises all channels to the greatest one, so red turns white. Greys have no hue,
    // so no shift moves them.
    const Case cases[] = {
        {{255, 0, 0}, 512, 256, {0, 255, 0}},
        {{255, 0, 0}, 256, 256, {255, 255, 0}},
        {{255, 0, 0}, -256, 256, {255, 0, 255}},
        {{255, 0, 0}, 0, 0, {255, 255, 255}},
        {{255, 0, 0}, 0, 128, {255, 127, 127}},
        {{200, 100, 50}, 0, 512, {200, 66, 0}},
        {{10, 20, 30}, 768, 256, {30, 20, 10}},
        {{128, 128, 128}, 0, 256, {128, 128, 128}},
        {{128, 128, 128}, 700, 256, {128, 128, 128}},
        {{128, 128, 128}, -5000, 300, {128, 128, 128}},
        {{0, 0, 0}, 300, 256, {0, 0, 0}},
        {{0, 3, 50}, 0, 256, {0, 2, 50}},   // 2.999... truncated
        {{0, 255, 1}, 0, 256, {0, 255, 2}}, // the 768/767 offsets
        {{255, 255, 0}, 0, 256, {255, 255, 0}},
        {{0, 255, 255}, 0, 256, {0, 255, 255}},
        {{255, 0, 255}, 0, 256, {255, 0, 255}},
        {{255, 0, 0}, 1536 + 512, 256, {0, 255, 0}},    // a whole turn more
        {{255, 0, 0}, -1536 - 256, 256, {255, 0, 255}}, // a whole turn less
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shifted(c.colour, c.hue, c.saturation), c.expected)
            << "(" << c.colour[0] << ", " << c.colour[1] << ", " << c.colour[2] << "), hue "
            << c.hue << ", saturation " << c.saturation;
    }
}

TEST(ShiftHue, WholePaletteInPlace) {
    UBYTE palette[1024];
    UBYTE copy[1024];
    for (int i = 0; i < 1024; ++i)
        palette[i] = UBYTE(i * 37 + 11);
    // The separate copy has to be made first, because the next call overwrites its own source.
    ShiftHue(palette, copy, 512, 256);
    ShiftHue(palette, palette, 512, 256);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(palette[i], copy[i]) << "byte " << i;
}

TEST(ChangeHSV, HueBeyondATurnKeepsTheEarlierChannels) {
    // Green analyses as hue 511; 511 + 3100 is still beyond the turn after
    // one correction, so no sector is chosen and the channels keep the
    // analysis's values. A second correction would give hue 539 and blue 27.
    LONG colour[3] = {0, 255, 0};
    // 511 + 3100 = 3611, and one turn less is 2075, still above 1535.
    ChangeHSV(colour, 3100, 256, 256.0f);
    EXPECT_EQ(colour[0], 0);
    EXPECT_EQ(colour[1], 255);
    EXPECT_EQ(colour[2], 0);
}

TEST(ChangeHSV, ValueScale) {
    // A scale of 256 would leave the value alone, so 128 halves 200 to 100 and 512 asks for 400.
    LONG half[3] = {200, 100, 50};
    ChangeHSV(half, 0, 256, 128.0f);
    EXPECT_EQ(half[0], 100);
    LONG doubled[3] = {200, 100, 50};
    ChangeHSV(doubled, 0, 256, 512.0f);
    EXPECT_EQ(doubled[0], 255) << "value is clamped at 255";
}

// The round trip is not exact: blue 1 gives hue 514, and 514 - 512 returns as blue 2.
TEST(IntegerHSV, RoundTripOfTheGreenCyanSector) {
    const LONG colour[3] = {0, 255, 1};
    LONG hsv[3];
    RGBToHSV(colour, hsv);
    EXPECT_EQ(hsv[0], 514);
    EXPECT_EQ(hsv[1], 255);
    EXPECT_EQ(hsv[2], 255);
    LONG back[3];
    HSVToRGB(hsv, back);
    EXPECT_EQ(back[0], 0);
    EXPECT_EQ(back[1], 255);
    EXPECT_EQ(back[2], 2);
}

TEST(IntegerHSV, GreysAndTheLastSector) {
    struct Case {
        LONG colour[3];
        LONG hsv[3];
    };
    // Black and grey have no spread between channels, so hue and saturation are 0. Blue 128 lies
    // about half way from red back to magenta, at 1535 - 128 = 1407 in the last sector.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{90, 90, 90}, {0, 0, 90}},
        {{255, 0, 0}, {0, 255, 255}}, // red: the first test decides
        {{255, 0, 128}, {1407, 255, 255}},
    };
    for (const Case& c : cases) {
        LONG hsv[3];
        RGBToHSV(c.colour, hsv);
        EXPECT_EQ(hsv[0], c.hsv[0]) << c.colour[0] << " " << c.colour[1] << " " << c.colour[2];
        EXPECT_EQ(hsv[1], c.hsv[1]);
        EXPECT_EQ(hsv[2], c.hsv[2]);
    }
    // Hues of 1280 and more take the last sector, even beyond a turn.
    const LONG far[3] = {2000, 255, 255};
    LONG colour[3];
    HSVToRGB(far, colour);
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 0);
}

} // namespace
