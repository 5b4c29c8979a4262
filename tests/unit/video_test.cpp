#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/video.h"

namespace {

// A bitmap of rows × (bytesPerRow × 8) pixels whose pixels are set one by one
// as their eight-bit values (control bits 7-6, data 5-0).
struct TestBitMap {
    BitMap bm{};
    std::vector<UBYTE> memory;

    TestBitMap(UWORD bytesPerRow, UWORD rows) : memory(size_t(bytesPerRow) * rows * 8, 0) {
        bm.BytesPerRow = bytesPerRow;
        bm.Rows = rows;
        bm.Depth = 8;
        for (int p = 0; p < 8; p++)
            bm.Planes[p] = memory.data() + size_t(p) * bytesPerRow * rows;
    }
    void Set(int x, int y, unsigned value) {
        const size_t offset = size_t(y) * bm.BytesPerRow + x / 8;
        const UBYTE bit = UBYTE(0x80 >> (x % 8));
        for (int p = 0; p < 8; p++) {
            if (value & (1u << p))
                bm.Planes[p][offset] |= bit;
            else
                bm.Planes[p][offset] &= UBYTE(~bit);
        }
    }
    // The display module's control pattern: replace red, green, blue by column.
    void SetPattern(int y, const std::vector<unsigned>& data) {
        for (int x = 0; x < bm.BytesPerRow * 8; x++) {
            const unsigned control[3] = {0x80, 0xC0, 0x40};
            Set(x, y, control[x % 3] | (x < int(data.size()) ? data[x] : 0));
        }
    }
};

using Pixel = std::array<UBYTE, 3>;

std::vector<Pixel> Decode(const TestBitMap& t, const std::array<ULONG, 256>& colours, int row,
                          bool reference) {
    const size_t width = size_t(t.bm.BytesPerRow) * 8;
    std::vector<UBYTE> rgb(width * 3 * t.bm.Rows);
    if (reference)
        HostVideo_DecodeHAM8Reference(&t.bm, colours.data(), rgb.data(), ULONG(width * 3));
    else
        HostVideo_DecodeHAM8(&t.bm, colours.data(), rgb.data(), ULONG(width * 3));
    std::vector<Pixel> out(width);
    for (size_t x = 0; x < width; x++)
        out[x] = {rgb[(row * width + x) * 3], rgb[(row * width + x) * 3 + 1],
                  rgb[(row * width + x) * 3 + 2]};
    return out;
}

std::string Show(const Pixel& p) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", p[0], p[1], p[2]);
    return text;
}

void ExpectRow(const std::vector<Pixel>& got, const std::vector<Pixel>& expected,
               const char* what) {
    for (size_t x = 0; x < expected.size(); x++)
        EXPECT_EQ(Show(got[x]), Show(expected[x])) << what << ", pixel " << x;
}

// Register 0 is 12 34 56 (low bits 2, 0, 2); register 5 is AB CD EF.
TEST(HAM8Decode, EveryControlCodeWorkedByHand) {
    std::array<ULONG, 256> colours{};
    colours[0] = 0x123456;
    colours[5] = 0xABCDEF;
    TestBitMap t(4, 2);
    const unsigned row0[] = {0x80 | 63, 0xC0 | 1,  0x40 | 0, 0x00 | 5,
                             0x80 | 0,  0x40 | 63, 0xC0 | 32};
    for (int x = 0; x < 7; x++)
        t.Set(x, 0, row0[x]);
    for (int x = 7; x < 32; x++)
        t.Set(x, 0, 0x40 | 1);
    t.Set(0, 1, 0xC0 | 63); // the next row starts from register 0 again
    for (int x = 1; x < 32; x++)
        t.Set(x, 1, 0x00); // register 0
    const std::vector<Pixel> expected0 = {
        {0xFE, 0x34, 0x56}, // red 63: FC, low bits 2 held
        {0xFE, 0x04, 0x56}, // green 1: 04, low bits 0
        {0xFE, 0x04, 0x02}, // blue 0: low bits 2 held
        {0xAB, 0xCD, 0xEF}, // register 5
        {0x03, 0xCD, 0xEF}, // red 0: low bits 3 of AB held
        {0x03, 0xCD, 0xFF}, // blue 63: FC | 3
        {0x03, 0x81, 0xFF}, // green 32: 80 | 1
        {0x03, 0x81, 0x07}, // blue 1: 04 | 3, and so on to the row's end
    };
    const std::vector<Pixel> expected1 = {{0x12, 0xFC, 0x56}, {0x12, 0x34, 0x56}};
    for (bool reference : {true, false}) {
        ExpectRow(Decode(t, colours, 0, reference), expected0,
                  reference ? "reference row 0" : "row 0");
        ExpectRow(Decode(t, colours, 1, reference), expected1,
                  reference ? "reference row 1" : "row 1");
        EXPECT_EQ(Show(Decode(t, colours, 0, reference)[31]), "038107");
    }
}

// Chunky pixels red, green, blue on black, as the display module lays them
// out: the colour of one pixel runs on into the next until each component has
// been replaced (the hold-and-modify fringe).
TEST(HAM8Decode, FixedPatternShowsTheFringes) {
    std::array<ULONG, 256> colours{};
    TestBitMap t(4, 1);
    t.SetPattern(0, {63, 0, 0, 0, 63, 0, 0, 0, 63});
    const std::vector<Pixel> expected = {
        {0xFC, 0, 0}, {0xFC, 0, 0}, {0xFC, 0, 0}, // red pixel
        {0, 0, 0},    {0, 0xFC, 0}, {0, 0xFC, 0}, // green: red goes first, green comes second
        {0, 0xFC, 0}, {0, 0, 0},    {0, 0, 0xFC}, // blue: green lingers one pixel into it
        {0, 0, 0xFC}, {0, 0, 0xFC}, {0, 0, 0},    // black: blue lingers two pixels
        {0, 0, 0},
    };
    ExpectRow(Decode(t, colours, 0, true), expected, "reference");
    ExpectRow(Decode(t, colours, 0, false), expected, "decode");
}

TEST(HAM8Decode, FixedPatternRowsStartFromRegister0) {
    std::array<ULONG, 256> colours{};
    colours[0] = 0x8142C3; // low bits 1, 2, 3
    TestBitMap t(4, 1);
    t.SetPattern(0, {0x10, 0x20});
    const std::vector<Pixel> expected = {
        {0x41, 0x42, 0xC3}, {0x41, 0x82, 0xC3}, {0x41, 0x82, 0x03}};
    ExpectRow(Decode(t, colours, 0, true), expected, "reference");
    ExpectRow(Decode(t, colours, 0, false), expected, "decode");
}

// Many random screens and register sets, of several widths (one span of 32
// pixels up to 18, every phase of the gather): rows of the pattern with now
// and then a foreign control bit or a register load, and planes of random
// bytes throughout.
// Runs body with the AVX2 forms (where the processor has them), then with
// the plain forms, and leaves the default chosen.
template <class Body> void ForEachForm(Body body) {
    struct Restore {
        ~Restore() { HostVideo_UseVectorForm(true); }
    } restore;
    for (const bool vector : {true, false}) {
        SCOPED_TRACE(HostVideo_UseVectorForm(vector) ? "AVX2 forms" : "plain forms");
        body();
    }
}

TEST(HAM8Decode, FastFormMatchesTheReferenceOnWholeScreens) {
    struct Case {
        UWORD bytesPerRow, rows;
        bool randomPlanes;
    };
    const Case cases[] = {{40, 256, false}, {40, 256, true}, {4, 9, false},   {8, 17, false},
                          {12, 5, true},    {44, 31, false}, {72, 12, false}, {64, 20, true}};
    ForEachForm([&] {
        std::mt19937 rng(5);
        for (const Case& c : cases)
            for (int round = 0; round < 4; round++) {
                std::array<ULONG, 256> colours{};
                for (ULONG& colour : colours)
                    colour = rng() & 0xFFFFFF;
                TestBitMap t(c.bytesPerRow, c.rows);
                const int width = c.bytesPerRow * 8;
                if (c.randomPlanes)
                    for (UBYTE& b : t.memory)
                        b = UBYTE(rng());
                else
                    for (int y = 0; y < c.rows; y++) {
                        std::vector<unsigned> data(static_cast<size_t>(width));
                        for (unsigned& v : data)
                            v = rng() & 63;
                        t.SetPattern(y, data);
                        // Every few rows a foreign control bit or a register load.
                        if (y % 7 == round) t.Set(int(rng() % unsigned(width)), y, rng() & 0xFF);
                    }
                const size_t stride = size_t(width) * 3, size = stride * c.rows;
                std::vector<UBYTE> fast(size), reference(size);
                HostVideo_DecodeHAM8(&t.bm, colours.data(), fast.data(), ULONG(stride));
                HostVideo_DecodeHAM8Reference(&t.bm, colours.data(), reference.data(),
                                              ULONG(stride));
                for (size_t i = 0; i < size; i++)
                    ASSERT_EQ(fast[i], reference[i])
                        << c.bytesPerRow << " bytes a row, round " << round << ", row "
                        << i / stride << ", byte " << i % stride;
            }
    });
}

// Shown frame after shown frame, two bitmaps taking turns as the display's
// do: the picture brought up to date from the changes alone must equal the
// whole picture decoded afresh, whatever changed: a few pixels, a rectangle
// (the view), whole rows, control bits (register loads appearing and going
// away), colour registers, everything, or nothing.
TEST(HAM8Decode, ChangesGiveTheWholePictureFrameAfterFrame) {
    ForEachForm([] {
        std::mt19937 rng(11);
        std::array<ULONG, 256> colours{};
        for (ULONG& c : colours)
            c = rng() & 0xFFFFFF;
        TestBitMap bitmaps[2] = {TestBitMap(40, 64), TestBitMap(40, 64)};
        for (TestBitMap& t : bitmaps)
            for (int y = 0; y < 64; y++)
                t.SetPattern(y, {});
        const size_t size = 320 * 3 * 64;
        std::vector<UBYTE> picture(size), whole(size);
        HostVideoShown shown;
        const unsigned control[3] = {0x80, 0xC0, 0x40};
        for (int frame = 0; frame < 200; frame++) {
            TestBitMap& t = bitmaps[frame % 2];
            // Now and then several frames changed everywhere, as a whole view.
            const int kind = frame % 50 >= 40 && frame % 50 < 45 ? 6 : int(rng() % 6);
            const int x0 = int(rng() % 320), y0 = int(rng() % 64);
            const int x1 = std::min(320, x0 + 1 + int(rng() % 120)),
                      y1 = std::min(64, y0 + 1 + int(rng() % 40));
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++) {
                    if (kind == 0 && x != x0) break; // one pixel a row
                    if (kind == 1 || kind == 0) t.Set(x, y, control[x % 3] | (rng() & 63));
                    if (kind == 2) t.Set(x, y, rng() & 0xFF); // foreign control bits
                    if (kind == 3) t.SetPattern(y, {});       // back to the pattern, no data
                }
            if (kind == 4) colours[rng() % 4 == 0 ? 0 : rng() % 256] = rng() & 0xFFFFFF;
            if (kind == 6)
                for (int y = 0; y < 64; y++)
                    for (int x = 0; x < 320; x++)
                        t.Set(x, y, control[x % 3] | (rng() & 63));
            HostVideo_DecodeHAM8Changes(&t.bm, colours.data(), picture.data(), 960, shown);
            HostVideo_DecodeHAM8Reference(&t.bm, colours.data(), whole.data(), 960);
            for (size_t i = 0; i < size; i++)
                ASSERT_EQ(picture[i], whole[i]) << "frame " << frame << " (change " << kind
                                                << "), row " << i / 960 << ", byte " << i % 960;
        }
    });
}

TEST(HAM8Decode, OddWidthsUseThePlainDecode) {
    std::array<ULONG, 256> colours{};
    colours[0] = 0x102030;
    TestBitMap t(3, 1);
    t.SetPattern(0, {1, 2, 3});
    const std::vector<Pixel> expected = {
        {0x04, 0x20, 0x30}, {0x04, 0x08, 0x30}, {0x04, 0x08, 0x0C}};
    ExpectRow(Decode(t, colours, 0, false), expected, "decode");
}

} // namespace
