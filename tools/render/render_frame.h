// One frame of the engine's renderers without a window: load a track, place
// the camera, draw sky, terrain and scenery (and optionally the depth picture) into a
// chunky buffer of the engine's geometry, and hand back the picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace render_tool {

struct FrameRequest {
    std::filesystem::path Track; // a .trk file; its folder holds the rest of the track
    // Camera: unset values come from the track's start point (X, Y, Yaw) or
    // are 0 (Z, Pitch, Roll); the terrain renderer then raises Z to its
    // clearance above the ground under the camera.
    std::optional<std::int32_t> X, Y, Z, Yaw, Pitch, Roll;
    int ViewSize = 4;       // 0 (whole display) .. 10; the engine starts at 4
    bool DepthView = false; // replace the view by the depth picture
    bool Background = true; // paint Background.lcc around the view first
};

struct Frame {
    // The camera as drawn (Z after the clearance).
    std::int32_t X = 0, Y = 0, Z = 0, Yaw = 0, Pitch = 0, Roll = 0;
    int Width = 0, Height = 0;     // chunky pixels: 106 × 256
    std::vector<std::uint8_t> Rgb; // Width × Height pixels, three bytes each, row after row
};

// Renders one frame; on failure returns nothing and sets error.
std::optional<Frame> RenderFrame(const FrameRequest& request, std::string& error);

// The frame as seen on the screen: every chunky pixel three pixels wide (the
// 318 × 256 part of the 320-pixel screen it covers), then scaled by scale in
// both directions.
std::vector<std::uint8_t> WidenFrame(const Frame& frame, int scale, int& width, int& height);

} // namespace render_tool
