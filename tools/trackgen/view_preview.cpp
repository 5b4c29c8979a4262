// Start-view preview renderer (see view_preview.h). Floating point
// throughout; it approximates the engine's projection (a window 18000 wide
// and 16000 high at 16384 in front, the viewing axis a third of the way
// down) but not its integer stepping.
#include "view_preview.h"

#include "sky.h"
#include "sprites.h"

#include "render/maths.h"
#include "system/system.h"
#include "track/terrain_map.h"
#include "track/track.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

namespace trackgen {

namespace {

// Each of the 106 columns is later spread over three pixels of the 320-wide result.
constexpr int kColumns = 106, kRows = 256;
constexpr double kFocal = 1.0, kWindowWidth = 18000.0 / 16384, kWindowHeight = 16000.0 / 16384;

struct Map {
    std::vector<std::uint8_t> cells; // 1024 × 1024 × (height, colour)
    std::uint8_t Height(double x, double y) const { return cells[Index(x, y)]; }
    std::uint8_t Colour(double x, double y) const { return cells[Index(x, y) + 1]; }
    // Flooring before masking wraps negative coordinates too: -0.5 floors to -1, and -1 & 1023 is
    // 1023. Cell (3, 2) gives 2 * (2 * 1024 + 3) = 4102, its height byte; its colour is at 4103.
    static std::size_t Index(double x, double y) {
        int c = static_cast<int>(std::floor(x)) & 1023, r = static_cast<int>(std::floor(y)) & 1023;
        return 2 * (static_cast<std::size_t>(r) * 1024 + c);
    }
};

// The engine's own map build, on blocks of the engine's allocator.
Map BuildMap(const TrackBuild& track) {
    TrackRecord record{};
    record.TerrainMap = static_cast<UBYTE*>(Alloc(TerrainMapSize, 0));
    record.TextureFile = static_cast<UBYTE*>(Alloc(TextureFileSize, 0));
    std::memcpy(record.TerrainMap, track.heights.Data(), HeightFileSize);
    Bytes tex;
    AppendPalette(track.palette, tex);
    std::memcpy(record.TextureFile, tex.data(), PaletteSize);
    std::memcpy(record.TextureFile + PaletteSize, track.colours.Data(),
                TextureFileSize - PaletteSize);
    // Both blocks must be filled before this call; afterwards the terrain block is read as the
    // height and colour pairs that Map indexes.
    CoalesceTrack(&record);
    Map map;
    // The cells are copied out before the blocks are freed, so the Map owns its data.
    map.cells.assign(record.TerrainMap, record.TerrainMap + TerrainMapSize);
    Free(record.TerrainMap);
    Free(record.TextureFile);
    return map;
}

struct Camera {
    double x, y, z, yaw; // cells; z in cells (two height steps each)
};

// Depths are forward distances in cells, row by row; 1e30 marks a pixel with nothing in front of
// the sky.
struct Frame {
    Canvas picture{kColumns, kRows};
    std::vector<double> depth = std::vector<double>(kColumns * kRows, 1e30);
};

// Screen coordinates of a camera-frame point (forward f, left l, up u).
bool Project(double f, double l, double u, double& column, double& row) {
    // Points at or behind the eye have no usable projection; column and row are then left
    // untouched.
    if (f <= 0.01) return false;
    // A point straight ahead (l = 0, u = 0) lands on column 53, row 85.33; moving it left or up
    // lowers the column or row.
    column = kColumns / 2.0 - l / f * kFocal / (kWindowWidth / kColumns);
    row = kRows / 3.0 - u / f * kFocal / (kWindowHeight / kRows);
    return true;
}

// Inverts Project for each pixel centre to find the ray's heading and elevation. It paints the
// whole frame and leaves depth alone, so it must run before the land and billboards.
void DrawSky(Frame& frame, const Camera& cam, const IndexedPicture& sky) {
    for (int r = 0; r < kRows; r++)
        for (int c = 0; c < kColumns; c++) {
            double across = (kColumns / 2.0 - (c + 0.5)) * kWindowWidth / kColumns;
            double up = (kRows / 3.0 - (r + 0.5)) * kWindowHeight / kRows;
            double heading = cam.yaw + std::atan2(across, kFocal);
            double elevation = std::atan2(up, std::hypot(kFocal, across)) * 180 / std::numbers::pi;
            int column = static_cast<int>(SkyColumnOf(heading)) & 1023;
            // Elevation 0 falls on kHorizonRow; rays above or below the sky picture reuse its edge
            // rows.
            int row =
                std::clamp(static_cast<int>(kHorizonRow - elevation / kDegreesPerSkyRow), 0, 127);
            frame.picture.At(c, r) = FromRgb8(sky.palette[sky.pixels[row * 1024 + column]]);
        }
}

// Walks one ray per screen column from near to far, filling upwards from the bottom, so nearer
// ground hides what lies behind it without a depth test.
void DrawLand(Frame& frame, const Camera& cam, const Map& map, const Palette& palette) {
    const double cy = std::cos(cam.yaw), sy = std::sin(cam.yaw);
    for (int c = 0; c < kColumns; c++) {
        double across = (kColumns / 2.0 - (c + 0.5)) * kWindowWidth / kColumns; // left positive
        // The ray's forward part is exactly kFocal, 1, so t is forward distance, comparable with f
        // in DrawBillboard, rather than length along the ray.
        double dx = cy * kFocal - sy * across, dy = sy * kFocal + cy * across;
        int lowest = kRows; // first row not yet drawn, counted from the top
        double t = 4, step = 1;
        while (t < 930 && lowest > 0) {
            double x = cam.x + dx * t, y = cam.y + dy * t;
            double ground = map.Height(x, y) / 2.0;
            double row = kRows / 3.0 - (ground - cam.z) / t * kFocal / (kWindowHeight / kRows);
            int top = std::max(0, static_cast<int>(std::ceil(row)));
            // With lowest at 200, a sample reaching row 180 fills 180 to 199; a farther one
            // reaching only 190 is hidden and skipped.
            if (top < lowest) {
                Rgb colour = FromRgb8(palette[map.Colour(x, y)]);
                for (int r = top; r < lowest; r++) {
                    frame.picture.At(c, r) = colour;
                    frame.depth[r * kColumns + c] = t;
                }
                lowest = top;
            }
            t += step;
            // Distant cells cover fewer rows, so the march takes longer steps there.
            if (t > 140) step = 2;
            if (t > 400) step = 4;
        }
    }
}

// Draws a flat, camera-facing picture centred on (x, y, z), sizes in cells. Animation frames are
// stacked vertically in the sprite, spriteHeight rows each.
void DrawBillboard(Frame& frame, const Camera& cam, const IndexedPicture& sprite, int frameIndex,
                   int spriteHeight, double x, double y, double z, double width, double height,
                   double length) {
    double dx = x - cam.x, dy = y - cam.y, dz = z - cam.z;
    // The map wraps, so the shorter way round is taken: camera at 10 and object at 1020 give 1010,
    // which becomes -14.
    if (dx > 512) dx -= 1024;
    if (dx < -512) dx += 1024;
    if (dy > 512) dy -= 1024;
    if (dy < -512) dy += 1024;
    double f = dx * std::cos(cam.yaw) + dy * std::sin(cam.yaw),
           l = -dx * std::sin(cam.yaw) + dy * std::cos(cam.yaw);
    if (f <= 1) return;
    double c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    // Left is positive, so adding half the width gives the left edge. Both corners share depth f.
    if (!Project(f, l + width / 2, dz + height / 2, c0, r0) ||
        !Project(f, l - width / 2, dz - height / 2, c1, r1))
        return;
    // Testing half a length nearer keeps the ground around the object's front from covering it: a
    // length of 65 moves it 32.5 cells closer.
    double testDepth = f - length / 2;
    for (int r = std::max(0, static_cast<int>(std::ceil(r0))); r < std::min<double>(kRows, r1); r++)
        for (int c = std::max(0, static_cast<int>(std::ceil(c0)));
             c < std::min<double>(kColumns, c1); c++) {
            // Clipping moves only the loop's start, so the fraction stays relative to the
            // unclipped edge and below 1, keeping u inside the sprite.
            int u = static_cast<int>((c - c0) / (c1 - c0) * sprite.width);
            int v = static_cast<int>((r - r0) / (r1 - r0) * spriteHeight);
            std::uint8_t texel =
                sprite.pixels[(static_cast<std::size_t>(frameIndex) * spriteHeight + v) *
                                  sprite.width +
                              u];
            // Texel 0 is transparent. Depth is written along with colour, so billboards may come
            // in any order; on a tie the earlier one stays.
            if (texel == 0 || testDepth >= frame.depth[r * kColumns + c]) continue;
            frame.picture.At(c, r) = FromRgb8(sprite.palette[texel]);
            frame.depth[r * kColumns + c] = testDepth;
        }
}

} // namespace

Canvas RenderStartView(const TrackBuild& track, double turn, double back) {
    Map map = BuildMap(track);
    // Undoes BearingFromHeading: a stored angle of 720 is heading 0, along +X.
    const double heading = (720 - track.start.carAngle) * 2 * std::numbers::pi / UnitsPerTurn;
    const double carX = track.start.carX * 2.0, carY = track.start.carY * 2.0;
    const double carZ =
        map.Height(carX, carY) / 2.0 + 7; // a quarter of the billboard above the ground
    // The camera backs off along the car's heading; turn rotates only the view, not the position.
    Camera cam{carX - back * std::cos(heading), carY - back * std::sin(heading), carZ + 15,
               heading + turn};
    // Lifts the camera where the ground behind the car rises: height byte 120 under it means at
    // least 60 + 20 = 80.
    cam.z = std::max(cam.z, map.Height(cam.x, cam.y) / 2.0 + 20);
    Frame frame;
    DrawSky(frame, cam, track.sky);
    DrawLand(frame, cam, map, track.palette);
    // Each kind's picture is drawn once and reused for its other objects.
    std::map<int, IndexedPicture> sprites;
    for (const SceneryObject& o : track.scenery) {
        auto found = sprites.find(static_cast<int>(o.kind));
        if (found == sprites.end())
            found = sprites.emplace(static_cast<int>(o.kind), DrawScenery(o.kind)).first;
        double ground = map.Height(o.x, o.y) / 2.0;
        // The half-cell offset centres the object on its cell, and half its height stands its base
        // on the ground.
        DrawBillboard(frame, cam, found->second, 0, found->second.height, o.x + 0.5, o.y + 0.5,
                      ground + o.height / 2.0, o.width, o.height, std::max(2, o.width / 3));
    }
    // The car: frame 9 from behind, a sixth of its length towards the camera.
    IndexedPicture car = DrawCar();
    DrawBillboard(frame, cam, car, 9, kCarHeight, carX - 65.0 / 6 * std::cos(heading),
                  carY - 65.0 / 6 * std::sin(heading), carZ, 60, 28, 65);
    // 106 columns of three pixels make 318, so the last two pixels repeat column 105.
    Canvas wide(320, kRows);
    for (int r = 0; r < kRows; r++)
        for (int c = 0; c < 320; c++)
            wide.At(c, r) = frame.picture.At(std::min(kColumns - 1, c / 3), r);
    return wide;
}

} // namespace trackgen
