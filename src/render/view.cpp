// The view record ViewSpec and SetFieldOfVision, which derives the field of
// vision from the projection window (a default one when none is set). The
// track loader places the camera, the vehicles move it, the renderers read
// it; SetFieldOfVision runs when the display starts (Main_StartDisplay).
#include "render/view.h"

#include <cmath>
#include <cstdint>

#include "render/enhanced.h"
#include "render/maths.h"
#include "track/track.h"

ViewRecord ViewSpec;

namespace {

// The projection window used when none has been set up: one map cell in
// front of the camera, 18000 wide and 16000 high.
constexpr LONG DefaultFocalLength = 16384;
constexpr LONG DefaultScreenHeight = 16000;
constexpr LONG DefaultScreenWidth = 18000;

} // namespace

void PlaceViewAtStartPoint(const UBYTE* start) {
    ViewSpec.X = StartCoordinate(ReadBE32Signed(start + SpPt_ViewX));
    ViewSpec.Y = StartCoordinate(ReadBE32Signed(start + SpPt_ViewY));
    ViewSpec.Yaw = StartYaw(ReadBE32Signed(start + SpPt_ViewAngle));
}

void SetFieldOfVision() {
    if (ViewSpec.FocalLength == 0) {
        ViewSpec.FocalLength = DefaultFocalLength;
        ViewSpec.ScreenHeight = DefaultScreenHeight;
        ViewSpec.ScreenWidth = DefaultScreenWidth;
    }
    double w = ViewSpec.ScreenWidth;
    double h = ViewSpec.ScreenHeight;
    double f = ViewSpec.FocalLength;

    // Horizontal: twice the half-angle of the window. Vertical: the third of
    // the window above the viewing axis plus the two thirds below it.
    double horizontal = std::atan(w / (f * 2.0)) * 360.0 / Pi;
    double vertical = (std::atan(h / (f * 3.0)) + std::atan((h * 2.0) / (f * 3.0))) * 180.0 / Pi;

    ViewSpec.HorizontalFov = TruncToLong(horizontal * 8.0);
    ViewSpec.VerticalFov = TruncToLong(vertical * 8.0);
}

LONG PixelStep(LONG window, LONG pixels) {
    if (!Enhanced.On || pixels <= 0) return DivWrap(window, pixels);
    // Half a pixel's worth away from zero, then truncated.
    const int64_t half = window < 0 ? -int64_t(pixels) : int64_t(pixels);
    return LONG((2 * int64_t(window) + half) / (2 * int64_t(pixels)));
}
