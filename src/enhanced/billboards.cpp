// The enhanced renderer's objects: every object a billboard upright in the
// world and square to the viewing axis, projected with the terrain's camera,
// drawn far to near with filtered, alpha-blended pictures (the track's 4 ×
// sprites where it has them, the designed sprites otherwise). Called by
// EnhancedDrawFrame after the sky.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "display/chunky_display.h"
#include "enhanced/assets.h"
#include "enhanced/parts.h"
#include "game/ghost.h"
#include "objects/objects.h"
#include "render/maths.h"
#include "render/view.h"
#include "render/workers.h"
#include "render/zbuffer.h"
#include "track/track.h"

namespace {

constexpr LONG SmallestSize = 256; // narrower or lower billboards are not drawn
// Rows a render worker draws the objects in at a time: each worker visits
// only its rows of each billboard.
constexpr long ObjectRowsPerTask = 16;
// A pixel takes the billboard's depth where its coverage reaches a half.
constexpr float DepthCoverage = 0.5f;

// One level of a picture: premultiplied red, green, blue and coverage, 0..255.
struct PictureLevel {
    int Width = 0, Height = 0;
    std::vector<float> Rgba;
};
using Picture = std::vector<PictureLevel>; // level 0 first, halved to one texel

// Straight-alpha bytes into a premultiplied level, then its halvings.
Picture MakeLevels(PictureLevel base) {
    Picture levels;
    levels.push_back(std::move(base));
    while (levels.back().Width > 1 || levels.back().Height > 1) {
        const PictureLevel& below = levels.back();
        PictureLevel next;
        next.Width = std::max(1, below.Width / 2);
        next.Height = std::max(1, below.Height / 2);
        next.Rgba.assign(size_t(next.Width) * next.Height * 4, 0.0f);
        for (int y = 0; y < next.Height; ++y)
            for (int x = 0; x < next.Width; ++x)
                for (int k = 0; k < 4; ++k) {
                    float sum = 0;
                    int n = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            const int sx = std::min(2 * x + dx, below.Width - 1);
                            const int sy = std::min(2 * y + dy, below.Height - 1);
                            sum += below.Rgba[(size_t(sy) * below.Width + sx) * 4 + k];
                            ++n;
                        }
                    next.Rgba[(size_t(y) * next.Width + x) * 4 + k] = sum / float(n);
                }
        levels.push_back(std::move(next));
    }
    return levels;
}

// A frame of a track's 4 × sprite.
Picture FromSharp(const EnhancedPicture& p, LONG frame) {
    PictureLevel base;
    base.Width = p.Width, base.Height = p.Height;
    base.Rgba.resize(size_t(p.Width) * p.Height * 4);
    const UBYTE* from = p.Rgba.data() + size_t(frame) * p.Height * p.Width * 4;
    for (size_t i = 0; i < size_t(p.Width) * p.Height; ++i) {
        const float a = from[4 * i + 3] / 255.0f;
        for (int k = 0; k < 3; ++k)
            base.Rgba[4 * i + k] = from[4 * i + k] * a;
        base.Rgba[4 * i + 3] = float(from[4 * i + 3]);
    }
    return MakeLevels(std::move(base));
}

// A frame of a designed sprite in an object's working palette; index 0 is
// transparent.
Picture FromDesigned(const ObjectSpec* o) {
    PictureLevel base;
    base.Width = o->SpriteWidth, base.Height = o->SpriteHeight;
    base.Rgba.resize(size_t(base.Width) * base.Height * 4);
    const UBYTE* frame = o->Pixels + (std::ptrdiff_t(o->Frame) * o->SpriteHeight << o->SpriteShift);
    for (int y = 0; y < base.Height; ++y)
        for (int x = 0; x < base.Width; ++x) {
            const UBYTE t = frame[(std::ptrdiff_t(y) << o->SpriteShift) + x];
            float* out = &base.Rgba[(size_t(y) * base.Width + x) * 4];
            if (t == 0) continue;
            for (int k = 0; k < 3; ++k)
                out[k] = PaletteEntry(o->Palette, t)[PaletteRed + k];
            out[3] = 255.0f;
        }
    return MakeLevels(std::move(base));
}

// Pictures by source, frame and the palette's fingerprint (FNV-1a of the
// working palette; 0 for the 4 × pictures). Made on the engine's thread.
using PictureKey = std::tuple<const void*, LONG, std::uint64_t>;
// Kept until the track is freed, or emptied between frames once it holds
// MostPictures (each change of the colour balance makes new ones).
std::map<PictureKey, Picture> Pictures;
constexpr size_t MostPictures = 1024;

std::uint64_t Fingerprint(const UBYTE* bytes, size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

const Picture* PictureOf(const ObjectSpec* o) {
    const EnhancedPicture* sharp = o->Sprite ? EnhancedAssets_Sprite(o->Sprite->Name) : nullptr;
    if (sharp && sharp->Width > 0 && sharp->Height > 0 && o->Frame >= 0 &&
        o->Frame < sharp->Frames &&
        sharp->Rgba.size() >= size_t(sharp->Frames) * sharp->Height * sharp->Width * 4) {
        const PictureKey key{sharp, o->Frame, 0};
        auto at = Pictures.find(key);
        if (at == Pictures.end()) at = Pictures.emplace(key, FromSharp(*sharp, o->Frame)).first;
        return &at->second;
    }
    if (!o->Pixels || !o->Palette || o->SpriteWidth <= 0 || o->SpriteHeight <= 0) return nullptr;
    const PictureKey key{o->Pixels, o->Frame, Fingerprint(o->Palette, 1024)};
    auto at = Pictures.find(key);
    if (at == Pictures.end()) at = Pictures.emplace(key, FromDesigned(o)).first;
    return &at->second;
}

// One billboard as drawn: its place on the viewport, its axes there, its
// depth and picture level.
struct Billboard {
    double CentreX, CentreY;
    double RightX, RightY, UpX, UpY; // unit vectors on the viewport (rows down)
    double HalfWidth, HalfHeight;    // pixels
    double Top, Bottom, Left, Right; // the rows and columns it can reach
    LONG Depth;
    float Fade; // the share of the picture drawn: 1, less near the camera or for the ghost
    bool Ghost; // the time trial's ghost car: blended, leaving the depths behind it
    const PictureLevel* Level;
};

bool SetUp(const ObjectSpec* o, const EnhancedCamera& cam, Billboard* b) {
    if (o->Width < SmallestSize || o->Height < SmallestSize) return false;
    const Picture* picture = PictureOf(o);
    if (!picture) return false;
    const double dx = ShortestWay(double(SubWrap(o->X, ViewSpec.X)));
    const double dy = ShortestWay(double(SubWrap(o->Y, ViewSpec.Y)));
    const double dz = double(SubWrap(o->Z, ViewSpec.Z));
    double column = 0, row = 0, depth = 0;
    if (!EnhancedCamera_Project(cam, dx, dy, dz, &column, &row, &depth)) return false;
    if (depth < EnhancedNearPlane) return false;
    const double perUnit = cam.Scale / depth;
    b->CentreX = column, b->CentreY = row;
    b->HalfWidth = 0.5 * o->Width * perUnit;
    b->HalfHeight = 0.5 * o->Height * perUnit;
    // The world's up on the viewport: the billboard stands upright.
    double ux = -cam.Left[2], uy = -cam.Up[2];
    const double n = std::sqrt(ux * ux + uy * uy);
    if (n > 1e-9)
        ux /= n, uy /= n;
    else
        ux = 0, uy = -1;
    b->UpX = ux, b->UpY = uy, b->RightX = -uy, b->RightY = ux;
    const double ex = std::fabs(b->RightX) * b->HalfWidth + std::fabs(b->UpX) * b->HalfHeight + 1;
    const double ey = std::fabs(b->RightY) * b->HalfWidth + std::fabs(b->UpY) * b->HalfHeight + 1;
    b->Left = column - ex, b->Right = column + ex, b->Top = row - ey, b->Bottom = row + ey;
    if (b->Right < 0 || b->Left > cam.Vw || b->Bottom < 0 || b->Top > cam.Vh) return false;
    b->Depth = LONG(std::min(depth - (o->Length >> 1), 2147483000.0));
    b->Fade = float(std::min(1.0, (depth - EnhancedNearPlane) / (0.5 * EnhancedNearPlane)));
    b->Ghost = Ghost_IsGhost(o);
    if (b->Ghost) b->Fade *= float(GhostOpacity) / 256.0f;
    // The level whose texels are nearest a pixel across.
    const double texelsPerPixel = picture->front().Width / (2.0 * b->HalfWidth);
    const int level =
        std::clamp(int(std::floor(Log2Linear(texelsPerPixel) + 0.5)), 0, int(picture->size()) - 1);
    b->Level = &(*picture)[size_t(level)];
    return true;
}

// The level's premultiplied colour at (u, v) in texels (centres at .5),
// bilinear; outside the picture transparent.
inline void Sample(const PictureLevel& p, double u, double v, float out[4]) {
    const double fu = u - 0.5, fv = v - 0.5;
    const long x0 = FloorOf(fu), y0 = FloorOf(fv);
    const float wu = float(fu - double(x0)), wv = float(fv - double(y0));
    const float w[4] = {(1 - wu) * (1 - wv), wu * (1 - wv), (1 - wu) * wv, wu * wv};
    out[0] = out[1] = out[2] = out[3] = 0;
    for (int n = 0; n < 4; ++n) {
        const long x = x0 + (n & 1), y = y0 + (n >> 1);
        if (x < 0 || y < 0 || x >= p.Width || y >= p.Height) continue;
        const float* t = &p.Rgba[(size_t(y) * p.Width + size_t(x)) * 4];
        for (int k = 0; k < 4; ++k)
            out[k] += w[n] * t[k];
    }
}

// Narrows [*from, *to) to the columns x where a + x × d can lie within
// -1 .. size + 1, with a column to spare on each side.
void Clip(double a, double d, int size, long* from, long* to) {
    const double lo = -1.0, hi = size + 1.0;
    if (d == 0) {
        if (a < lo || a > hi) *to = *from;
        return;
    }
    double x1 = (lo - a) / d, x2 = (hi - a) / d;
    if (d < 0) std::swap(x1, x2);
    if (x1 > -1e9) *from = std::max(*from, FloorOf(x1) - 1);
    if (x2 < 1e9) *to = std::min(*to, FloorOf(x2) + 2);
}

void DrawRows(const Billboard& b, long first, long end, LONG vw) {
    ChunkyDisplay* d = mycb;
    const long top = std::max(first, long(std::floor(b.Top)));
    const long bottom = std::min(end, long(std::ceil(b.Bottom)) + 1);
    const long left = std::max(0L, long(std::floor(b.Left)));
    const long right = std::min(long(vw), long(std::ceil(b.Right)) + 1);
    const PictureLevel& p = *b.Level;
    const double uAcross = p.Width / (2.0 * b.HalfWidth), vAcross = p.Height / (2.0 * b.HalfHeight);
    for (long y = top; y < bottom; ++y) {
        UBYTE* pixel =
            d->Pixels + std::ptrdiff_t(d->ViewTop + y) * d->BytesPerRow + 3 * d->ViewLeft;
        LONG* depth = ZBuffer + std::ptrdiff_t(d->ViewTop + y) * d->Width + d->ViewLeft;
        const double oy = y + 0.5 - b.CentreY;
        // The columns whose u and v can lie on the picture, a pixel to spare.
        long from = left, to = right;
        const double u0 = ((0.5 - b.CentreX) * b.RightX + oy * b.RightY) * uAcross + 0.5 * p.Width;
        const double v0 = 0.5 * p.Height - ((0.5 - b.CentreX) * b.UpX + oy * b.UpY) * vAcross;
        Clip(u0, b.RightX * uAcross, p.Width, &from, &to);
        Clip(v0, -b.UpX * vAcross, p.Height, &from, &to);
        for (long x = from; x < to; ++x) {
            if (b.Depth >= depth[x]) continue;
            const double ox = x + 0.5 - b.CentreX;
            const double u = (ox * b.RightX + oy * b.RightY) * uAcross + 0.5 * p.Width;
            const double v = 0.5 * p.Height - (ox * b.UpX + oy * b.UpY) * vAcross;
            if (u < -1 || v < -1 || u > p.Width + 1 || v > p.Height + 1) continue;
            float c[4];
            Sample(p, u, v, c);
            const float a = c[3] / 255.0f * b.Fade;
            if (a <= 0) continue;
            UBYTE* out = pixel + 3 * x;
            for (int k = 0; k < 3; ++k)
                out[k] = ToByte(out[k] * (1.0f - a) + c[k] * b.Fade);
            if (a >= DepthCoverage && !b.Ghost) depth[x] = b.Depth;
        }
    }
}

} // namespace

void EnhancedDrawObjects() {
    ChunkyDisplay* d = mycb;
    if (!d || !ZBuffer || !ObjectList.lh_Head) return;
    const LONG vw = d->ViewRight - d->ViewLeft, vh = d->ViewBottom - d->ViewTop;
    if (vw <= 0 || vh <= 0) return;
    const EnhancedCamera cam = EnhancedCamera_Make(vw, vh);
    if (Pictures.size() >= MostPictures) Pictures.clear();
    // Past the leading objects of higher priority; the list is sorted.
    Node* n = ObjectList.lh_Head;
    while (n->ln_Succ && n->ln_Pri > ViewSpec.MaxObjectPriority)
        n = n->ln_Succ;
    static std::vector<Billboard> drawn; // grows with the object count, then stays
    drawn.clear();
    for (; n->ln_Succ; n = n->ln_Succ) {
        Billboard b;
        if (SetUp(reinterpret_cast<const ObjectSpec*>(n), cam, &b)) drawn.push_back(b);
    }
    // Far to near: nearer pictures blend over farther ones.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const Billboard& a, const Billboard& b) { return a.Depth > b.Depth; });
    Workers_ForEach(Workers_Parts(vh, ObjectRowsPerTask), [&](int index) {
        const WorkRange rows = Workers_Part(vh, ObjectRowsPerTask, index);
        for (const Billboard& b : drawn)
            if (b.Bottom >= double(rows.First) && b.Top < double(rows.End))
                DrawRows(b, rows.First, rows.End, vw);
    });
}

void EnhancedSprites_Cleanup() {
    Pictures.clear();
}
