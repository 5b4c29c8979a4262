// The player car sprite, rendered from a small 3D model: a lofted body and
// cabin, four wheels, lights, a spoiler and a shadow, drawn by a z-buffered
// triangle rasteriser at four times the frame size and then reduced (the
// enhanced view's frames: at eight times, reduced to four).
#include "parallel.h"
#include "sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace trackgen {

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector comes back unchanged instead of being divided by zero. This happens for triangles
// with two equal corners, which Loft makes when it caps a closed ring.
Vec Normalised(Vec a) {
    double l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1 / l) : a;
}

// Colour picks the shading from this value. Shadow is also treated apart in RenderFrame, which
// exempts it from culling and pushes its depth back.
enum class Surface { Paint, Glass, Tyre, Rim, Black, TailLight, HeadLight, Plate, Shadow };

struct Triangle {
    Vec a, b, c;
    Surface surface;
    Vec inside; // a point inside the solid, to orient the normal outwards
};

// The model, in metres: x forward, y to the left, z up; the ground at z 0
// under the car's centre.
class Model {
  public:
    std::vector<Triangle> triangles;

    // The corners must go round the outline in order, since the quad is split along the diagonal
    // a-c. Either direction will do, because RenderFrame turns the normal away from inside.
    void Quad(Vec a, Vec b, Vec c, Vec d, Surface s, Vec inside) {
        triangles.push_back({a, b, c, s, inside});
        triangles.push_back({a, c, d, s, inside});
    }

    // A loft through stations: each a ring of points (same count) at one x.
    void Loft(const std::vector<std::vector<Vec>>& rings,
              const std::vector<std::vector<Surface>>& surfaces, Surface caps, Vec inside) {
        // Strip k between rings i and i + 1 takes surfaces[i][k], so each row needs one entry
        // fewer than a ring has points. A ring is closed only if it repeats its first point at the
        // end; otherwise that side stays open.
        for (std::size_t i = 0; i + 1 < rings.size(); i++) {
            const auto& r0 = rings[i];
            const auto& r1 = rings[i + 1];
            for (std::size_t k = 0; k + 1 < r0.size(); k++)
                Quad(r0[k], r0[k + 1], r1[k + 1], r1[k], surfaces[i][k], inside);
        }
        // Both ends are closed by a fan from the ring's point 0, which suits convex outlines. In a
        // closed ring the last fan triangle has no area, and RenderFrame skips it.
        for (const auto* ring : {&rings.front(), &rings.back()})
            for (std::size_t k = 1; k + 1 < ring->size(); k++)
                triangles.push_back({(*ring)[0], (*ring)[k], (*ring)[k + 1], caps, inside});
    }

    // Each segment adds a strip of tread, a piece of the outer sidewall and a slice of the rim;
    // the inner face is left open. The outer side is the one away from the car's centre line: y =
    // 0.83 gives outer 0.96 and inner 0.70, y = -0.83 gives -0.96 and -0.70.
    void Wheel(double x, double y) {
        const int segments = 14;
        const double radius = 0.34, halfWidth = 0.13;
        // The axle stands one radius above the ground, so the wheel's circle touches z 0.
        Vec centre{x, y, radius};
        double outer = y > 0 ? y + halfWidth : y - halfWidth,
               inner = y > 0 ? y - halfWidth : y + halfWidth;
        for (int i = 0; i < segments; i++) {
            double a0 = 2 * std::numbers::pi * i / segments,
                   a1 = 2 * std::numbers::pi * (i + 1) / segments;
            Vec p0{x + radius * std::cos(a0), 0, radius + radius * std::sin(a0)};
            Vec p1{x + radius * std::cos(a1), 0, radius + radius * std::sin(a1)};
            Vec o0 = p0, o1 = p1, i0 = p0, i1 = p1;
            o0.y = o1.y = outer;
            i0.y = i1.y = inner;
            Quad(o0, o1, i1, i0, Surface::Tyre, centre);
            Vec hub{x, outer, radius};
            // The rim reaches 0.68 of the radius, about 0.23 m of 0.34; the sidewall fills the
            // rest.
            Vec r0{x + radius * 0.68 * std::cos(a0), outer, radius + radius * 0.68 * std::sin(a0)};
            Vec r1{x + radius * 0.68 * std::cos(a1), outer, radius + radius * 0.68 * std::sin(a1)};
            Quad(o0, o1, r1, r0, Surface::Tyre, centre);
            triangles.push_back({hub, r0, r1, Surface::Rim, centre});
        }
    }
};

// The body lofted through its stations: x, half width, sill, shoulder,
// top; the upper edges chamfered, the underside black.
void AddBody(Model& m) {
    // Stations run from the tail at x = -2.15 to the nose at 2.15. w is a half width, so 0.92
    // makes a body 1.84 m wide.
    struct Station {
        double x, w, bottom, top;
    };
    const Station body[] = {{-2.15, 0.80, 0.30, 0.88}, {-2.05, 0.88, 0.25, 0.95},
                            {-1.3, 0.92, 0.22, 0.98},  {0.2, 0.92, 0.22, 0.96},
                            {1.3, 0.90, 0.22, 0.84},   {1.95, 0.84, 0.26, 0.72},
                            {2.15, 0.74, 0.32, 0.62}};
    std::vector<std::vector<Vec>> rings;
    std::vector<std::vector<Surface>> surfaces;
    for (const Station& s : body) {
        const double c = 0.12; // chamfer of the upper edges
        // Seven points with the first repeated give six strips: left side, left chamfer, top,
        // right chamfer, right side and, as strip 5, the underside. Reordering the points would
        // move the black surface set below.
        rings.push_back({{s.x, s.w, s.bottom},
                         {s.x, s.w, s.top - c},
                         {s.x, s.w - c, s.top},
                         {s.x, -(s.w - c), s.top},
                         {s.x, -s.w, s.top - c},
                         {s.x, -s.w, s.bottom},
                         {s.x, s.w, s.bottom}});
        surfaces.push_back(std::vector<Surface>(6, Surface::Paint));
        surfaces.back()[5] = Surface::Black;
    }
    m.Loft(rings, surfaces, Surface::Paint, {0, 0, 0.6});
}

// The cabin: rear window, roof, windscreen.
void AddCabin(Model& m) {
    // The cabin's rings are left open at the bottom, so four points give three strips: left side,
    // top and right side.
    struct CabinStation {
        double x, wBase, wTop, zTop;
    };
    const CabinStation cabin[] = {{-1.45, 0.84, 0.80, 0.97},
                                  {-0.95, 0.82, 0.66, 1.36},
                                  {0.25, 0.82, 0.66, 1.38},
                                  {1.05, 0.84, 0.80, 0.93}};
    std::vector<std::vector<Vec>> rings;
    std::vector<std::vector<Surface>> surfaces;
    for (const CabinStation& s : cabin) {
        rings.push_back({{s.x, s.wBase, 0.93},
                         {s.x, s.wTop, s.zTop},
                         {s.x, -s.wTop, s.zTop},
                         {s.x, -s.wBase, 0.93}});
        surfaces.push_back({Surface::Glass, Surface::Glass, Surface::Glass});
    }
    // Row 1 spans the stations at x = -0.95 and 0.25, and strip 1 joins their two top points. The
    // top strips before and after it stay glass, as rear window and windscreen.
    surfaces[1][1] = Surface::Paint; // the roof
    m.Loft(rings, surfaces, Surface::Glass, {-0.3, 0, 1.0});
}

// Lights, plate and bumper on the tail (x = -2.15 plus a hair), the
// headlights on the nose.
void AddLights(Model& m) {
    // The lights stand 1 cm off the body's ends at -2.15 and 2.15, and the bumper another 1 cm
    // out. Without these gaps they would lie at the body's own depth, where RenderFrame keeps
    // whatever was drawn first.
    const double tail = -2.16;
    // One point in the middle of the body serves both ends: normals turned away from it face
    // backwards on the tail and forwards on the nose.
    Vec behind{0, 0, 0.6};
    for (double side : {1.0, -1.0}) {
        m.Quad({tail, side * 0.50, 0.70}, {tail, side * 0.76, 0.70}, {tail, side * 0.76, 0.83},
               {tail, side * 0.50, 0.83}, Surface::TailLight, behind);
        m.Quad({2.16, side * 0.45, 0.50}, {2.16, side * 0.68, 0.50}, {2.16, side * 0.68, 0.58},
               {2.16, side * 0.45, 0.58}, Surface::HeadLight, behind);
    }
    m.Quad({tail, -0.24, 0.46}, {tail, 0.24, 0.46}, {tail, 0.24, 0.60}, {tail, -0.24, 0.60},
           Surface::Plate, behind);
    m.Quad({tail - 0.01, -0.80, 0.30}, {tail - 0.01, 0.80, 0.30}, {tail - 0.01, 0.80, 0.40},
           {tail - 0.01, -0.80, 0.40}, Surface::Black, behind);
}

// The spoiler: a wing on two posts.
void AddSpoiler(Model& m) {
    Vec wing{-1.95, 0, 1.1};
    // Strip 3 of this closed ring is the wing's underside, hence the black entry. Two rings need
    // just one row of surfaces.
    m.Loft({{{-2.12, 0.86, 1.06},
             {-2.12, 0.86, 1.14},
             {-2.12, -0.86, 1.14},
             {-2.12, -0.86, 1.06},
             {-2.12, 0.86, 1.06}},
            {{-1.82, 0.86, 1.06},
             {-1.82, 0.86, 1.12},
             {-1.82, -0.86, 1.12},
             {-1.82, -0.86, 1.06},
             {-1.82, 0.86, 1.06}}},
           {{Surface::Paint, Surface::Paint, Surface::Paint, Surface::Black}}, Surface::Black,
           wing);
    // The posts run from z 0.9, below the body's top, to 1.07, just inside the wing whose
    // underside is at 1.06, so no gap shows at either end.
    for (double side : {0.6, -0.6})
        m.Loft({{{-2.0, side + 0.04, 0.9},
                 {-2.0, side + 0.04, 1.07},
                 {-2.0, side - 0.04, 1.07},
                 {-2.0, side - 0.04, 0.9},
                 {-2.0, side + 0.04, 0.9}},
                {{-1.92, side + 0.04, 0.9},
                 {-1.92, side + 0.04, 1.07},
                 {-1.92, side - 0.04, 1.07},
                 {-1.92, side - 0.04, 0.9},
                 {-1.92, side + 0.04, 0.9}}},
               {{Surface::Black, Surface::Black, Surface::Black, Surface::Black}}, Surface::Black,
               {-1.96, side, 1.0});
}

// The four wheels.
void AddWheels(Model& m) {
    // The body has no wheel arches. The wheels show because their outer faces, at 0.96, stand out
    // beyond the body's greatest half width of 0.92.
    for (double x : {-1.35, 1.3})
        for (double y : {0.83, -0.83})
            m.Wheel(x, y);
}

// The shadow on the ground.
void AddShadow(Model& m) {
    // A fan of triangles forms an ellipse as long as the body, 5 mm above the ground.
    const int segments = 24;
    for (int i = 0; i < segments; i++) {
        double a0 = 2 * std::numbers::pi * i / segments,
               a1 = 2 * std::numbers::pi * (i + 1) / segments;
        m.triangles.push_back({{0, 0, 0.005},
                               {2.15 * std::cos(a0), 0.95 * std::sin(a0), 0.005},
                               {2.15 * std::cos(a1), 0.95 * std::sin(a1), 0.005},
                               Surface::Shadow,
                               {0, 0, 1}});
    }
}

// The order of the parts matters only where two surfaces have equal depth; elsewhere the depth
// buffer decides.
Model BuildModel() {
    Model m;
    AddBody(m);
    AddCabin(m);
    AddLights(m);
    AddSpoiler(m);
    AddWheels(m);
    AddShadow(m);
    return m;
}

// The three directions are unit vectors at right angles to each other. The eye looks at the
// model's origin, the ground under the car, from distance metres away.
struct View {
    Vec eye, forward, right, up;
    double distance;
};

// The camera for a frame: the line of sight turned by angle (radians,
// towards the car's left) from its heading, looking down by elevation.
View ViewFor(double angle, double elevation, double distance) {
    View v;
    // At angle 0 the camera is behind the car: forward points along x and down, and right is -y,
    // the car's own right. With distance 14 and elevation 10 degrees the eye is about 13.8 m back
    // and 2.4 m up.
    v.forward = {std::cos(angle) * std::cos(elevation), std::sin(angle) * std::cos(elevation),
                 -std::sin(elevation)};
    v.right = {std::sin(angle), -std::cos(angle), 0};
    v.up = Cross(v.right, v.forward);
    v.distance = distance;
    v.eye = Vec{0, 0, 0} - v.forward * distance;
    return v;
}

struct Projected {
    double x, y, depth;
};

// Perspective projection in which scale is pixels per metre at the depth of the origin, which
// itself lands on (cx, cy). With distance 14, a point at depth 12 is enlarged by 14/12, about
// 1.17. The y term is subtracted because picture rows run downwards. Points must lie in front of
// the eye, as a depth of zero would divide by zero.
Projected Project(const View& v, Vec p, double scale, double cx, double cy) {
    Vec rel = p - v.eye;
    double depth = Dot(rel, v.forward);
    double k = scale * v.distance / depth;
    return {cx + Dot(rel, v.right) * k, cy - Dot(rel, v.up) * k, depth};
}

Rgb Colour(Surface s, Vec p, Vec normal, const View& v) {
    // The light is built from the camera's axes, so it comes from the viewer's upper left in every
    // frame and does not turn with the car.
    Vec light = Normalised(v.forward * -0.55 + v.up * 0.75 + v.right * -0.45);
    Vec toEye = v.forward * -1;
    double diffuse = std::max(0.0, Dot(normal, light));
    // The highlight uses the vector halfway between light and eye. The eye direction is taken as
    // the same for the whole frame, so on a flat triangle the lighting is uniform.
    Vec half = Normalised(light + toEye);
    double specular = std::pow(std::max(0.0, Dot(normal, half)), 36);
    switch (s) {
    case Surface::Paint: {
        Rgb paint = Hex(0xC81E1E);
        // The test uses the position on the model, so the stripe runs unbroken across hood, roof
        // and wing, whatever triangles they consist of.
        if (std::fabs(p.y) < 0.17 && p.z > 0.5) paint = Hex(0xF0F0F0); // racing stripes
        return paint * (0.3 + 0.8 * diffuse) + Rgb{255, 255, 255} * (0.45 * specular);
    }
    case Surface::Glass: {
        // Glass facing straight up gets sky 1, a vertical pane 0.5 and one facing down 0, which
        // mixes in 70%, 35% or none of the lighter blue.
        double sky = std::clamp(0.5 + 0.5 * normal.z, 0.0, 1.0);
        return Mix(Hex(0x141C2A), Hex(0x8AA6C4), sky * 0.7) + Rgb{255, 255, 255} * (0.6 * specular);
    }
    case Surface::Tyre:
        return Hex(0x1E1E20) * (0.5 + 0.6 * diffuse);
    case Surface::Rim:
        return Hex(0xB8BCC4) * (0.45 + 0.7 * diffuse) + Rgb{255, 255, 255} * (0.3 * specular);
    case Surface::Black:
        return Hex(0x18181A) * (0.6 + 0.5 * diffuse);
    case Surface::TailLight:
        return Hex(0xFF3020) * (0.8 + 0.3 * diffuse);
    case Surface::HeadLight:
        return Hex(0xFFF4C8) * (0.8 + 0.2 * diffuse);
    case Surface::Plate:
        return Hex(0xE8E4C8) * (0.7 + 0.3 * diffuse);
    case Surface::Shadow:
        return Hex(0x2A2A2C);
    }
    return {};
}

// Samples a texel of the designed frames.
constexpr int kDesignedSamples = 4, kEnhancedSamples = 8;

// Draws a frame at samples a designed texel and reduces it into out (texels
// a designed texel) at row top.
void RenderFrame(const Model& model, const View& view, double scale, Canvas& out, int top,
                 int samples, int texels) {
    const int w = kCarWidth * samples, h = kCarHeight * samples;
    // The origin sits 73% of the way down the frame. CarScale and ProjectCarPoint use the same
    // fraction, so a change must be made in all three.
    const double cx = w / 2.0, cy = h * 0.73;
    std::vector<double> depth(static_cast<std::size_t>(w) * h, 1e30);
    Canvas fine(w, h, Rgb{}, 0.0f);
    for (const Triangle& t : model.triangles) {
        Vec normal = Normalised(Cross(t.b - t.a, t.c - t.a));
        Vec centre = (t.a + t.b + t.c) * (1.0 / 3);
        // The corner order of the model's triangles is arbitrary, so the normal is flipped if it
        // points towards the inside point.
        if (Dot(normal, centre - t.inside) < 0) normal = normal * -1;
        // The shadow needs its exemption: its inside point lies above it, so its normal points
        // down and it would be dropped as facing away from a camera that looks down.
        if (t.surface != Surface::Shadow && Dot(normal, view.forward) > 0) continue; // facing away
        Projected p[3] = {Project(view, t.a, scale * samples, cx, cy),
                          Project(view, t.b, scale * samples, cx, cy),
                          Project(view, t.c, scale * samples, cx, cy)};
        Vec world[3] = {t.a, t.b, t.c};
        // This is twice the triangle's signed area on screen. The sign cancels in the weights
        // below, so both windings work; a triangle seen edge on is skipped before it can divide by
        // zero.
        double area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::fabs(area) < 1e-9) continue;
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                double px = x + 0.5, py = y + 0.5;
                // Each weight is the share of the area opposite its corner; the three add up to 1,
                // and a negative one means the sample lies outside the triangle.
                double b0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
                double b1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
                double b2 = 1 - b0 - b1;
                if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                // Depth and model position are interpolated linearly on screen, without
                // perspective correction. The error is small for a car about 4 m long seen from 14
                // m.
                double z = b0 * p[0].depth + b1 * p[1].depth + b2 * p[2].depth;
                // The car's depths stay within a few metres of 14, so 50 more puts the shadow
                // behind all of it, yet well before the 1e30 of an empty sample.
                if (t.surface == Surface::Shadow) z += 50; // always behind the car itself
                std::size_t k = static_cast<std::size_t>(y) * w + x;
                if (z >= depth[k]) continue;
                depth[k] = z;
                Vec point = world[0] * b0 + world[1] * b1 + world[2] * b2;
                fine.pixels[k] = Colour(t.surface, point, normal, view);
                fine.cover[k] = 1;
            }
    }
    // samples must be a multiple of texels, or the blocks would not cover the fine picture. The
    // designed frames have 4 / 1 = 4, so 16 samples make one texel.
    const int step = samples / texels;
    for (int y = 0; y < kCarHeight * texels; y++)
        for (int x = 0; x < kCarWidth * texels; x++) {
            Rgb sum;
            double covered = 0;
            for (int j = 0; j < step; j++)
                for (int i = 0; i < step; i++) {
                    std::size_t k = static_cast<std::size_t>(y * step + j) * w + x * step + i;
                    // Only covered samples enter the colour, so edges do not darken towards the
                    // empty background. With 6 of 16 samples hit, the texel gets the mean of those
                    // 6 and a cover of 0.375.
                    if (fine.cover[k] > 0) {
                        sum = sum + fine.pixels[k];
                        covered += 1;
                    }
                }
            out.CoverAt(x, top + y) = static_cast<float>(covered / (step * step));
            if (covered > 0) out.At(x, top + y) = sum * (1.0 / covered);
        }
}

// CarScale, PaintCar and ProjectCarPoint must share this camera, or projected points would drift
// away from the drawn car.
constexpr double kElevation = 10 * std::numbers::pi / 180, kDistance = 14;

double CarScale(const Model& model) {
    const double elevation = kElevation, distance = kDistance;
    // One scale for every frame, so the car keeps its size as it turns: the
    // widest view fits the frame's width, the tallest its height above the
    // ground line (at 73% of the frame) and the nearest point below it.
    double halfWidth = 0, above = 0, below = 0;
    for (int f = 0; f < kCarFrames; f++) {
        // Frames turn in steps of 5 degrees with frame 9 straight from behind, so frame 0 is at
        // -45 degrees and frame 18 at 45.
        View v = ViewFor((f - 9) * 5 * std::numbers::pi / 180, elevation, distance);
        for (const Triangle& t : model.triangles)
            for (Vec p : {t.a, t.b, t.c}) {
                // Projecting at scale 1 around (0, 0) gives extents that grow in proportion to the
                // scale, so dividing the room available by them yields the largest scale that
                // fits.
                Projected q = Project(v, p, 1, 0, 0);
                halfWidth = std::max(halfWidth, std::fabs(q.x));
                above = std::max(above, -q.y);
                below = std::max(below, q.y);
            }
    }
    // The margins are 2 texels at each side and 1 at top and bottom. In a frame of 128 × 64 that
    // leaves 62 to each side, 45.72 above the ground line and 16.28 below it; the tightest of the
    // three decides.
    return std::min({(kCarWidth / 2.0 - 2) / halfWidth, (kCarHeight * 0.73 - 1) / above,
                     (kCarHeight * 0.27 - 1) / below});
}

} // namespace

// Repeats the transform of the painted frames, so a point on the model lands where that frame
// shows it. The result is in designed texels from the frame's top left corner, whatever the sample
// count. Model and scale are built on the first call and kept, as finding the scale walks every
// triangle in every frame.
CarPoint ProjectCarPoint(int frame, double x, double y, double z) {
    static const Model model = BuildModel();
    static const double scale = CarScale(model);
    View v = ViewFor((frame - 9) * 5 * std::numbers::pi / 180, kElevation, kDistance);
    Projected p = Project(v, {x, y, z}, scale, kCarWidth / 2.0, kCarHeight * 0.73);
    return {p.x, p.y, p.depth};
}

namespace {

// Every frame, one under the other, at texels a designed texel.
Canvas PaintCar(int samples, int texels) {
    const Model model = BuildModel();
    const double elevation = kElevation, distance = kDistance;
    const double scale = CarScale(model);
    Canvas frames(kCarWidth * texels, kCarHeight * texels * kCarFrames, Rgb{}, 0.0f);
    // Each call writes only the rows of its own frame and merely reads the model and scale, so
    // frames can be drawn in any order or at the same time.
    auto render = [&](int f) {
        RenderFrame(model, ViewFor((f - 9) * 5 * std::numbers::pi / 180, elevation, distance),
                    scale, frames, f * kCarHeight * texels, samples, texels);
    };
    if (texels == 1) {
        for (int f = 0; f < kCarFrames; f++)
            render(f);
        return frames;
    }
    // The finer frames are drawn apart, each into its own rows: a thread
    // for every few.
    ShareOut(kCarFrames, PaintingThreads(), render);
    return frames;
}

} // namespace

// The whole stack is quantised in one go, so all frames share one palette.
IndexedPicture DrawCar() {
    return Quantise(PaintCar(kDesignedSamples, 1), true);
}

// These frames stay in full colour with fractional cover at their edges. kEnhancedScale must
// divide the 8 samples evenly for RenderFrame's reduction.
Canvas PaintEnhancedCar() {
    return PaintCar(kEnhancedSamples, kEnhancedScale);
}

} // namespace trackgen
