// Sprite pictures: the scenery of each style, painted by the builder, and
// the player car, rendered from a small 3D model.
#pragma once

#include "picture.h"
#include "styles.h"

namespace trackgen {

// The sprite picture of a scenery kind: InfoOf(kind).width × height, index
// 0 transparent.
IndexedPicture DrawScenery(SpriteKind kind);

// The enhanced view's pictures are kEnhancedScale times the designed size,
// painted from the same shapes with antialiased edges: cover is the alpha.
constexpr int kEnhancedScale = 4;
Canvas PaintEnhancedScenery(SpriteKind kind);

// The car: 19 frames of 128 × 64 one under the other (128 × 1216). Frame f
// shows the car with the line of sight turned (f - 9) × 5 degrees from the
// car's heading towards its left: frame 9 straight from behind, frame 18
// from behind and to its right (its right side showing), frame 0 from its
// left. Seen from 10 degrees above, as the chase camera sees it.
constexpr int kCarFrames = 19, kCarWidth = 128, kCarHeight = 64;
IndexedPicture DrawCar();
// The car's 19 frames at kEnhancedScale times (512 × 256 each, 512 × 4864).
Canvas PaintEnhancedCar();

// Where a point of the car model (metres: x forward, y left, z up) lies in
// frame f: across the frame (texels from the left), down it (texels from the
// top) and its distance from the eye.
struct CarPoint {
    double across, down, depth;
};
CarPoint ProjectCarPoint(int frame, double x, double y, double z);

} // namespace trackgen
