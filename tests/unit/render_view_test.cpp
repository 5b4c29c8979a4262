/*
 * Runs SetFieldOfVision on chosen projections and compares the window, focal length and angles it
 * leaves in the global ViewSpec, then pins the byte layout of ViewRecord. The helper swaps a
 * cleared record into ViewSpec for each call and puts the old one back.
 */
#include <gtest/gtest.h>

#include "render/view.h"

namespace {

// Runs SetFieldOfVision on a fresh view record with the given projection.
ViewRecord FieldOfVision(LONG screenWidth, LONG screenHeight, LONG focalLength) {
    ViewRecord saved = ViewSpec;
    ViewSpec = ViewRecord{};
    ViewSpec.ScreenWidth = screenWidth;
    ViewSpec.ScreenHeight = screenHeight;
    ViewSpec.FocalLength = focalLength;
    SetFieldOfVision();
    // Copied out before the restore below overwrites ViewSpec.
    ViewRecord result = ViewSpec;
    ViewSpec = saved;
    return result;
}

struct FovCase {
    LONG ScreenWidth, ScreenHeight, FocalLength;
    // Angles count eighths of a degree: a half width equal to the focal length, 16384, spans 90°,
    // which is 720.
    LONG WantWidth, WantHeight, WantFocal, WantHorizontal, WantVertical;
};

TEST(SetFieldOfVision, FillsDefaultsOnlyWhenTheFocalLengthIsZero) {
    const FovCase cases[] = {
        // Nothing set up: the defaults, 57.56° by 51.10°.
        {0, 0, 0, 18000, 16000, 16384, 460, 408},
        // A zero focal length replaces a window that was already there.
        {32768, 49152, 0, 18000, 16000, 16384, 460, 408},
        // A set-up projection is kept: 90° across.
        {32768, 49152, 16384, 32768, 49152, 16384, 720, 867},
    };
    for (const FovCase& c : cases) {
        ViewRecord v = FieldOfVision(c.ScreenWidth, c.ScreenHeight, c.FocalLength);
        // Names the failing case, since the checks below don't print its inputs.
        SCOPED_TRACE(testing::Message() << "window " << c.ScreenWidth << " x " << c.ScreenHeight
                                        << " at " << c.FocalLength);
        EXPECT_EQ(v.ScreenWidth, c.WantWidth);
        EXPECT_EQ(v.ScreenHeight, c.WantHeight);
        EXPECT_EQ(v.FocalLength, c.WantFocal);
        EXPECT_EQ(v.HorizontalFov, c.WantHorizontal);
        EXPECT_EQ(v.VerticalFov, c.WantVertical);
    }
}

TEST(ViewSpec, FieldsAreInTheirOrderAndWidths) {
    EXPECT_EQ(offsetof(ViewRecord, Roll), 0u);
    EXPECT_EQ(offsetof(ViewRecord, Z), 20u);
    EXPECT_EQ(offsetof(ViewRecord, VerticalFov), 40u);
    EXPECT_EQ(offsetof(ViewRecord, WavePhase), 44u);
    EXPECT_EQ(offsetof(ViewRecord, MaxObjectPriority), 52u);
    // Offsets 44 and 52 would still hold if this field grew to four bytes, so its width is checked
    // separately.
    EXPECT_EQ(sizeof(ViewSpec.WavePhase), 2u);
}

} // namespace
