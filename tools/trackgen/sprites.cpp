// Scenery painting. Each sprite is painted with shaded shapes (spheres for
// foliage, cylinders for trunks and cacti, flat planes for walls and roofs)
// lit from the upper left, at several samples a texel, then reduced: the
// designed sprite at twice its size to one, the enhanced view's at eight
// times to four, its edges at sixteen times (antialiased edges).
#include "sprites.h"

#include "noise.h"
#include "random.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace trackgen {

namespace {

// Samples a texel of the designed sprite; of the enhanced one, first
// everywhere, then again on the edges of its cover.
constexpr int kDesignedSamples = 2;
// Both counts must be whole multiples of kEnhancedScale, since Reduce divides them by it as
// integers. At four texels a designed texel, 8 gives 2 × 2 samples a texel and 16 gives 4 × 4, so
// cover steps by a quarter or by a sixteenth.
constexpr int kEnhancedSamples = 8, kEdgeSamples = 16;

// Light from the upper left, towards the viewer; image y grows downwards.
constexpr double kLightX = -0.55, kLightY = -0.6, kLightZ = 0.58;

// A canvas of fine pixels, each either empty or wholly covered. Shapes overwrite what lies under
// them without blending, so the order of calls decides what stands in front. The shapes go through
// Fill, which does the clipping and the masking; soft edges appear only in Reduce.
class Painter {
  public:
    // Shapes are given in designed texels; samples fine pixels a texel.
    Painter(int width, int height, int samples)
        : scale_(samples), canvas_(width * samples, height * samples, Rgb{}, 0.0f) {}

    // Calls paint(x, y) for the centre of every fine pixel in a box; paint
    // returns whether it painted and the colour.
    void Fill(double x0, double y0, double x1, double y1,
              const std::function<bool(double, double, Rgb&)>& paint) {
        // The box is rounded outwards and cut to the canvas, so shapes may reach past the picture.
        // It only limits the search: paint is also asked about pixels just outside the box and has
        // to refuse them itself.
        int ix0 = std::max(0, static_cast<int>(std::floor(x0 * scale_)));
        int iy0 = std::max(0, static_cast<int>(std::floor(y0 * scale_)));
        int ix1 = std::min(canvas_.width - 1, static_cast<int>(std::ceil(x1 * scale_)));
        int iy1 = std::min(canvas_.height - 1, static_cast<int>(std::ceil(y1 * scale_)));
        for (int iy = iy0; iy <= iy1; iy++)
            for (int ix = ix0; ix <= ix1; ix++) {
                // Tested before paint is called, because the noise and shading in paint are the
                // costly part; this is what makes the second, masked pass cheap.
                if (!Wanted(ix, iy)) continue;
                // Positions are in designed texels whatever the sample count: at 2 samples the
                // first centres are 0.25 and 0.75, at 16 they start at 0.03125. Shapes and noise
                // therefore fall in the same place at each resolution.
                double x = (ix + 0.5) / scale_, y = (iy + 0.5) / scale_;
                Rgb colour;
                if (paint(x, y, colour)) {
                    canvas_.At(ix, iy) = colour;
                    canvas_.CoverAt(ix, iy) = 1;
                }
            }
    }

    // A shaded ball (ellipse in the picture) with a ragged edge.
    void Ball(double cx, double cy, double rx, double ry, Rgb base, double rough,
              std::uint32_t seed, double ambient = 0.35) {
        // The margin of 30% leaves room for the ragged edge. The roughest caller passes 0.25; a
        // much larger value could push the edge past the box, where it would be cut off straight.
        Fill(cx - rx * 1.3, cy - ry * 1.3, cx + rx * 1.3, cy + ry * 1.3,
             [&](double x, double y, Rgb& out) {
                 double nx = (x - cx) / rx, ny = (y - cy) / ry;
                 // The noise scales the radius at this point: 1.1 puts the rim a tenth further
                 // out. With rough 0 the rim is the plain ellipse.
                 double edge = 1 + rough * TiledNoise(x * 0.45, y * 0.45, 256, seed);
                 double r2 = nx * nx + ny * ny;
                 if (r2 > edge * edge) return false;
                 // Depth of the surface towards the viewer, 1 in the middle and 0 at the rim.
                 // Dividing by the ragged edge lets the shading run out exactly at the visible
                 // outline; the max guards the root against rounding below zero.
                 double nz = std::sqrt(std::max(0.0, 1 - r2 / (edge * edge)));
                 double diffuse =
                     std::max(0.0, (nx / edge) * kLightX + (ny / edge) * kLightY + nz * kLightZ);
                 double speckle =
                     rough > 0 ? 0.18 * TiledNoise(x * 0.9, y * 0.9, 256, seed + 1) : 0;
                 // With the default ambient, a face turned to the light gets about 0.35 + 0.85 =
                 // 1.2 times the base colour and one turned away 0.35, before the speckle.
                 out = base * std::clamp(ambient + 0.85 * diffuse + speckle, 0.0, 1.6);
                 return true;
             });
    }

    // A vertical or slanted cylinder from (x0, y0) to (x1, y1) with the
    // given radii at its ends, shaded across its width.
    void Limb(double x0, double y0, double x1, double y1, double r0, double r1, Rgb base,
              double ribs = 0) {
        // The two ends must differ, as length2 is the divisor in the projection below.
        double lx = x1 - x0, ly = y1 - y0, length2 = lx * lx + ly * ly;
        double reach = std::max(r0, r1);
        Fill(std::min(x0, x1) - reach, std::min(y0, y1) - reach, std::max(x0, x1) + reach,
             std::max(y0, y1) + reach, [&](double x, double y, Rgb& out) {
                 // Share of the way along the axis of the point nearest to this pixel. The clamp
                 // gives the limb round ends that reach one radius past its end points, so limbs
                 // sharing an end point join without a notch.
                 double t = std::clamp(((x - x0) * lx + (y - y0) * ly) / length2, 0.0, 1.0);
                 double px = x0 + lx * t, py = y0 + ly * t, r = r0 + (r1 - r0) * t;
                 double dx = x - px, dy = y - py, d = std::sqrt(dx * dx + dy * dy);
                 if (d > r) return false;
                 double across = d / r, nz = std::sqrt(std::max(0.0, 1 - across * across));
                 // On the axis itself the direction outwards is undefined, so the sideways part of
                 // the normal is set to 0 rather than divided by a vanishing d.
                 double nx = d > 1e-9 ? dx / d * across : 0, ny = d > 1e-9 ? dy / d * across : 0;
                 double diffuse = std::max(0.0, nx * kLightX + ny * kLightY + nz * kLightZ);
                 double shade = 0.32 + 0.85 * diffuse;
                 // The ribs darken the shade to between 0.7 and 1 of itself. The cosine runs
                 // through ribs radians from axis to rim, so 9 gives nearly one and a half waves
                 // on each side.
                 if (ribs > 0) shade *= 0.85 + 0.15 * std::cos(across * ribs * (dx < 0 ? -1 : 1));
                 out = base * shade;
                 return true;
             });
    }

    // A filled polygon with a flat colour function.
    void Polygon(const std::vector<std::pair<double, double>>& points,
                 const std::function<Rgb(double, double)>& colour) {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (auto [x, y] : points) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        Fill(x0, y0, x1, y1, [&](double x, double y, Rgb& out) {
            bool inside = false;
            // Even-odd test: j trails i by one corner, starting from the last, so the outline
            // closes itself. For (5, 5) in a box from 0 to 10, only the right side lies beyond the
            // point, which makes one flip and so inside. Corners may run either way round, and
            // concave outlines work.
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                auto [xi, yi] = points[i];
                auto [xj, yj] = points[j];
                // The first comparison also skips level edges, so yj - yi is never 0 in the
                // division. Counting a corner as above on one side only keeps two edges meeting
                // there from both being counted for a line passing through.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                    inside = !inside;
            }
            if (inside) out = colour(x, y);
            return inside;
        });
    }

    void Box(double x0, double y0, double x1, double y1, Rgb colour) {
        Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}},
                [colour](double, double) { return colour; });
    }

    // The picture at the given texels a designed texel: each texel the mean
    // of the covered samples under it, its cover the share covered.
    Canvas Reduce(int texels) const {
        // Fine pixels along one side of a result texel: 2 / 1 = 2 for the designed sprite, 8 / 4 =
        // 2 and 16 / 4 = 4 for the enhanced one. texels must divide the sample count without
        // remainder.
        const int step = scale_ / texels;
        int w = canvas_.width / step, h = canvas_.height / step;
        Canvas small(w, h, Rgb{}, 0.0f);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                Rgb sum;
                double covered = 0;
                for (int j = 0; j < step; j++)
                    for (int i = 0; i < step; i++) {
                        const std::size_t k =
                            static_cast<std::size_t>(y * step + j) * canvas_.width + x * step + i;
                        // Empty samples stay out of the mean, otherwise their blank colour would
                        // bleed into the outline. With 3 of 4 samples covered the texel gets the
                        // sum of three colours divided by 3, and cover 0.75.
                        if (canvas_.cover[k] > 0) {
                            sum = sum + canvas_.pixels[k];
                            covered += 1;
                        }
                    }
                small.CoverAt(x, y) = static_cast<float>(covered / (step * step));
                // A texel without covered samples keeps the blank colour and cover 0, which also
                // avoids dividing by 0.
                if (covered > 0) small.At(x, y) = sum * (1.0 / covered);
            }
        return small;
    }

    // From now on paints only the fine pixels of the texels (texels a
    // designed texel) marked in mask.
    void Only(const std::vector<std::uint8_t>& mask, int texels) {
        // Only the address is kept, so the vector must outlive the painting that follows. It has
        // to be laid out row after row like the picture Reduce returns for the same texels.
        mask_ = &mask;
        maskStep_ = scale_ / texels;
        maskWidth_ = canvas_.width / maskStep_;
    }

  private:
    bool Wanted(int ix, int iy) const {
        // Whole division takes a fine pixel to its texel: with a step of 4, fine columns 4 to 7
        // belong to texel 1. Without a mask each pixel is wanted.
        return !mask_ ||
               (*mask_)[static_cast<std::size_t>(iy / maskStep_) * maskWidth_ + ix / maskStep_];
    }

    int scale_;
    Canvas canvas_;
    const std::vector<std::uint8_t>* mask_ = nullptr;
    int maskStep_ = 1, maskWidth_ = 0;
};

// Trunk and branches come first so the foliage covers their upper ends. The generator starts from
// a fixed seed inside the function, so repeated paintings place the same leaves; the enhanced
// sprite needs this, as its edge texels come from a second painting.
void Oak(Painter& p, int w, int h) {
    Rgb bark = Hex(0x5A3E26);
    p.Limb(w / 2.0, h - 1.0, w / 2.0, h * 0.55, 5.5, 3.5, bark);
    p.Limb(w / 2.0, h * 0.7, w * 0.3, h * 0.45, 2.5, 1.5, bark);
    p.Limb(w / 2.0, h * 0.68, w * 0.72, h * 0.42, 2.5, 1.5, bark);
    Random random(11);
    for (int i = 0; i < 22; i++) {
        // The square root spreads the balls evenly over the disc; a plain draw would crowd them in
        // the middle. Adding or reordering draws in this loop changes the balls that follow.
        double a = random.Range(0, 6.283), r = std::sqrt(random.Unit());
        double cx = w / 2.0 + std::cos(a) * r * w * 0.3, cy = h * 0.38 + std::sin(a) * r * h * 0.22;
        double size = random.Range(9, 14);
        Rgb leaf = Mix(Hex(0x2E6A22), Hex(0x4E8A2C), random.Unit());
        p.Ball(cx, cy, size, size * 1.05, leaf, 0.22, 100 + i);
    }
}

void Poplar(Painter& p, int w, int h) {
    p.Limb(w / 2.0, h - 1.0, w / 2.0, h * 0.8, 2.5, 2.0, Hex(0x4A3624));
    Random random(12);
    for (int i = 0; i < 16; i++) {
        // t climbs from the lowest ball to the top one, so upper foliage overlaps lower. The sine
        // makes the crown about 3 texels in radius at both ends and 0.28 w + 3 halfway up.
        double t = i / 15.0;
        double cy = h * 0.84 - t * h * 0.74, spread = std::sin(t * 3.1) * w * 0.28 + 3;
        double cx = w / 2.0 + random.Range(-2, 2);
        p.Ball(cx, cy, spread, 9, Mix(Hex(0x3A7228), Hex(0x5C9234), random.Unit()), 0.25, 200 + i);
    }
}

// Heights follow h, but the gable, windows and door stand at fixed columns, so a change of the
// sprite's width moves only the right end of the house. Later shapes cover earlier ones: walls,
// roof, gable trim, chimney, then openings.
void Farmhouse(Painter& p, int w, int h) {
    // Gable end on the left, the long side on the right, a red tiled roof.
    const double ground = h - 2.0, eaves = h * 0.5, ridge = h * 0.16;
    const double gableLeft = 10, gableRight = 50, sideRight = w - 8.0;
    // Returns a colour function that holds its own copy of shade, so it stays valid after this
    // call. The gable takes full light, the long side 0.72 of it.
    auto wall = [](double shade) {
        return [shade](double x, double y) {
            return Hex(0xEDE4D0) * (shade + 0.04 * TiledNoise(x * 0.8, y * 0.8, 256, 5));
        };
    };
    p.Polygon({{gableLeft, ground},
               {gableRight, ground},
               {gableRight, eaves},
               {(gableLeft + gableRight) / 2, ridge},
               {gableLeft, eaves}},
              wall(1.0));
    p.Polygon(
        {{gableRight, ground}, {sideRight, ground}, {sideRight, eaves + 2}, {gableRight, eaves}},
        wall(0.72));
    p.Polygon({{(gableLeft + gableRight) / 2, ridge},
               {sideRight - 12, ridge + 1},
               {sideRight + 4, eaves + 3},
               {gableRight + 2, eaves + 1}},
              [](double x, double y) {
                  // Rows of tiles 1 / 1.2 = 0.83 texels high, alternately darker: y = 10 gives 12,
                  // even and dark; y = 11 gives 13, odd and light.
                  double tile = (static_cast<int>(y * 1.2) % 2 == 0) ? 0.9 : 1.0;
                  return Hex(0xA83A24) * (tile * (0.8 + 0.08 * TiledNoise(x * 0.5, y * 2, 256, 6)));
              });
    // The two middle points, 4 texels apart, turn this into a chevron that is thickest at the
    // ridge and narrows to a point at each eave.
    p.Polygon({{gableLeft - 2, eaves + 1},
               {(gableLeft + gableRight) / 2, ridge - 2},
               {gableRight + 3, eaves + 1},
               {(gableLeft + gableRight) / 2, ridge + 2}},
              [](double, double) { return Hex(0x7E2A1A); });
    p.Box(sideRight - 30, ridge - 6, sideRight - 25, ridge + 6, Hex(0x8A6A5A));
    for (double x : {20.0, 36.0}) {
        // The white frame is one texel larger on each side and must be painted before the pane.
        p.Box(x - 1, eaves + 6, x + 7, eaves + 15, Hex(0xFFFFFF));
        p.Box(x, eaves + 7, x + 6, eaves + 14, Hex(0x30465A));
    }
    p.Box(26, ridge + 12, 32, ridge + 20, Hex(0x30465A));
    for (double x : {58.0, 76.0, 100.0})
        p.Box(x, eaves + 8, x + 7, eaves + 16, Hex(0x2A3A48));
    p.Box(86, eaves + 9, 94, ground, Hex(0x6A4028));
}

void Saguaro(Painter& p, int w, int h) {
    Rgb green = Hex(0x4E7A3A);
    const double cx = w / 2.0;
    p.Limb(cx, h - 1.0, cx, h * 0.1, 7, 6.5, green, 9);
    // Each arm is two limbs with a common end point and equal radii there, so the round ends form
    // the elbow. The inner end starts within the trunk, leaving no gap.
    p.Limb(cx - 4, h * 0.62, cx - 17, h * 0.6, 4.5, 4.5, green, 7);
    p.Limb(cx - 17, h * 0.6, cx - 18, h * 0.3, 4.5, 4.2, green, 7);
    p.Limb(cx + 4, h * 0.5, cx + 16, h * 0.48, 4.2, 4.2, green, 7);
    p.Limb(cx + 16, h * 0.48, cx + 17, h * 0.24, 4.2, 4.0, green, 7);
}

// A ball with an outline bent by noise, whose normal is disturbed to suggest facets. It serves
// both the bare boulder and the snow-capped rock; seed to seed + 5 are used here, so two rocks
// need seeds further apart than that to differ throughout.
void Rock(Painter& p, int w, int h, Rgb base, bool snow, std::uint32_t seed) {
    const double cx = w / 2.0, cy = h * 0.62, rx = w * 0.44, ry = h * 0.4;
    p.Fill(0, 0, w, h, [&](double x, double y, Rgb& out) {
        // Cuts the foot off level: the ellipse itself reaches down to 0.62 h + 0.4 h = 1.02 h,
        // past the picture.
        if (y > h - 1.5) return false;
        double nx = (x - cx) / rx, ny = (y - cy) / ry;
        double a = std::atan2(ny, nx);
        // The noise is read along a circle instead of by the angle itself, so the outline meets
        // itself where atan2 jumps from pi to -pi. The offsets keep the coordinates positive: 1 to
        // 5 here, 3 to 15 for the finer ripple.
        double edge = 1 + 0.16 * TiledNoise(std::cos(a) * 2 + 3, std::sin(a) * 2 + 3, 64, seed) +
                      0.06 * TiledNoise(std::cos(a) * 6 + 9, std::sin(a) * 6 + 9, 64, seed + 1);
        double r2 = nx * nx + ny * ny;
        if (r2 > edge * edge) return false;
        double nz = std::sqrt(std::max(0.0, 1 - r2 / (edge * edge)));
        // Facets: bend the normal with coarse noise.
        double fx = nx / edge + 0.35 * TiledNoise(x * 0.15, y * 0.15, 256, seed + 2);
        double fy = ny / edge + 0.35 * TiledNoise(x * 0.15 + 7, y * 0.15, 256, seed + 3);
        double diffuse = std::max(0.0, fx * kLightX + fy * kLightY + nz * kLightZ);
        double grain = 0.08 * TiledNoise(x * 1.1, y * 1.1, 256, seed + 4);
        out = base * std::clamp(0.3 + 0.85 * diffuse + grain, 0.0, 1.5);
        // ny / edge is about -1 at the crest, so snow covers the part above roughly a quarter of
        // the height over the centre. The noise varies with x alone, which gives one wavy snow
        // line rather than scattered patches.
        if (snow && ny / edge < -0.25 + 0.15 * TiledNoise(x * 0.4, 1, 256, seed + 5))
            out = Hex(0xF2F6FC) * std::clamp(0.75 + 0.3 * diffuse, 0.0, 1.05);
        return true;
    });
}

void Hoodoo(Painter& p, int w, int h) {
    const double cx = w / 2.0;
    p.Fill(0, 0, w, h, [&](double x, double y, Rgb& out) {
        double t = y / h;
        // Half the column's width at this height; the sine makes it bulge and narrow on the way
        // down, and the noise roughens it.
        double radius =
            (0.22 + 0.1 * std::sin(t * 17) + 0.06 * TiledNoise(1, y * 0.15, 256, 31)) * w;
        // The cap stone widens downwards from 0.324 w at t = 0.04 to 0.42 w at t = 0.12. The
        // column below starts near 0.31 w, so the cap overhangs it.
        if (t < 0.12) radius = w * (0.42 - (0.12 - t) * 1.2);
        if (t < 0.04) return false;
        double d = (x - cx) / radius;
        if (std::fabs(d) > 1) return false;
        double nz = std::sqrt(1 - d * d);
        double diffuse = std::max(0.0, d * kLightX + nz * kLightZ + 0.2);
        static const std::uint32_t kBands[] = {0xB4583A, 0xD89A6A, 0xA04A30, 0xE0B88A, 0x9A4228};
        // Bands are 9 texels high, shifted by the noise so they undulate. Without noise, y = 27
        // gives 3 + 10 = 13, and 13 % 5 picks entry 3. The 10 keeps the number positive, since a
        // negative remainder would index before the table.
        Rgb base = t < 0.12
                       ? Hex(0x6A4A3A)
                       : Hex(kBands[static_cast<int>(
                                        y / 9 + 2 * TiledNoise(x * 0.3, y * 0.05, 256, 32) + 10) %
                                    5]);
        out = base * std::clamp(0.3 + 0.85 * diffuse, 0.0, 1.4);
        return true;
    });
}

void SnowPine(Painter& p, int w, int h) {
    p.Limb(w / 2.0, h - 1.0, w / 2.0, h * 0.8, 3.5, 3, Hex(0x4A3424));
    const int tiers = 7;
    // Tiers go from the lowest and widest (half width 0.47 w) to the top one (0.15 w), so each
    // overlaps the one below.
    for (int i = 0; i < tiers; i++) {
        double t = static_cast<double>(i) / (tiers - 1);
        double bottom = h * (0.88 - t * 0.7), top = bottom - h * 0.24;
        double half = w * (0.47 - t * 0.32);
        p.Fill(w / 2.0 - half - 1, top, w / 2.0 + half + 1, bottom + 3,
               [&](double x, double y, Rgb& out) {
                   double u = (x - w / 2.0) / half; // -1..1 across
                   double droop = 2.5 * std::fabs(std::sin(u * 5.5 + i));
                   double depth = (y - top) / (bottom - top);
                   // The first test cuts the tier to a triangle, its half width growing with depth
                   // from the apex; the second gives it a scalloped lower edge. That edge hangs at
                   // most 1 texel under bottom, well within the box passed to Fill.
                   if (std::fabs(u) > depth || y > bottom + droop * (1 - std::fabs(u) * 0.3) - 1.5)
                       return false;
                   double shade = 0.55 + 0.45 * (-u * 0.6 + 0.5) +
                                  0.1 * TiledNoise(x * 0.8, y * 0.8, 256, 40 + i);
                   out = Hex(0x24502E) * shade;
                   // Snow lies on the upper side of each tier.
                   double snowy = (y - top) - (bottom - top) * std::fabs(u) * 0.95;
                   if (snowy < 3.5 + 1.5 * TiledNoise(x * 0.6, y * 0.3, 256, 50 + i) ||
                       (y > bottom - 3 && depth > 0.95 && std::fabs(u) < 0.8))
                       out = Hex(0xEEF4FA) * (0.8 + 0.25 * (-u * 0.5 + 0.5));
                   return true;
               });
    }
}

void Cabin(Painter& p, int w, int h) {
    const double ground = h - 2.0, eaves = h * 0.52, ridge = h * 0.18;
    const double gableLeft = 12, gableRight = 54, sideRight = w - 10.0;
    auto logs = [](double shade) {
        return [shade](double x, double y) {
            // Each log is a cosine wave about 3.9 texels high (2 pi / 1.6), running between 0.6
            // and 1 in brightness.
            double log = 0.8 + 0.2 * std::cos(y * 1.6);
            return Hex(0x8A5A34) *
                   (shade * log * (0.92 + 0.1 * TiledNoise(x * 0.4, y * 0.8, 256, 61)));
        };
    };
    p.Polygon({{gableLeft, ground},
               {gableRight, ground},
               {gableRight, eaves},
               {(gableLeft + gableRight) / 2, ridge},
               {gableLeft, eaves}},
              logs(1.0));
    p.Polygon(
        {{gableRight, ground}, {sideRight, ground}, {sideRight, eaves + 2}, {gableRight, eaves}},
        logs(0.7));
    p.Polygon({{(gableLeft + gableRight) / 2, ridge - 1},
               {sideRight - 10, ridge},
               {sideRight + 5, eaves + 4},
               {gableRight + 2, eaves + 2}},
              [](double x, double y) {
                  return Hex(0xF0F4FA) * (0.86 + 0.06 * TiledNoise(x * 0.3, y * 0.6, 256, 62));
              });
    p.Polygon({{gableLeft - 3, eaves + 2},
               {(gableLeft + gableRight) / 2, ridge - 3},
               {gableRight + 3, eaves + 2},
               {(gableLeft + gableRight) / 2, ridge + 1}},
              [](double, double) { return Hex(0xFFFFFF); });
    p.Box(sideRight - 28, ridge - 8, sideRight - 22, ridge + 4, Hex(0x6A5A54));
    // The snow on the chimney reaches one texel past it on each side and overlaps its top by one,
    // so no gap shows between them.
    p.Box(sideRight - 29, ridge - 10, sideRight - 21, ridge - 7, Hex(0xFFFFFF));
    p.Box(26, eaves + 6, 40, eaves + 16, Hex(0x3A2414));
    p.Box(27, eaves + 7, 39, eaves + 15, Hex(0xF8C860));
    // Fractional edges survive the sampling: at 2 samples a texel, the centres 32.75 and 33.25
    // fall inside, so the bar tints half of columns 32 and 33.
    p.Box(32.5, eaves + 7, 33.5, eaves + 15, Hex(0x3A2414));
    for (double x : {66.0, 92.0}) {
        p.Box(x - 1, eaves + 8, x + 10, eaves + 17, Hex(0x3A2414));
        p.Box(x, eaves + 9, x + 9, eaves + 16, Hex(0xE8B050));
    }
}

void Palm(Painter& p, int w, int h) {
    // A leaning trunk of rings, then fronds drooping from the crown.
    const double baseX = w * 0.42, topX = w * 0.58, topY = h * 0.3;
    const int rings = 14;
    for (int i = 0; i < rings; i++) {
        double t0 = static_cast<double>(i) / rings, t1 = static_cast<double>(i + 1) / rings;
        // Point on the trunk's curve at share t from foot to crown. Neighbouring rings ask for the
        // same t at their common end, so they join; the radius tapers from 4.2 to 2.7 along the
        // way.
        auto at = [&](double t, double& x, double& y) {
            x = baseX + (topX - baseX) * t + 6 * std::sin(t * 2.6);
            y = h - 1 - (h - 1 - topY) * t;
        };
        double x0, y0, x1, y1;
        at(t0, x0, y0);
        at(t1, x1, y1);
        Rgb bark = (i % 2) ? Hex(0x8A6A44) : Hex(0x7A5C3A);
        p.Limb(x0, y0, x1, y1, 4.2 - 1.5 * t0, 4.2 - 1.5 * t1, bark);
    }
    // This is the trunk curve at t = 1 written out again; a change to the bend in the function
    // above has to be repeated here, or the fronds come loose from the trunk.
    const double crownX = topX + 6 * std::sin(2.6), crownY = topY;
    for (int k = 0; k < 9; k++) {
        // Nine fronds fan over the upper half turn, 22.5 degrees apart with a slight wobble: k = 0
        // points left, 4 up and 8 right.
        double a = -3.14159 + k * 3.14159 / 8 + 0.08 * std::sin(k * 7.0);
        double reach = (k == 0 || k == 8) ? 24 : 28;
        Rgb leaf = Mix(Hex(0x2E7A2A), Hex(0x5AA038), (k % 3) / 2.0);
        for (int j = 0; j < 16; j++) {
            double t = j / 15.0;
            double x = crownX + std::cos(a) * reach * t;
            // The squared term wins towards the tip. The upright frond (k = 4) rises nearly 4
            // texels about halfway along, then comes back to the crown's height; the outermost
            // ones end 16 texels below it.
            double y = crownY + std::sin(a) * reach * t * 0.55 + 16 * t * t; // droop
            // The balls shrink from 4.4 to 0.8 in radius but stay wider than the gap between
            // centres, under 2 texels, so they merge into one leaf.
            double r = 3.6 * (1 - t) + 0.8;
            p.Ball(x, y, r * 1.5, r, leaf, 0.1, 300 + k * 16 + j, 0.45);
        }
    }
    for (double dx : {-2.5, 2.0, 0.0})
        p.Ball(crownX + dx, crownY + 3 + (dx == 0.0 ? 2 : 0), 2.2, 2.2, Hex(0x6A4A20), 0, 0);
}

void Hut(Painter& p, int w, int h) {
    const double ground = h - 2.0, floorY = h * 0.78, eaves = h * 0.5, ridge = h * 0.12;
    const double left = 16, right = w - 16.0;
    // The stilts are painted first, so the floor board covers their round upper ends.
    for (double x : {left + 4, (left + right) / 2, right - 4})
        p.Limb(x, ground, x, floorY, 1.6, 1.6, Hex(0x5A4024));
    p.Box(left, floorY - 1, right, floorY + 2, Hex(0x6A4A2A));
    p.Polygon({{left + 6, floorY}, {right - 6, floorY}, {right - 6, eaves}, {left + 6, eaves}},
              [](double x, double y) {
                  double plank = 0.85 + 0.15 * std::cos(x * 1.4);
                  return Hex(0xB08A58) *
                         (plank * (0.92 + 0.08 * TiledNoise(x * 0.4, y * 0.4, 256, 91)));
              });
    p.Box(w / 2.0 - 6, eaves + 6, w / 2.0 + 6, floorY, Hex(0x3A2818));
    p.Box(left + 16, eaves + 6, left + 28, eaves + 14, Hex(0x3A2818));
    p.Box(right - 28, eaves + 6, right - 16, eaves + 14, Hex(0x3A2818));
    // Painted last so the thatch lies over the top of the wall. Its noise changes quickly across
    // and slowly downwards, which draws upright strands of straw.
    p.Polygon({{left - 6, eaves + 3}, {(left + right) / 2, ridge}, {right + 6, eaves + 3}},
              [](double x, double y) {
                  double straw = 0.8 + 0.2 * TiledNoise(x * 1.5, y * 0.25, 256, 92);
                  return Hex(0xD8B868) * straw;
              });
}

} // namespace

namespace {

// Has to paint the same picture for a kind each time, whatever the painter's sample count, because
// the enhanced sprite is put together from two calls. There is no default case: a kind without its
// own case leaves the canvas empty.
void Paint(Painter& p, SpriteKind kind) {
    const SpriteInfo& info = InfoOf(kind);
    switch (kind) {
    case SpriteKind::Oak:
        Oak(p, info.width, info.height);
        break;
    case SpriteKind::Poplar:
        Poplar(p, info.width, info.height);
        break;
    case SpriteKind::Farmhouse:
        Farmhouse(p, info.width, info.height);
        break;
    case SpriteKind::Saguaro:
        Saguaro(p, info.width, info.height);
        break;
    case SpriteKind::Boulder:
        Rock(p, info.width, info.height, Hex(0xB0704A), false, 70);
        break;
    case SpriteKind::Hoodoo:
        Hoodoo(p, info.width, info.height);
        break;
    case SpriteKind::SnowPine:
        SnowPine(p, info.width, info.height);
        break;
    case SpriteKind::GreyRock:
        Rock(p, info.width, info.height, Hex(0x8A8A8C), true, 80);
        break;
    case SpriteKind::Cabin:
        Cabin(p, info.width, info.height);
        break;
    case SpriteKind::Palm:
        Palm(p, info.width, info.height);
        break;
    case SpriteKind::Hut:
        Hut(p, info.width, info.height);
        break;
    }
}

} // namespace

IndexedPicture DrawScenery(SpriteKind kind) {
    const SpriteInfo& info = InfoOf(kind);
    Painter p(info.width, info.height, kDesignedSamples);
    Paint(p, kind);
    // With 2 × 2 samples a texel, the cover handed on is 0, 0.25, 0.5, 0.75 or 1.
    return Quantise(p.Reduce(1), true);
}

Canvas PaintEnhancedScenery(SpriteKind kind) {
    const SpriteInfo& info = InfoOf(kind);
    Painter coarse(info.width, info.height, kEnhancedSamples);
    Paint(coarse, kind);
    Canvas picture = coarse.Reduce(kEnhancedScale);
    // The texels on or beside an edge of the cover are painted again with
    // more samples: the rest, whole or empty, are as good already.
    const int w = picture.width, h = picture.height;
    std::vector<std::uint8_t> edges(picture.cover.size());
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Start values are the opposite ends of the cover's range, so the first neighbour
            // replaces them. The neighbourhood is 3 × 3, cut at the picture's border.
            float low = 1, high = 0;
            for (int j = std::max(y - 1, 0); j <= std::min(y + 1, h - 1); j++)
                for (int i = std::max(x - 1, 0); i <= std::min(x + 1, w - 1); i++) {
                    low = std::min(low, picture.CoverAt(i, j));
                    high = std::max(high, picture.CoverAt(i, j));
                }
            // Unequal cover nearby marks an edge; the second test adds a texel whose whole
            // neighbourhood has the same partial cover, such as 0.5 throughout. Detail inside a
            // sprite, like a window in a wall, has full cover all round and keeps the coarse
            // samples.
            edges[static_cast<std::size_t>(y) * w + x] = low < high || (low > 0 && low < 1);
        }
    // A fresh painter, as the sample count is fixed when one is made. The mask must be set before
    // Paint; edges stays alive until the function ends, as Only requires.
    Painter fine(info.width, info.height, kEdgeSamples);
    fine.Only(edges, kEnhancedScale);
    Paint(fine, kind);
    const Canvas sharp = fine.Reduce(kEnhancedScale);
    // Both pictures are kEnhancedScale times the designed size, whatever their sample counts, so
    // one index serves both. Texels outside the mask are blank in sharp and must not be copied.
    for (std::size_t k = 0; k < edges.size(); k++)
        if (edges[k]) {
            // Colour and cover go together, since the colour is the mean of just the samples that
            // the cover counts.
            picture.pixels[k] = sharp.pixels[k];
            picture.cover[k] = sharp.cover[k];
        }
    return picture;
}

} // namespace trackgen
