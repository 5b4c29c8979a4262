// Procedural track building: the style shapes the land, then the light is
// baked into shade levels, the palette laid out, the start point put on the
// course and the object text written.
#include "builder.h"

#include "objects_text.h"
#include "sky.h"
#include "sprites.h"

#include "game/gates.h"
#include "render/maths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>

namespace trackgen {

namespace {

// Chase camera distance behind the car: 85 map cells, in grid samples.
constexpr double kCameraBack = 42.5;
} // namespace

// Fills all 256 entries as 8 material groups of 32 light levels. Levels up to kLitLevel run from
// shadow to lit and the rest from lit to highlight, so the two ramps meet at the lit colour. The
// exponent 0.9 brightens the darker ramp a little: halfway up, the mix is 0.54 instead of 0.5.
Palette TerrainPalette(const Style& style) {
    Palette palette{};
    for (int g = 0; g < 8; g++) {
        const Material& m = style.materials[g];
        for (int level = 0; level < 32; level++) {
            Rgb c = level <= kLitLevel
                        ? Mix(Hex(m.shadow), Hex(m.lit), std::pow(level / double(kLitLevel), 0.9))
                        : Mix(Hex(m.lit), Hex(m.highlight),
                              (level - kLitLevel) / double(31 - kLitLevel));
            palette[ColourIndex(g, level)] = ToRgb8(c);
        }
    }
    return palette;
}

std::string SkyFileName(const std::string& trackName) {
    return "Skies/" + trackName + ".lcc";
}

namespace {

// The drawer is joined without a separator, so a drawer that is not empty must bring its own:
// "Tracks/" gives "Tracks/Sprites/...".
std::string SpriteFileName(const std::string& drawer, const SpriteInfo& info) {
    return drawer + "Sprites/" + info.name + ".lcc";
}

// The set drops duplicates and sorts, so a kind used by a hundred objects yields one sprite
// definition and one sprite file.
std::set<int> SceneryKinds(const TrackBuild& track) {
    std::set<int> kinds;
    for (const SceneryObject& o : track.scenery)
        kinds.insert(static_cast<int>(o.kind));
    return kinds;
}

// The object text: the sprites used, then the objects.
std::string TrackObjectText(const TrackBuild& track) {
    std::vector<SpriteDef> sprites;
    for (int k : SceneryKinds(track)) {
        const SpriteInfo& info = InfoOf(static_cast<SpriteKind>(k));
        // The path comes from the same function that names the sprite in Files(), so the text and
        // the written files agree.
        sprites.push_back(
            {info.name, SpriteFileName(track.drawer, info), info.width, info.height, 1});
    }
    std::vector<ObjectDef> objects;
    int counter = 0;
    for (const SceneryObject& o : track.scenery) {
        const SpriteInfo& info = InfoOf(o.kind);
        char name[16];
        // Four letters of the sprite name and four digits make an eight-character name: the first
        // object of a sprite called Trees becomes Tree0001. The counter runs across all kinds, and
        // the remainder holds it to four digits, so object 10001 gets 0001 again.
        std::snprintf(name, sizeof name, "%.4s%04d", info.name, ++counter % 10000);
        ObjectDef def;
        def.name = name;
        def.sprite = info.name;
        def.hue = o.hue;
        def.saturation = o.saturation;
        def.width = o.width;
        def.height = o.height;
        // A third of the width, but at least 2: width 12 gives 4, while width 3 would give 1 and
        // is raised to 2.
        def.length = std::max(2, o.width / 3);
        def.x = o.x;
        def.y = o.y;
        objects.push_back(def);
    }
    return WriteObjectText(sprites, objects);
}

} // namespace

// Returns the contents in memory and writes nothing to disk. The sky name and object text must
// already match the drawer, which PutInDrawer sees to.
std::vector<OutputFile> TrackBuild::Files() const {
    const std::string base = drawer + name;
    std::vector<OutputFile> files;
    files.push_back({base + ".alt", Bytes(heights.Cells().begin(), heights.Cells().end())});
    Bytes tex;
    // The palette goes in front of the colour cells, which are indices into it.
    AppendPalette(palette, tex);
    tex.insert(tex.end(), colours.Cells().begin(), colours.Cells().end());
    files.push_back({base + ".tex", std::move(tex)});
    files.push_back({base + ".obs", Bytes(objectText.begin(), objectText.end())});
    files.push_back({skyName, sky.Bytes()});
    for (int k : SceneryKinds(*this)) {
        const SpriteInfo& info = InfoOf(static_cast<SpriteKind>(k));
        files.push_back({SpriteFileName(drawer, info), DrawScenery(info.kind).Bytes()});
    }
    // The gates stay out of the container's manifest; the container stays
    // the last file (the enhanced files are made from it).
    Bytes trk = MakeContainer(skyName, start, files);
    if (!gates.empty()) files.push_back({base + GatesExtension, GatesFile(gates)});
    files.push_back({base + ".trk", std::move(trk)});
    return files;
}

// The sky name and the sprite paths in the object text both contain the drawer. Changing the
// drawer field alone would leave them pointing to the old place, so a move has to go through here.
void PutInDrawer(TrackBuild& track, const std::string& drawer) {
    track.drawer = drawer;
    track.skyName = drawer + SkyFileName(track.name);
    track.objectText = TrackObjectText(track);
}

// Expects the name, palette, colour cells and scenery to be in place: the sky is tinted from the
// cells and the object text is written from the scenery.
void FinishTrack(TrackBuild& track, const Style& style, std::uint64_t seed, double startX,
                 double startY, double heading) {
    // The ground colour the far distance fades into: the mean colour of the
    // commonest group (grass, sand, sea...).
    std::array<int, 8> counts{};
    std::array<Rgb, 8> sums{};
    for (std::uint8_t c : track.colours.Cells()) {
        // The top three bits of a colour index are its material group, so index 77 counts for
        // group 2.
        counts[c >> 5]++;
        sums[c >> 5] = sums[c >> 5] + FromRgb8(track.palette[c]);
    }
    // On a tie the lowest group wins. The commonest group has at least one cell, so the division
    // below is never by zero.
    int commonest =
        static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    Rgb ground = sums[commonest] * (1.0 / counts[commonest]);
    // Keeps the same arguments that MakeSky gets on the next line, so the recipe describes the sky
    // stored with it.
    track.skyRecipe = {style.sky, style.sunAzimuth, style.sunElevation, seed, ground};
    track.sky = MakeSky(style.sky, style.sunAzimuth, style.sunElevation, seed, ground);
    // Start point: the car on the course facing along it, the camera where
    // the chase camera will put it, looking at the car.
    auto wrap = [](double v) {
        // The remainder keeps the sign of the number divided, so a negative result is moved up by
        // one grid size: -3 becomes kGridSize - 3. This lets the camera stand across the edge of
        // the map from the car.
        long s = std::lround(v) % kGridSize;
        return static_cast<std::int32_t>(s < 0 ? s + kGridSize : s);
    };
    // Turns radians into engine angle units; a heading of pi / 2 becomes a quarter of
    // UnitsPerTurn.
    double units = heading * UnitsPerTurn / (2 * std::numbers::pi);
    track.start.carX = wrap(startX);
    track.start.carY = wrap(startY);
    track.start.carAngle = BearingFromHeading(units);
    track.start.viewX = wrap(startX - kCameraBack * std::cos(heading));
    track.start.viewY = wrap(startY - kCameraBack * std::sin(heading));
    track.start.viewAngle = track.start.carAngle;
    // Keeps the drawer as it is and is called for its other effect, building the sky name and the
    // object text.
    PutInDrawer(track, track.drawer);
}

// The style index must be valid for Styles(), as it is not checked. The order matters: the shape
// fills the land, the light needs its heights, the colours need the light, and FinishTrack needs
// the colours and scenery.
TrackBuild BuildProceduralTrack(int styleIndex, std::uint64_t seed, const std::string& name) {
    const Style& style = Styles()[styleIndex];
    Land land{FloatGrid(), Grid<std::uint8_t>(), FloatGrid(), FloatGrid(), {}, {}};
    style.shape(land, seed);
    FloatGrid light = BakeLight(land.height, style.sunAzimuth * std::numbers::pi / 180,
                                style.sunElevation * std::numbers::pi / 180);
    TrackBuild track;
    track.name = name;
    track.style = styleIndex;
    track.palette = TerrainPalette(style);
    track.heights = Grid<std::uint8_t>();
    track.colours = Grid<std::uint8_t>();
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            // Clamped before the conversion, since a height of 260 would otherwise wrap round to 4
            // in a byte.
            double h = std::clamp(static_cast<double>(land.height.At(x, y)), 0.0, 255.0);
            track.heights.At(x, y) = static_cast<std::uint8_t>(std::lround(h));
            int group = land.material.At(x, y);
            double level;
            // Water takes no baked light; its level depends on depth and texture alone. At depth 0
            // and texture 0 it is 27, and the floor of 7 keeps deep water from sinking into the
            // darkest levels.
            if (group == style.waterMaterial) {
                // Water: shallows light, depths dark, a little shimmer.
                level = 27 - style.waterFalloff * land.waterDepth.At(x, y) +
                        0.6 * land.texture.At(x, y);
                level = std::max(level, 7.0);
            } else {
                // Light of 0.88 lands exactly on kLitLevel, and anything brighter reaches into the
                // highlight ramp. The texture then shifts the level up or down.
                level = light.At(x, y) * (kLitLevel / 0.88) + land.texture.At(x, y);
            }
            // A level outside 0 to 31 would spill into the colours of a neighbouring material
            // group. The bounds are long to match the result of lround, as std::clamp wants one
            // type.
            int l = static_cast<int>(std::clamp(std::lround(level), 0L, 31L));
            track.colours.At(x, y) = ColourIndex(group, l);
        }
    track.scenery = land.scenery;
    // Start where the road runs straightest for the next 60 samples, so the
    // first view looks down the road.
    const Course& course = land.course;
    const int count = static_cast<int>(course.x.size());
    // Measures the heading from four points before i to four points after, which evens out small
    // kinks. The course is taken as a closed loop: with 1000 points, i = 0 looks from point 996 to
    // point 4.
    auto direction = [&](int i) {
        int a = (i + count - 4) % count, b = (i + 4) % count;
        return std::atan2(course.y[b] - course.y[a], course.x[b] - course.x[a]);
    };
    int start = 0;
    double straightest = 1e30;
    for (int i = 0; i < count; i += 8) {
        double turning = 0;
        // Sums 15 changes of heading, each over 8 course points. The remainder folds a change into
        // -pi to pi, so going from 3.1 to -3.1 counts as 0.08 and not as 6.2.
        for (int k = 0; k < 120; k += 8)
            turning += std::fabs(std::remainder(
                direction((i + k + 8) % count) - direction((i + k) % count), 2 * std::numbers::pi));
        // The small margin keeps the earlier start when two stretches are equally straight but for
        // rounding.
        if (turning < straightest - 1e-9) {
            straightest = turning;
            start = i;
        }
    }
    FinishTrack(track, style, seed, course.x[start], course.y[start], direction(start));
    // Uses the same start index as the car, so the gates and the start point refer to the same
    // place on the course.
    track.gates = GatesOfCourse(course, start);
    return track;
}

// Paints one pixel per grid sample from the palette, then the scenery, then the start point, so
// that nothing covers the start mark.
Canvas PreviewOf(const TrackBuild& track) {
    Canvas canvas(kGridSize, kGridSize);
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++)
            canvas.At(x, y) = FromRgb8(track.palette[track.colours.At(x, y)]);
    for (const SceneryObject& o : track.scenery) {
        // Objects are placed in map cells counted from 1, two to a grid sample: cells 1 and 2 give
        // pixel 0, cell 3 gives pixel 1.
        int x = (o.x - 1) / 2, y = (o.y - 1) / 2;
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++)
                if (canvas.Inside(x + i, y + j))
                    canvas.At(x + i, y + j) = Mix(canvas.At(x + i, y + j), Hex(0x000000), 0.6);
    }
    // Marks the car with a magenta square of 7 by 7 pixels; the part beyond the map edge is left
    // out, not wrapped round.
    for (int k = -3; k <= 3; k++)
        for (int j = -3; j <= 3; j++) {
            int x = track.start.carX + k, y = track.start.carY + j;
            if (canvas.Inside(x, y)) canvas.At(x, y) = Hex(0xFF00FF);
        }
    return canvas;
}

} // namespace trackgen
