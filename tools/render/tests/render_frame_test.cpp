/*
 * Renders a small fixture track with the real engine code and checks the camera, single pixels and
 * the release of engine globals. The fixture builds a track folder, Request names its track, and
 * Render reports a failure and passes the frame on. Pixel positions in the tests depend on the
 * view size they set, and expected colours follow the fixture's palette formula. The last test
 * needs no engine and feeds WidenFrame a frame made by hand.
 */
#include <gtest/gtest.h>

#include "engine/load_steps.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "render_frame.h"
#include "track/terrain_map.h"
#include "track/track.h"
#include "unit/track_fixture.h"

namespace {

using render_tool::Frame;
using render_tool::FrameRequest;

// The fixture's background: a palette and 320 × 256 pixels of one index, so
// the border has one colour.
constexpr std::uint8_t BackgroundIndex = 77;

// The built-in car object floats at its set-up place until the cars move it;
// a car sprite of transparent texels keeps it out of these pictures.
TrackSet WithPlainBackground() {
    TrackSet set = TrackSet::Valid();
    Bytes background = MakePalette(9);
    // Growing the palette keeps its bytes and fills the rest with the index: 1024 + 81920 = 82944
    // bytes in all.
    background.resize(1024 + 320 * 256, BackgroundIndex);
    set.Background = background;
    Bytes car = MakePalette(5);
    car.resize(1024 + 19 * 64 * 128, 0);
    set.CarSprite = car;
    return set;
}

// The defaulted comparison also gives !=, so both EXPECT_EQ and EXPECT_NE work on colours.
struct Rgb {
    std::uint8_t R, G, B;
    bool operator==(const Rgb&) const = default;
};

// There is no range check, so x and y must lie inside the frame. At width 106, pixel (18, 100)
// starts at byte (10600 + 18) * 3 = 31854.
Rgb At(const Frame& frame, int x, int y) {
    const std::uint8_t* p = frame.Rgb.data() + (y * frame.Width + x) * 3;
    return {p[0], p[1], p[2]};
}

class RenderFrameTest : public ::testing::Test {
  protected:
    // Googletest makes a new fixture object for each test, so this folder is set up afresh every
    // time.
    TrackFolder folder{WithPlainBackground()};
    FrameRequest Request() const {
        FrameRequest request;
        request.Track = folder.TrackDir() / "B.trk";
        return request;
    }
    // EXPECT is used here because the ASSERT macros cannot stand in a function that returns a
    // value. Callers must therefore do their own ASSERT_TRUE before they touch the frame.
    std::optional<Frame> Render(const FrameRequest& request) {
        std::optional<Frame> frame = render_tool::RenderFrame(request, error);
        EXPECT_TRUE(frame.has_value()) << error;
        return frame;
    }
    std::string error;
};

TEST_F(RenderFrameTest, PlacesTheCameraAtTheStartPointAboveTheGround) {
    // What the engine's loader makes of the start point, and the ground there.
    LONG x, y, yaw;
    ULONG ground;
    {
        InFolder here(folder.TrackDir());
        std::string name = "B.trk";
        ASSERT_EQ(LoadTrack(name.data(), EngineLoadSteps), 1);
        x = ViewSpec.X, y = ViewSpec.Y, yaw = ViewSpec.Yaw;
        // The height has to be read while the track is loaded, so this comes before FreeTrack.
        ground = GetAlt(x, y);
        // Undoes the direct load and resets the view, so that RenderFrame has to load the track
        // and find the start point by itself.
        FreeTrack(EngineLoadSteps);
        ViewSpec = ViewRecord{};
    }
    std::optional<Frame> frame = Render(Request());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width, 106);
    EXPECT_EQ(frame->Height, 256);
    EXPECT_EQ(frame->Rgb.size(), 106u * 256 * 3);
    EXPECT_EQ(frame->X, x);
    EXPECT_EQ(frame->Y, y);
    EXPECT_EQ(frame->Yaw, yaw);
    // One height step is 8192 units, hence the shift by 13. Ground at step 10 would give 50 * 8192
    // = 409600.
    EXPECT_EQ(frame->Z, LONG((ground + 40) << 13)) << "raised to the clearance";
    EXPECT_EQ(ZBuffer, nullptr) << "everything borrowed is released";
    EXPECT_EQ(TrackSpec.TerrainMap, nullptr);
}

TEST_F(RenderFrameTest, TakesTheCameraFromTheRequest) {
    FrameRequest request = Request();
    // This Z is 99 * 128 = 12672 height steps, far enough above the ground that the clearance does
    // not change it and the exact value can be expected back.
    request.X = 123456, request.Y = -98765, request.Z = 99 << 20;
    request.Yaw = 700, request.Pitch = -50, request.Roll = 30;
    std::optional<Frame> frame = Render(request);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->X, 123456);
    EXPECT_EQ(frame->Y, -98765);
    EXPECT_EQ(frame->Z, 99 << 20);
    EXPECT_EQ(frame->Yaw, 700);
    EXPECT_EQ(frame->Pitch, -50);
    EXPECT_EQ(frame->Roll, 30);
}

TEST_F(RenderFrameTest, TheBorderShowsTheBackgroundUnlessAskedNotTo) {
    // Follows the palette formula for seed 9, the one given to MakePalette above: red 77, green
    // 178, blue 77 ^ 9 = 68.
    const Rgb backgroundColour{BackgroundIndex, 255 - BackgroundIndex, BackgroundIndex ^ 9};
    FrameRequest request = Request();
    request.ViewSize = 4; // the view is columns 19-86, rows 46-209
    std::optional<Frame> framed = Render(request);
    ASSERT_TRUE(framed);
    // The points hug the edges of the view: columns 18 and 87 lie just outside it, row 210 is the
    // first below it and row 209 the last inside. A view that is off by one pixel fails here.
    EXPECT_EQ(At(*framed, 0, 0), backgroundColour);
    EXPECT_EQ(At(*framed, 18, 100), backgroundColour);
    EXPECT_EQ(At(*framed, 87, 100), backgroundColour);
    EXPECT_EQ(At(*framed, 50, 210), backgroundColour);
    EXPECT_NE(At(*framed, 50, 209), backgroundColour);

    request.Background = false;
    std::optional<Frame> plain = Render(request);
    ASSERT_TRUE(plain);
    EXPECT_EQ(At(*plain, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(*plain, 50, 100), At(*framed, 50, 100)) << "the view is the same";
}

TEST_F(RenderFrameTest, TheDepthViewPaintsSkyBlack) {
    FrameRequest request = Request();
    request.ViewSize = 0;
    // Positive pitch looks down and a turn has 2880 units, so -720 is a quarter turn upwards.
    request.Pitch = -720; // straight up: sky only
    request.DepthView = true;
    std::optional<Frame> frame = Render(request);
    ASSERT_TRUE(frame);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 106; ++x)
            ASSERT_EQ(At(*frame, x, y), (Rgb{0, 0, 0})) << "pixel " << x << ", " << y;
}

TEST_F(RenderFrameTest, DrawsTheScenery) {
    // A 4 × 4-cell billboard of colour index 200 ten cells ahead of the start
    // point, on the ground; the same frame without it differs only where it stands.
    FrameRequest request = Request();
    // The whole display becomes the view, so there is no border near the sampled pixels.
    request.ViewSize = 0;
    // With yaw 0 the camera looks along growing X, which is why adding ten cells to XPos puts the
    // billboard straight ahead.
    request.Yaw = 0;
    std::optional<Frame> bare = Render(request);
    ASSERT_TRUE(bare);
    Bytes sprite = MakePalette(3);
    sprite.resize(1024 + 16 * 16, 200);
    folder.WriteTrackFile("Box.spr", sprite);
    // The object text counts in map cells of 16384 units, so camera positions are shifted right by
    // 14: X = 40000 falls in cell 2.
    const std::string text = "DefSprite BoxBoxBo FileName Box.spr Width 16 Height 16 End\n"
                             "DefObject Object01 Sprite BoxBoxBo Width 4 Height 4 XPos " +
                             std::to_string((bare->X >> 14) + 10) + " YPos " +
                             std::to_string(bare->Y >> 14) + " ZPos " +
                             std::to_string((bare->Z >> 14) + 0) + " End\n";
    // RenderFrame loads the track anew on each call, so the second render picks up this object
    // file.
    folder.WriteTrackFile("B.obs", Bytes(text.begin(), text.end()));
    std::optional<Frame> scenery = Render(request);
    ASSERT_TRUE(scenery);
    // In numbers this is red 200, green 55 and blue 203.
    const Rgb box = {200, 55, 200 ^ 3}; // palette entry 200 of seed 3
    EXPECT_EQ(At(*scenery, 53, 85), box) << "the billboard is straight ahead";
    EXPECT_NE(At(*bare, 53, 85), box);
    EXPECT_EQ(At(*scenery, 2, 2), At(*bare, 2, 2)) << "the rest is as before";
}

TEST_F(RenderFrameTest, RefusesWhatCannotBeDrawn) {
    FrameRequest request = Request();
    // The folder exists and only the file does not, so the folder check passes and the refusal
    // comes from LoadTrack.
    request.Track = folder.TrackDir() / "Missing.trk";
    EXPECT_FALSE(render_tool::RenderFrame(request, error));
    EXPECT_NE(error.find("cannot load"), std::string::npos) << error;
    request = Request();
    request.ViewSize = 11;
    EXPECT_FALSE(render_tool::RenderFrame(request, error));
    EXPECT_NE(error.find("view size"), std::string::npos) << error;
}

TEST(WidenFrame, MakesEveryChunkyPixelThreeWideThenScales) {
    Frame frame;
    frame.Width = 2, frame.Height = 1;
    frame.Rgb = {1, 2, 3, 4, 5, 6};
    int width = 0, height = 0;
    std::vector<std::uint8_t> wide = render_tool::WidenFrame(frame, 2, width, height);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 12; ++x) {
            // Two pixels at scale 2 give 2 * 3 * 2 = 12 columns, six for each. Only the first byte
            // is compared, which is 1 for the left pixel and 4 for the right.
            std::uint8_t want = x < 6 ? 1 : 4;
            EXPECT_EQ(wide[(y * 12 + x) * 3], want) << "pixel " << x << ", " << y;
        }
}

} // namespace
