/*
 * Draws a known pattern into a display, saves it as a screenshot and checks both files: the .iff
 * chunk by chunk, the .png against the picture on show. The fixture creates the input object
 * first, then the display, which it fills and shows, so its tests start with a picture already up.
 * Netpbm's tools turn both files into PPM, which the helpers here read back for comparison. The
 * last tests need no display: they cover the PNG writer's failures and the numbering of file
 * names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "amiga/big_endian.h"
#include "amiga/intuition.h"
#include "display/display.h"
#include "input/input_setup.h"
#include "platform/backend.h"
#include "platform/png_writer.h"
#include "platform/screenshot.h"
#include "unit/track_fixture.h"

namespace {

Bytes ReadFile(const std::filesystem::path& path) {
    // A file that can't be opened gives empty bytes, which ReadPpm then refuses because its first
    // word is not P6.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A binary PPM's size, maxval and pixels.
struct Ppm {
    int width = 0, height = 0, maxval = 0;
    Bytes pixels;
};

bool ReadPpm(const std::filesystem::path& path, Ppm& out) {
    const Bytes b = ReadFile(path);
    std::size_t i = 0;
    auto word = [&]() {
        while (i < b.size() && std::isspace(b[i]))
            i++;
        std::string w;
        while (i < b.size() && !std::isspace(b[i]))
            w += char(b[i++]);
        return w;
    };
    if (word() != "P6") return false;
    out.width = std::atoi(word().c_str());
    out.height = std::atoi(word().c_str());
    out.maxval = std::atoi(word().c_str());
    // word() stops on the white space after maxval. Only that one byte may be skipped: a first
    // pixel byte of 0x20 or 0x0A is data, and skipping all white space would lose it.
    i++; // the single white space before the pixels
    out.pixels.assign(b.begin() + long(std::min(i, b.size())), b.end());
    return out.pixels.size() == std::size_t(out.width) * out.height * 3;
}

bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

class Screenshot : public ::testing::Test {
  protected:
    TempFolder folder;
    ChunkyDisplay* d = nullptr;
    void SetUp() override {
        myic = Input_Create();
        d = C2PH_New(320, 256);
        ASSERT_NE(d, nullptr);
        // Bands of colour with sharp edges, so the fringes show.
        for (int y = 0; y < 256; y++) {
            // 106 groups of three bytes take 318 bytes, the most whole groups that fit in a width
            // of 320.
            for (int x = 0; x < 106; x++) {
                UBYTE* p = d->Pixels + y * d->BytesPerRow + 3 * x;
                // Odd bands of eight are 255 and even ones follow a ramp: x = 7 gives 14, x = 8
                // gives 255, x = 16 gives 32.
                p[0] = UBYTE((x / 8) % 2 ? 255 : x * 2);
                p[1] = UBYTE(y);
                p[2] = UBYTE((x + y) % 3 == 0 ? 0xF3 : 0x0C);
            }
        }
        d->Show(d);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when the assertion in SetUp has failed, so d may still be
        // null here.
        if (d) d->Dispose(d);
        myic->Dispose(myic);
        myic = nullptr;
    }
};

TEST_F(Screenshot, IlbmHasTheChunksOfAHam8Picture) {
    const std::string base = (folder.Path() / "shot").string();
    ASSERT_TRUE(HostDisplay_Screenshot(base.c_str()));
    const Bytes iff = ReadFile(base + ".iff");
    ASSERT_GE(iff.size(), 12u);
    EXPECT_EQ(std::string(iff.begin(), iff.begin() + 4), "FORM");
    EXPECT_EQ(ReadBE32(iff.data() + 4), iff.size() - 8);
    EXPECT_EQ(std::string(iff.begin() + 8, iff.begin() + 12), "ILBM");
    // The chunks in order, with their sizes.
    const std::pair<const char*, ULONG> chunks[] = {
        {"BMHD", 20}, {"CMAP", 64 * 3}, {"CAMG", 4}, {"BODY", 256 * 8 * 40}};
    // The chunks start after FORM, its size and ILBM. BODY's 81920 bytes are 256 rows of 8 planes
    // of 40 bytes, with one bit for each of the 320 pixels.
    std::size_t at = 12;
    for (const auto& [id, size] : chunks) {
        ASSERT_LE(at + 8, iff.size()) << id;
        EXPECT_EQ(std::string(iff.begin() + long(at), iff.begin() + long(at) + 4), id);
        EXPECT_EQ(ReadBE32(iff.data() + at + 4), size) << id;
        if (std::string(id) == "BMHD") {
            EXPECT_EQ(ReadBE32(iff.data() + at + 8), (320u << 16) | 256u) << "width and height";
            EXPECT_EQ(iff[at + 16], 8) << "planes";
            EXPECT_EQ(iff[at + 18], 0) << "no compression";
        }
        if (std::string(id) == "CAMG") {
            EXPECT_EQ(ReadBE32(iff.data() + at + 8), 0x800u) << "hold-and-modify";
        }
        if (std::string(id) == "BODY") {
            // Row 0, plane 6 comes after planes 0..5 of row 0.
            EXPECT_EQ(iff[at + 8 + 6 * 40], 0x6D);
            // Read plane 7's bit before plane 6's: 0xDB is 11011011 and 0x6D is 01101101, so the
            // pixels get 10, 11, 01 and so on, the hold-and-modify codes that change red, green
            // and blue in turn.
            EXPECT_EQ(iff[at + 8 + 7 * 40], 0xDB);
        }
        // These sizes are even, so no chunk needs IFF's pad byte. The walk ends at 12 + 28 + 200 +
        // 12 + 81928 = 82180.
        at += 8 + size;
    }
    EXPECT_EQ(at, iff.size());
}

TEST_F(Screenshot, IlbmDecodedByNetpbmEqualsThePng) {
    for (const char* tool : {"ilbmtoppm", "pngtopnm"})
        ASSERT_TRUE(HaveTool(tool)) << tool << " is missing: install the Debian package netpbm";
    const std::string base = (folder.Path() / "shot").string();
    ASSERT_TRUE(HostDisplay_Screenshot(base.c_str()));
    const std::string fromIlbm = base + "-ilbm.ppm", fromPng = base + "-png.ppm";
    ASSERT_EQ(
        std::system(("ilbmtoppm '" + base + ".iff' > '" + fromIlbm + "' 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("pngtopnm '" + base + ".png' > '" + fromPng + "' 2>/dev/null").c_str()),
              0);
    Ppm ilbm, png;
    ASSERT_TRUE(ReadPpm(fromIlbm, ilbm));
    ASSERT_TRUE(ReadPpm(fromPng, png));
    ASSERT_EQ(ilbm.width, 320);
    ASSERT_EQ(ilbm.height, 256);
    ASSERT_EQ(png.maxval, 255);
    ASSERT_EQ(ilbm.maxval, 255);
    LONG w = 0, h = 0;
    const UBYTE* shown = HostIntuition_Picture(&w, &h);
    ASSERT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), shown))
        << "the PNG is the shown picture";
    // A row is 960 bytes, so i = 1925 is reported as pixel 1,2 component 2.
    for (std::size_t i = 0; i < ilbm.pixels.size(); i++)
        ASSERT_EQ(int(ilbm.pixels[i]), int(png.pixels[i]))
            << "pixel " << (i / 3) % 320 << "," << i / 960 << " component " << i % 3;
}

// libpng's own "libpng error: ..." lines never reach the terminal; the
// caller gets the reason and says it in its own words.
TEST(PngWriter, FailuresGiveTheReasonAndPrintNothing) {
    TempFolder folder;
    const UBYTE pixel[3] = {1, 2, 3};
    struct Case {
        const char* what;
        std::filesystem::path path;
        int width;
        const char* reason; // null: libpng's own words, whatever they are
    };
    const Case cases[] = {
        {"a width libpng refuses", folder.Path() / "zero.png", 0, nullptr},
        {"a folder that is not there", folder.Path() / "none" / "x.png", 1,
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(WritePNG(c.path.c_str(), c.width, 1, pixel, 3, &error)) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        if (c.reason)
            EXPECT_EQ(error, c.reason) << c.what;
        else
            EXPECT_NE(error, "") << c.what;
        // A failed write must not leave its .part file behind.
        EXPECT_FALSE(std::filesystem::exists(c.path.string() + ".part")) << c.what;
    }
}

TEST(ScreenshotNames, TakeTheNextFreeNumber) {
    TempFolder folder;
    const std::string dir = folder.Path().string();
    EXPECT_EQ(HostScreenshot_NextName(dir), (folder.Path() / "hamscape-0001").string());
    folder.Write("hamscape-0001.png", {1});
    // Either extension alone marks a number as taken, so 0001 and 0002 are both gone and 0003 is
    // next.
    folder.Write("hamscape-0002.iff", {1});
    EXPECT_EQ(HostScreenshot_NextName(dir), (folder.Path() / "hamscape-0003").string());
}

} // namespace
