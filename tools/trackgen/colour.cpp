// Colour helpers and a palette chooser (median cut, then k-means) that works
// on the distinct colours of a picture, weighted by how often they occur.
#include "colour.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace trackgen {

Rgb Mix(Rgb a, Rgb b, double t) {
    return a + (b - a) * t;
}
// Bits above the low 24 are ignored; 0xFF8000 gives 255, 128, 0.
Rgb Hex(std::uint32_t rgb) {
    return {double((rgb >> 16) & 255), double((rgb >> 8) & 255), double(rgb & 255)};
}
// The weights add up to 1, so a grey keeps its own value.
double Luma(Rgb c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}
// Plain distance with equal channels, unlike the weighted one NearestEntry and the palette chooser
// use.
double Distance(Rgb a, Rgb b) {
    Rgb d = a - b;
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b);
}

Rgb8 ToRgb8(Rgb c) {
    // Rounds first, then clamps, so 254.5 becomes 255, 300 becomes 255 and -3 becomes 0; without
    // the clamp the cast would wrap.
    auto channel = [](double v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Adds 256 x 4 = 1024 bytes after whatever out already holds.
void AppendPalette(const Palette& palette, std::vector<std::uint8_t>& out) {
    for (const Rgb8& c : palette) {
        out.push_back(0);
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
}

int NearestEntry(const Palette& palette, Rgb8 colour, int first, int last) {
    // The largest distance possible is 255 x 255 x 9 = 585225, far below the starting value, so
    // the first entry looked at always replaces it. An empty range returns first.
    int best = first, bestDistance = 1 << 30;
    for (int i = first; i < last; i++) {
        int dr = palette[i].r - colour.r, dg = palette[i].g - colour.g,
            db = palette[i].b - colour.b;
        int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        // Strictly less, so among equally near entries the lowest index wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

namespace {

// For a picture's colours weight is the number of pixels; for centres it is unused and stays 0.
struct Weighted {
    double r, g, b;
    double weight;
};

struct Box {
    std::vector<Weighted> colours;
    // Means something only for a box with colours in it; WidestBox skips boxes with fewer than
    // two.
    double Spread(int axis) const {
        double low = 1e9, high = -1e9;
        for (const Weighted& w : colours) {
            double v = axis == 0 ? w.r : axis == 1 ? w.g : w.b;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        return high - low;
    }
    double Weight() const {
        double total = 0;
        for (const Weighted& w : colours)
            total += w.weight;
        return total;
    }
};

// Channel weights of the distance used for choosing colours (green counts
// most, blue least, as the eye does).
constexpr double kWeightR = 3, kWeightG = 4, kWeightB = 2;

std::vector<Weighted> Distinct(std::span<const Rgb8> pixels) {
    std::unordered_map<std::uint32_t, double> counts;
    for (Rgb8 p : pixels)
        counts[(p.r << 16) | (p.g << 8) | p.b] += 1;
    std::vector<std::pair<std::uint32_t, double>> sorted(counts.begin(), counts.end());
    // The map's order is unspecified; sorting by the packed key makes every later step, and so the
    // palette, repeatable.
    std::sort(sorted.begin(), sorted.end());
    std::vector<Weighted> out;
    out.reserve(sorted.size());
    for (auto [key, count] : sorted)
        out.push_back({double(key >> 16), double((key >> 8) & 255), double(key & 255), count});
    return out;
}

// The box with the largest weighted spread and the axis of it; -1 when no
// box holds two colours.
int WidestBox(const std::vector<Box>& boxes, int& bestAxis) {
    int best = -1;
    double bestScore = 0;
    for (int i = 0; i < static_cast<int>(boxes.size()); i++) {
        if (boxes[i].colours.size() < 2) continue;
        for (int axis = 0; axis < 3; axis++) {
            double k = axis == 0 ? kWeightR : axis == 1 ? kWeightG : kWeightB;
            // This is the root of k x spread x spread x weight, in line with the weighted squared
            // distance. At weight 100 a green spread of 10 scores 10 x 2 x 10 = 200 and beats a
            // blue spread of 12 at about 170.
            double score = boxes[i].Spread(axis) * std::sqrt(k) * std::sqrt(boxes[i].Weight());
            // Ties keep the earlier box and axis. Distinct colours differ on some axis, so any box
            // with two of them scores above 0.
            if (score > bestScore) {
                bestScore = score;
                best = i;
                bestAxis = axis;
            }
        }
    }
    return best;
}

// Splits box at its weighted median along axis; the upper part is added
// to boxes.
void SplitBox(std::vector<Box>& boxes, int box, int axis) {
    std::vector<Weighted>& c = boxes[box].colours;
    std::sort(c.begin(), c.end(), [axis](const Weighted& a, const Weighted& b) {
        double va = axis == 0 ? a.r : axis == 1 ? a.g : a.b;
        double vb = axis == 0 ? b.r : axis == 1 ? b.g : b.b;
        if (va != vb) return va < vb;
        // Breaking ties on the whole colour gives distinct colours one fixed order, which
        // std::sort alone would not promise.
        return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
    });
    double half = boxes[box].Weight() / 2, running = 0;
    std::size_t split = 1;
    // Stops one short of the end so both parts keep a colour. Weights 1, 1, 6 have half 4: running
    // reaches 2, the loop ends and split is 2, leaving the heavy colour alone in the upper part.
    for (std::size_t i = 0; i + 1 < c.size(); i++) {
        running += c[i].weight;
        split = i + 1;
        if (running >= half) break;
    }
    Box other;
    other.colours.assign(c.begin() + split, c.end());
    c.resize(split);
    // The push may move the boxes, so c must not be used after it.
    boxes.push_back(std::move(other));
}

// Median cut: split the box with the largest weighted spread at its
// weighted median until there are count boxes; the weighted mean of each.
std::vector<Weighted> MedianCut(const std::vector<Weighted>& colours, int count) {
    std::vector<Box> boxes(1);
    boxes[0].colours = colours;
    while (static_cast<int>(boxes.size()) < count) {
        int axis = 0;
        const int best = WidestBox(boxes, axis);
        // No box can be split further, so fewer than count come back.
        if (best < 0) break;
        SplitBox(boxes, best, axis);
    }
    std::vector<Weighted> centres;
    for (const Box& box : boxes) {
        Weighted m{0, 0, 0, 0};
        for (const Weighted& w : box.colours) {
            m.r += w.r * w.weight;
            m.g += w.g * w.weight;
            m.b += w.b * w.weight;
            m.weight += w.weight;
        }
        // No box is empty and each colour counts at least one pixel, so the weight is never 0
        // here; this relies on colours not being empty.
        centres.push_back({m.r / m.weight, m.g / m.weight, m.b / m.weight, 0});
    }
    return centres;
}

// K-means refinement of the centres over the distinct colours.
void RefineCentres(const std::vector<Weighted>& colours, std::vector<Weighted>& centres) {
    std::vector<int> owner(colours.size());
    // A fixed number of rounds, with no test for having settled.
    for (int round = 0; round < 6; round++) {
        for (std::size_t i = 0; i < colours.size(); i++) {
            double best = 1e30;
            for (std::size_t k = 0; k < centres.size(); k++) {
                double dr = colours[i].r - centres[k].r, dg = colours[i].g - centres[k].g,
                       db = colours[i].b - centres[k].b;
                double d = dr * dr * kWeightR + dg * dg * kWeightG + db * db * kWeightB;
                if (d < best) {
                    best = d;
                    owner[i] = static_cast<int>(k);
                }
            }
        }
        std::vector<Weighted> sums(centres.size(), {0, 0, 0, 0});
        for (std::size_t i = 0; i < colours.size(); i++) {
            Weighted& s = sums[owner[i]];
            s.r += colours[i].r * colours[i].weight;
            s.g += colours[i].g * colours[i].weight;
            s.b += colours[i].b * colours[i].weight;
            s.weight += colours[i].weight;
        }
        // A centre that owns no colour stays where it was, which also avoids dividing by 0.
        for (std::size_t k = 0; k < centres.size(); k++)
            if (sums[k].weight > 0)
                centres[k] = {sums[k].r / sums[k].weight, sums[k].g / sums[k].weight,
                              sums[k].b / sums[k].weight, 0};
    }
}

} // namespace

std::vector<Rgb8> ChoosePalette(std::span<const Rgb8> pixels, int count) {
    std::vector<Weighted> colours = Distinct(pixels);
    if (colours.empty()) return {};
    // With few enough colours each is returned exactly, in key order and without padding, so the
    // result can be shorter than count.
    if (static_cast<int>(colours.size()) <= count) {
        std::vector<Rgb8> out;
        for (const Weighted& w : colours)
            out.push_back(ToRgb8({w.r, w.g, w.b}));
        return out;
    }
    std::vector<Weighted> centres = MedianCut(colours, count);
    RefineCentres(colours, centres);
    // Rounding waits until the centres are final; two close ones may then round to the same entry.
    std::vector<Rgb8> out;
    for (const Weighted& c : centres)
        out.push_back(ToRgb8({c.r, c.g, c.b}));
    return out;
}

} // namespace trackgen
