/*
 * Checks how a background picture is made from a file of palette and indices, released again, and
 * drawn onto a chunky display. The fixture writes a made-up file into a temporary folder and
 * creates the object from there; the live allocation count noted beforehand tells whether
 * disposing gave back what was taken. The drawing tests read pixels back and compare them with
 * EntryColour, whose colours identify the index they came from.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "amiga/test_hooks.h"
#include "render/background.h"
#include "render_scene.h"
#include "unit/track_fixture.h"

namespace {

using render_test::Rgb;

constexpr int PictureWidth = 320, PictureHeight = 256;

// Palette entry k: (0xCC, k, 255 - k, k ^ 0x33); byte 0 must not show.
Rgb EntryColour(int k) {
    // Red is the index itself, which the scaling test relies on to count the columns shown. The
    // three channels differ for every k, so swapped channels fail too: entry 1 is (1, 254, 50).
    return {UBYTE(k), UBYTE(255 - k), UBYTE(k ^ 0x33)};
}

// A picture file: palette, then width × height indices from index(column, row).
template <typename Index> Bytes PictureFile(int width, int height, Index index) {
    // 256 entries of 4 bytes make the 1024 before the pixels; a 320 × 256 picture gives 1024 +
    // 81920 = 82944 bytes.
    Bytes file(1024 + std::size_t(width) * height);
    for (int k = 0; k < 256; ++k)
        render_test::Scene::SetEntry(file.data(), k, EntryColour(k), 0xCC);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            file[1024 + row * width + column] = UBYTE(index(column, row));
    return file;
}

// Writes the file into a fresh folder and creates the object from it there.
class BackgroundTest : public ::testing::Test {
  protected:
    BackgroundPicture* Create(const Bytes& file, LONG width = PictureWidth,
                              LONG height = PictureHeight) {
        folder.Write("Background.lcc", file);
        // Has to stay in scope through the call, because the name passed is relative to the
        // folder. The caller owns the picture returned and must dispose of it.
        InFolder here(folder.Path());
        return Background_Create("Background.lcc", width, height);
    }
    BackgroundPicture* CreateMissing() {
        InFolder here(folder.Path());
        return Background_Create("Background.lcc", PictureWidth, PictureHeight);
    }
    TempFolder folder;
    long blocksAtStart = HostHook_LiveAllocations();
};

TEST_F(BackgroundTest, AMissingFileYieldsNoObjectAndNoLeak) {
    EXPECT_EQ(CreateMissing(), nullptr);
    EXPECT_EQ(HostHook_LiveAllocations(), blocksAtStart);
}

TEST_F(BackgroundTest, AFileShorterThanPaletteAndPixelsYieldsNoObject) {
    const struct {
        std::size_t Length;
        bool Made;
    } cases[] = {
        {1024 + 320 * 256 - 1, false},  {1024, false}, {10, false}, {1024 + 320 * 256, true},
        {1024 + 320 * 256 + 100, true},
    };
    for (const auto& c : cases) {
        Bytes file = PictureFile(PictureWidth, PictureHeight, [](int, int) { return 1; });
        // Cuts the 82944-byte file or pads it with zeros; a surplus is accepted, a single byte
        // short is not.
        file.resize(c.Length);
        BackgroundPicture* picture = Create(file);
        EXPECT_EQ(picture != nullptr, c.Made) << c.Length << " bytes";
        if (picture) picture->Dispose(picture);
        EXPECT_EQ(HostHook_LiveAllocations(), blocksAtStart) << c.Length << " bytes";
    }
}

TEST_F(BackgroundTest, TheObjectHoldsTheFileAndItsOperations) {
    BackgroundPicture* picture =
        Create(PictureFile(PictureWidth, PictureHeight, [](int, int) { return 0; }));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Palette, picture->FileImage);
    EXPECT_EQ(picture->Pixels, picture->FileImage + 1024);
    EXPECT_EQ(picture->Width, PictureWidth);
    EXPECT_EQ(picture->Height, PictureHeight);
    EXPECT_EQ(picture->Dispose, Background_Dispose);
    EXPECT_EQ(picture->Draw, Background_Draw);
    picture->Dispose(picture);
    EXPECT_EQ(HostHook_LiveAllocations(), blocksAtStart);
    Background_Dispose(nullptr); // allowed, does nothing
}

// On the engine's display, chunky column x shows picture column
// (x × 772) >> 8 and display row y picture row y, over the whole buffer
// whatever the viewport.
TEST_F(BackgroundTest, DrawScalesThePictureOverTheWholeChunkyBuffer) {
    render_test::Scene scene;
    scene.SetViewSize(4);
    // Indices: the picture row in one picture, the column (in a few bands
    // that keep 317-319 apart) in another.
    BackgroundPicture* rows =
        Create(PictureFile(PictureWidth, PictureHeight, [](int, int row) { return row; }));
    ASSERT_NE(rows, nullptr);
    rows->Draw(rows, &scene.Display);
    for (LONG y = 0; y < 256; ++y)
        for (LONG x = 0; x < 106; ++x)
            ASSERT_EQ(scene.Pixel(x, y), EntryColour(y)) << "pixel " << x << ", " << y;
    rows->Dispose(rows);

    // The last column shown is 105: 105 × 772 = 81060, which shifted right by 8 gives 316.
    const struct {
        LONG X;
        int Column;
    } columns[] = {{0, 0}, {1, 3}, {2, 6}, {52, 156}, {104, 313}, {105, 316}};
    // Index 255 marks columns 317 to 319 alone, since column % 255 stops at 254.
    BackgroundPicture* across =
        Create(PictureFile(PictureWidth, PictureHeight,
                           [](int column, int) { return column >= 317 ? 255 : column % 255; }));
    ASSERT_NE(across, nullptr);
    across->Draw(across, &scene.Display);
    for (const auto& c : columns)
        EXPECT_EQ(scene.Pixel(c.X, 100), EntryColour(c.Column % 255)) << "chunky column " << c.X;
    std::set<int> shown;
    for (LONG y = 0; y < 256; ++y)
        for (LONG x = 0; x < 106; ++x)
            shown.insert(scene.Pixel(x, y).R);
    EXPECT_EQ(shown.count(255), 0u) << "picture columns 317 to 319 are never shown";
    // Column x shows 3x below 64 and 3x + 1 from there on. Columns 256 to 316 fold to 1, 4 ... 61
    // and so miss the multiples of 3 on the left, which keeps all 106 indices distinct.
    EXPECT_EQ(shown.size(), 106u);
    // 106 pixels of 3 bytes fill 318 of a row's 320 bytes; the last two belong to no pixel and
    // must keep their value.
    for (LONG y = 0; y < 256; ++y) {
        ASSERT_EQ(scene.Pixels[y * 320 + 318], render_test::UntouchedByte) << "row " << y;
        ASSERT_EQ(scene.Pixels[y * 320 + 319], render_test::UntouchedByte) << "row " << y;
    }
    across->Dispose(across);
}

TEST_F(BackgroundTest, ADisplayAsWideAsThePictureGetsAOneToOneCopy) {
    std::vector<UBYTE> pixels(PictureWidth * 3 * PictureHeight);
    ChunkyDisplay* display = C2PH_NewMemory(PictureWidth * 3, PictureHeight, pixels.data());
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->Width, PictureWidth);
    // Copied now because the display is already disposed of when the pixels are read.
    const LONG bytesPerRow = display->BytesPerRow;
    auto index = [](int column, int row) { return (column * 3 + row * 5) & 0xFF; };
    BackgroundPicture* picture = Create(PictureFile(PictureWidth, PictureHeight, index));
    // A null picture is tolerated here so that the display is released before the assertion below
    // can leave the test.
    if (picture) picture->Draw(picture, display);
    display->Dispose(display);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) {
            const UBYTE* p = pixels.data() + y * bytesPerRow + 3 * x;
            ASSERT_EQ((Rgb{p[0], p[1], p[2]}), EntryColour(index(x, y)))
                << "pixel " << x << ", " << y;
        }
    picture->Dispose(picture);
}

} // namespace
