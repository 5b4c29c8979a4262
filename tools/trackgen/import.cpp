// Import of heightmaps and colour maps: resampling what GDAL read to the
// 512 × 512 grid, setting the vertical scale, quantising colours into eight
// groups of 32 shades, and choosing the start.
#include "import.h"

#include "noise.h"
#include "objects_text.h"
#include "random.h"
#include "terrain.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <numeric>
#include <unordered_map>

namespace trackgen {

namespace {}

namespace {

// One axis of a tent-filter resample: weights of source samples for each
// target sample.
struct Tap {
    // May be negative, and the weights may run past the last source sample; the code that applies
    // them clamps each position.
    int first;
    std::vector<double> weights;
};

std::vector<Tap> Taps(int source, int target) {
    double scale = static_cast<double>(source) / target;
    // When enlarging, a radius of 1 gives plain linear interpolation. When shrinking, the tent
    // widens with the scale so that no source sample is skipped.
    double radius = std::max(1.0, scale);
    std::vector<Tap> taps(target);
    for (int i = 0; i < target; i++) {
        // The halves line up sample centres. From 1024 to 512 the scale is 2 and target 0 is
        // centred on 0.5, so samples -1 to 2 get 0.125, 0.375, 0.375 and 0.125 once normalised.
        double centre = (i + 0.5) * scale - 0.5;
        // Rounding inwards leaves out samples exactly one radius away, whose weight would be 0.
        int first = static_cast<int>(std::floor(centre - radius)) + 1,
            last = static_cast<int>(std::ceil(centre + radius)) - 1;
        Tap& tap = taps[i];
        tap.first = first;
        double total = 0;
        for (int s = first; s <= last; s++) {
            double w = std::max(0.0, 1 - std::fabs(s - centre) / radius);
            tap.weights.push_back(w);
            total += w;
        }
        // The weights are made to add up to 1, so an even area keeps its value.
        for (double& w : tap.weights)
            w /= total;
    }
    return taps;
}

} // namespace

// Works in two passes, along the rows and then down the columns, which costs far less than a
// square filter for each target sample. The result is row by row, size × size.
std::vector<double> Resample(const Raster& image, int channel, int size) {
    std::vector<Tap> across = Taps(image.width, size), down = Taps(image.height, size);
    std::vector<double> rows(static_cast<std::size_t>(image.height) * size);
    const std::size_t stride = image.channels;
    for (int y = 0; y < image.height; y++) {
        const float* line =
            image.samples.data() + static_cast<std::size_t>(y) * image.width * stride;
        for (int x = 0; x < size; x++) {
            double sum = 0;
            for (std::size_t k = 0; k < across[x].weights.size(); k++) {
                // Positions outside the image repeat its edge sample.
                int sx = std::clamp(across[x].first + static_cast<int>(k), 0, image.width - 1);
                sum += across[x].weights[k] * line[sx * stride + channel];
            }
            rows[static_cast<std::size_t>(y) * size + x] = sum;
        }
    }
    std::vector<double> out(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            double sum = 0;
            for (std::size_t k = 0; k < down[y].weights.size(); k++) {
                int sy = std::clamp(down[y].first + static_cast<int>(k), 0, image.height - 1);
                sum += down[y].weights[k] * rows[static_cast<std::size_t>(sy) * size + x];
            }
            out[static_cast<std::size_t>(y) * size + x] = sum;
        }
    return out;
}

std::vector<double> ResampleSeamless(const Raster& image, int channel, int size, int overlap) {
    // The overlap is made even so that it splits equally on both sides of the seam. At size 512 an
    // overlap of 33 becomes w 32, half 16 and wide 544. The limit of size / 2 keeps at least half
    // of each line out of the cross-fade.
    const int w = std::clamp(overlap, 0, size / 2) & ~1, half = w / 2, wide = size + w;
    if (w == 0) return Resample(image, channel, size);
    // The whole image is squeezed into the wider grid, so no part of it is cropped; the surplus w
    // samples are used up by the cross-fade.
    std::vector<double> g = Resample(image, channel, wide);
    // One line of wide samples (read through at) becomes size samples: the
    // middle unchanged, and the w samples around the seam a cross-fade of
    // the line running on past its end (g[size + j]) into its start (g[j]).
    auto fold = [&](auto at, auto put) {
        // With w 32 and size 512, outputs 16 to 495 are samples 32 to 511 of the wide line.
        for (int i = half; i < size - half; i++)
            put(i, at(i + half));
        for (int j = 0; j < w; j++) {
            // The half step makes the fade symmetric: the weights for j and w - 1 - j add up to 1.
            double keep = SmoothStep(0, w, j + 0.5);
            // With the same numbers the outputs run from 496 to 511 and on from 0 to 15. The first
            // is almost sample 512, which follows 511, and the last almost sample 31, which
            // precedes 32, so neither end shows a step.
            put((size - half + j) % size, Lerp(at(size + j), at(j), keep));
        }
    };
    // Rows are folded first and still number wide; folding the columns then brings the height down
    // to size.
    std::vector<double> across(static_cast<std::size_t>(wide) * size);
    for (int y = 0; y < wide; y++)
        fold([&](int x) { return g[static_cast<std::size_t>(y) * wide + x]; },
             [&](int x, double v) { across[static_cast<std::size_t>(y) * size + x] = v; });
    std::vector<double> out(static_cast<std::size_t>(size) * size);
    for (int x = 0; x < size; x++)
        fold([&](int y) { return across[static_cast<std::size_t>(y) * size + x]; },
             [&](int y, double v) { out[static_cast<std::size_t>(y) * size + x] = v; });
    return out;
}

Raster ToGrey(const Raster& image) {
    // Copying first carries over the size and the other fields. The samples must be interleaved in
    // threes, and as the weights add up to 1, a grey pixel keeps its value.
    Raster grey = image;
    grey.channels = 1;
    grey.samples.resize(image.samples.size() / 3);
    for (std::size_t i = 0; i < grey.samples.size(); i++)
        grey.samples[i] = 0.299f * image.samples[i * 3] + 0.587f * image.samples[i * 3 + 1] +
                          0.114f * image.samples[i * 3 + 2];
    return grey;
}

namespace {

struct Distinct {
    Rgb colour;
    double weight;
    // Palette index of the nearest entry, set anew in each refining round.
    int entry = 0;
};

double Weighted(Rgb a, Rgb b) {
    Rgb d = a - b;
    // A squared distance, weighted most for green and least for blue. It serves only to compare
    // candidates, so no root is taken.
    return d.r * d.r * 3 + d.g * d.g * 4 + d.b * d.b * 2;
}

using Feature3 = std::array<double, 3>;

// Features for grouping: chroma counts most, lightness a little, so a group
// gathers one hue family from dark to light.
Feature3 Feature(Rgb c) {
    return {(c.r - c.g) * 0.9, ((c.r + c.g) / 2 - c.b) * 0.9, Luma(c) * 0.3};
}

double Distance2(const Feature3& a, const Feature3& b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
}

constexpr int kGroups = 8, kShades = 32;
using Shades = std::array<std::array<Rgb, kShades>, kGroups>;

std::uint32_t KeyOf(Rgb8 p) {
    return static_cast<std::uint32_t>((p.r << 16) | (p.g << 8) | p.b);
}

// Every colour the pixels hold once, weighted by its count, in key order.
std::vector<Distinct> DistinctColours(const std::vector<Rgb8>& pixels) {
    std::unordered_map<std::uint32_t, double> counts;
    for (Rgb8 p : pixels)
        counts[KeyOf(p)] += 1;
    std::vector<std::pair<std::uint32_t, double>> sorted(counts.begin(), counts.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<Distinct> colours;
    for (auto [key, n] : sorted)
        colours.push_back({{double(key >> 16), double((key >> 8) & 255), double(key & 255)}, n});
    return colours;
}

// The k-means++ seeds: the heaviest colour, then each next one drawn with a
// chance of its weight times its squared distance to the nearest seed.
std::vector<Feature3> SeedCentres(const std::vector<Distinct>& colours,
                                  const std::vector<Feature3>& features) {
    Random random(0x51A7);
    std::vector<Feature3> centres;
    std::size_t heaviest = 0;
    for (std::size_t i = 0; i < colours.size(); i++)
        if (colours[i].weight > colours[heaviest].weight) heaviest = i;
    centres.push_back(features[heaviest]);
    while (static_cast<int>(centres.size()) < kGroups) {
        std::vector<double> d(colours.size());
        double total = 0;
        for (std::size_t i = 0; i < colours.size(); i++) {
            double best = 1e30;
            for (const auto& c : centres)
                best = std::min(best, Distance2(features[i], c));
            d[i] = best * colours[i].weight;
            total += d[i];
        }
        if (total <= 0) {
            centres.push_back(centres.back());
            continue;
        }
        double pick = random.Unit() * total;
        std::size_t chosen = 0;
        for (; chosen + 1 < colours.size() && pick > d[chosen]; chosen++)
            pick -= d[chosen];
        centres.push_back(features[chosen]);
    }
    return centres;
}

// 1. Eight hue families by k-means on the features (seeded k-means++): the
// group of every colour.
std::vector<int> GroupColours(const std::vector<Distinct>& colours) {
    std::vector<Feature3> features;
    for (const Distinct& d : colours)
        features.push_back(Feature(d.colour));
    std::vector<Feature3> centres = SeedCentres(colours, features);
    std::vector<int> group(colours.size());
    for (int round = 0; round < 12; round++) {
        std::vector<std::array<double, 4>> sums(kGroups, {0, 0, 0, 0});
        for (std::size_t i = 0; i < colours.size(); i++) {
            double best = 1e30;
            for (int k = 0; k < kGroups; k++) {
                double d = Distance2(features[i], centres[k]);
                if (d < best) {
                    best = d;
                    group[i] = k;
                }
            }
            for (int a = 0; a < 3; a++)
                sums[group[i]][a] += features[i][a] * colours[i].weight;
            sums[group[i]][3] += colours[i].weight;
        }
        for (int k = 0; k < kGroups; k++)
            if (sums[k][3] > 0)
                for (int a = 0; a < 3; a++)
                    centres[k][a] = sums[k][a] / sums[k][3];
    }
    return group;
}

// 2. Per group, 32 shades at the weighted quantiles of lightness.
Shades ShadesOf(const std::vector<Distinct>& colours, const std::vector<int>& group) {
    Shades shades{};
    for (int k = 0; k < kGroups; k++) {
        std::vector<std::size_t> members;
        double total = 0;
        for (std::size_t i = 0; i < colours.size(); i++)
            if (group[i] == k) {
                members.push_back(i);
                total += colours[i].weight;
            }
        std::sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
            return Luma(colours[a].colour) < Luma(colours[b].colour);
        });
        std::array<Rgb, kShades> sum{};
        std::array<double, kShades> weight{};
        double running = 0;
        for (std::size_t i : members) {
            int level =
                std::min(31, static_cast<int>((running + colours[i].weight / 2) / total * 32));
            sum[level] = sum[level] + colours[i].colour * colours[i].weight;
            weight[level] += colours[i].weight;
            running += colours[i].weight;
        }
        // Empty levels take their neighbours' colours so the ramp stays
        // smooth.
        Rgb last = members.empty() ? Rgb{} : colours[members.front()].colour;
        for (int l = 0; l < kShades; l++) {
            if (weight[l] > 0) last = sum[l] * (1 / weight[l]);
            shades[k][l] = last;
        }
    }
    return shades;
}

// The palette from the shades, each group sorted by the lightness of the
// stored (rounded) colours.
void StorePalette(Shades& shades, Palette& palette) {
    for (int k = 0; k < kGroups; k++) {
        for (Rgb& c : shades[k])
            c = FromRgb8(ToRgb8(c));
        std::sort(shades[k].begin(), shades[k].end(),
                  [](Rgb a, Rgb b) { return Luma(a) < Luma(b); });
        for (int l = 0; l < kShades; l++)
            palette[(k << 5) | l] = ToRgb8(shades[k][l]);
    }
}

// 3. Refine: nearest entry for every colour, entries move to the mean of
// their colours; groups are re-sorted dark to light each round. Leaves
// every colour's entry.
void RefinePalette(std::vector<Distinct>& colours, Shades& shades, Palette& palette) {
    StorePalette(shades, palette);
    for (int round = 0; round < 5; round++) {
        std::array<Rgb, 256> sum{};
        std::array<double, 256> weight{};
        for (Distinct& d : colours) {
            double best = 1e30;
            for (int e = 0; e < 256; e++) {
                double dist = Weighted(d.colour, FromRgb8(palette[e]));
                if (dist < best) {
                    best = dist;
                    d.entry = e;
                }
            }
            sum[d.entry] = sum[d.entry] + d.colour * d.weight;
            weight[d.entry] += d.weight;
        }
        if (round == 4) break;
        for (int e = 0; e < 256; e++)
            if (weight[e] > 0) shades[e >> 5][e & 31] = sum[e] * (1 / weight[e]);
        StorePalette(shades, palette);
    }
}

// Every pixel's entry, and the mean and 95th percentile of the colour error.
void IndexPixels(const std::vector<Rgb8>& pixels, const std::vector<Distinct>& colours,
                 QuantisedColours& out) {
    std::unordered_map<std::uint32_t, int> entryOf;
    for (const Distinct& d : colours)
        entryOf[(static_cast<std::uint32_t>(d.colour.r) << 16) |
                (static_cast<std::uint32_t>(d.colour.g) << 8) |
                static_cast<std::uint32_t>(d.colour.b)] = d.entry;
    out.indices = Grid<std::uint8_t>();
    std::vector<double> errors(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); i++) {
        Rgb8 p = pixels[i];
        int e = entryOf[KeyOf(p)];
        out.indices.Data()[i] = static_cast<std::uint8_t>(e);
        errors[i] = Distance(FromRgb8(p), FromRgb8(out.palette[e]));
    }
    out.meanError = std::accumulate(errors.begin(), errors.end(), 0.0) /
                    std::max<std::size_t>(1, errors.size());
    if (!errors.empty()) {
        std::size_t k = errors.size() * 95 / 100;
        std::nth_element(errors.begin(), errors.begin() + k, errors.end());
        out.p95Error = errors[k];
    }
}

} // namespace

QuantisedColours QuantiseToGroups(const std::vector<Rgb8>& pixels) {
    QuantisedColours out;
    std::vector<Distinct> colours = DistinctColours(pixels);
    Shades shades = ShadesOf(colours, GroupColours(colours));
    RefinePalette(colours, shades, out.palette);
    IndexPixels(pixels, colours, out);
    return out;
}

namespace {

// Material roles of each style for colours derived from heights: low
// ground, woods, steep rock, high tops.
struct Roles {
    int low, wood, steep, high;
    double highFrom; // share of the height range above which the high material lies
};
// Indexed by the style number, so the rows must stay in the order of Styles() and a new style
// needs a row here.
constexpr Roles kRoles[] = {
    {2, 3, 4, 7, 0.8}, {0, 6, 1, 4, 0.6}, {6, 4, 2, 1, 0.5}, {2, 3, 4, 6, 0.85}};

void DeriveColours(TrackBuild& track, const FloatGrid& height, const Style& style,
                   const Roles& roles, std::uint64_t seed, std::optional<int> water,
                   const FloatGrid& depth) {
    FloatGrid slope = Slope(height);
    FloatGrid light = BakeLight(height, style.sunAzimuth * std::numbers::pi / 180,
                                style.sunElevation * std::numbers::pi / 180);
    auto [low, high] = std::minmax_element(height.Cells().begin(), height.Cells().end());
    double range = std::max(1.0f, *high - *low);
    std::uint32_t s = static_cast<std::uint32_t>(seed) * 7919u + 17;
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            double hn = (height.At(x, y) - *low) / range, sl = slope.At(x, y);
            double wood = Fbm(x, y, kGridSize, 8, 4, 0.5, s);
            int g = roles.low;
            if (sl > 0.7)
                g = roles.steep;
            else if (hn > roles.highFrom + 0.06 * wood && sl < 0.55)
                g = roles.high;
            else if (wood > 0.1 && hn < 0.7)
                g = roles.wood;
            double texture = 1.5 * Fbm(x, y, kGridSize, 64, 2, 0.6, s + 1);
            double shade = light.At(x, y) * (kLitLevel / 0.88) + texture;
            if (water && style.waterMaterial >= 0 && track.heights.At(x, y) <= *water &&
                depth.At(x, y) > 0) {
                g = style.waterMaterial;
                shade = std::max(7.0, 27 - style.waterFalloff * depth.At(x, y) + 0.6 * texture);
            }
            int level = static_cast<int>(std::clamp(std::lround(shade), 0L, 31L));
            track.colours.At(x, y) = ColourIndex(g, level);
        }
}

// A progress line on stderr, shown once the import has run for longer than
// its threshold and rewritten in place; ended with a newline when done.
class ImportProgress {
  public:
    ImportProgress(std::optional<double> after, const std::string& name)
        : after_(after), name_(name), start_(std::chrono::steady_clock::now()) {}
    ~ImportProgress() {
        if (shown_) std::fputc('\n', stderr);
    }
    void Report(const char* stage, double share) {
        // Without a threshold the import stays silent.
        if (!after_) return;
        auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - start_).count() < *after_) return;
        // Stages are compared as pointers, which works because a repeated report passes the same
        // literal. A new stage is drawn at once, the same one at most ten times a second. The
        // pointer is kept, so the text must outlive the call.
        if (shown_ && stage == stage_ && now - last_ < std::chrono::milliseconds(100)) return;
        // Stages without a share of their own (share < 0) show none.
        char percent[8] = "";
        if (share >= 0)
            std::snprintf(percent, sizeof percent, " %3d%%",
                          static_cast<int>(std::clamp(share, 0.0, 1.0) * 100));
        // The carriage return goes back to the start of the line, and the padded fields overwrite
        // what a longer stage name or percentage left there.
        std::fprintf(stderr, "\rhamscape-trackgen: importing %s: %-20s%-5s", name_.c_str(), stage,
                     percent);
        std::fflush(stderr);
        shown_ = true;
        stage_ = stage;
        last_ = now;
    }

  private:
    std::optional<double> after_;
    std::string name_;
    std::chrono::steady_clock::time_point start_, last_;
    const char* stage_ = nullptr;
    bool shown_ = false;
};

// Drivable: slope (rise over run) below this, and dry.
constexpr double kDrivableSlope = 0.3;
// The longest run measured, and the spacing of the places tried, samples.
constexpr int kLongestRun = 160, kStartSpacing = 8;

// The drivable samples that can be reached from the centre without leaving
// drivable ground (the map repeats, so paths may cross its edges), from the
// drivable sample nearest the centre.
Grid<std::uint8_t> ReachableFromCentre(const Grid<std::uint8_t>& drivable) {
    const int n = kGridSize;
    Grid<std::uint8_t> reached;
    int seed = -1;
    double nearest = 1e30;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            double d = std::hypot(x - n / 2.0, y - n / 2.0);
            if (drivable.At(x, y) && d < nearest) {
                nearest = d;
                seed = y * n + x;
            }
        }
    // With no drivable sample the grid comes back all zero.
    if (seed < 0) return reached;
    std::vector<int> queue{seed};
    reached.Data()[seed] = 1;
    // The queue grows while it is walked, so it is read by index and not by iterator. Samples are
    // marked when they are added, so each enters once.
    for (std::size_t q = 0; q < queue.size(); q++) {
        int x = queue[q] % n, y = queue[q] / n;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            // Adding n first keeps the remainder from going negative at x or y 0.
            int nx = (x + s[0] + n) % n, ny = (y + s[1] + n) % n;
            if (drivable.At(nx, ny) && !reached.At(nx, ny)) {
                reached.At(nx, ny) = 1;
                queue.push_back(ny * n + nx);
            }
        }
    }
    return reached;
}

} // namespace

StartChoice ChooseStart(const FloatGrid& height, const FloatGrid& depth) {
    FloatGrid slope = Blur(Slope(height), 2, 2);
    Grid<std::uint8_t> drivable;
    for (int i = 0; i < kGridSize * kGridSize; i++)
        drivable.Data()[i] = slope.Data()[i] < kDrivableSlope && depth.Data()[i] <= 0;
    Grid<std::uint8_t> reached = ReachableFromCentre(drivable);
    // Every place tried, every 16th of a turn: the run ahead over reached
    // ground; the longest wins, the flattest among equals.
    StartChoice best;
    double bestScore = -1e30;
    for (int y = 0; y < kGridSize; y += kStartSpacing)
        for (int x = 0; x < kGridSize; x += kStartSpacing) {
            if (!reached.At(x, y)) continue;
            for (int k = 0; k < 16; k++) {
                double a = 2 * std::numbers::pi * k / 16, dx = std::cos(a), dy = std::sin(a),
                       steep = 0;
                int run = 0;
                while (run < kLongestRun) {
                    int px = static_cast<int>(std::lround(x + dx * (run + 1))),
                        py = static_cast<int>(std::lround(y + dy * (run + 1)));
                    if (!reached.At(px, py)) break;
                    steep += slope.At(px, py);
                    run++;
                }
                double score = run - 100 * steep / std::max(run, 1);
                if (score > bestScore) {
                    bestScore = score;
                    best = {double(x), double(y), a};
                }
            }
        }
    return best;
}

namespace {

// The sky's far ground for an imported colour map: the haze is the map's
// mean colour, the far band its darker half and the tops its lightest tenth,
// so the horizon matches the land.
SkyLook SkyOfMap(SkyLook look, const std::vector<Rgb8>& pixels) {
    std::vector<Rgb> colours;
    colours.reserve(pixels.size());
    for (Rgb8 p : pixels)
        colours.push_back(FromRgb8(p));
    // Once sorted, a range of positions is a band of lightness, which is how the means below pick
    // the dark half and the light tenth.
    std::sort(colours.begin(), colours.end(), [](Rgb a, Rgb b) { return Luma(a) < Luma(b); });
    auto mean = [&](std::size_t from, std::size_t to) {
        Rgb sum{};
        for (std::size_t i = from; i < to; i++)
            sum = sum + colours[i];
        return ToRgb8(sum * (1.0 / std::max<std::size_t>(1, to - from)));
    };
    auto hex = [](Rgb8 c) { return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b; };
    const std::size_t n = colours.size();
    look.haze = hex(mean(0, n));
    look.far = hex(mean(0, n / 2));
    look.farTop = hex(mean(n - n / 10, n));
    return look;
}

// Heights in steps from the resampled values: low maps to 0 and high to 255.
struct VerticalScale {
    double low = 0, high = 1;
};

VerticalScale ScaleOf(const ImportOptions& options, const std::vector<double>& values,
                      bool picture) {
    auto [mn, mx] = std::minmax_element(values.begin(), values.end());
    // The explicit choices come first. With a lowest value of 300 and 2 metres per step, the next
    // line makes height 255 stand for 810.
    if (options.heightRange) return {options.heightRange->first, options.heightRange->second};
    if (options.metresPerStep) return {*mn, *mn + 255 * *options.metresPerStep};
    // The tiny minimum span keeps a completely flat map from dividing by zero; it becomes height 0
    // throughout.
    if (options.stretch || !picture) return {*mn, std::max(*mx, *mn + 1e-9)};
    return {0, 1};
}

std::string Count(std::int64_t n) {
    return std::to_string(n);
}

void Warn(std::vector<std::string>* warnings, const std::string& text) {
    if (warnings) warnings->push_back(text);
}

// 1a. The heights read, a colour picture taken by its luminance; warns of
// filled gaps, colour and a window that is not square.
std::optional<Raster> ReadHeights(const ImportOptions& options, ImportProgress& progress,
                                  std::string& error, std::vector<std::string>* warnings) {
    std::optional<Raster> image =
        ReadRaster(options.heightFile, options.window, error,
                   [&](double share) { progress.Report("reading heights", share); });
    if (!image) return std::nullopt;
    if (image->filledSamples)
        Warn(warnings, options.heightFile + ": " + Count(image->filledSamples) +
                           " samples without data were filled from their neighbours");
    if (image->channels == 3) {
        bool grey = true;
        for (std::size_t i = 0; grey && i < image->samples.size(); i += 3)
            grey = image->samples[i] == image->samples[i + 1] &&
                   image->samples[i] == image->samples[i + 2];
        if (!grey)
            Warn(warnings,
                 options.heightFile + " is a colour picture; its luminance is taken as the height");
        image = ToGrey(*image);
    }
    if (options.window && image->width != image->height)
        Warn(warnings, "the window is " + Count(image->width) + " x " + Count(image->height) +
                           " samples: it is stretched to the square map of 512 x 512");
    return image;
}

// 1b. The colours over the same region as the heights; colours stored as
// plain numbers have their own range made 0..1. False when they cannot be
// read.
bool ReadColours(const ImportOptions& options, const Raster& heightImage, ImportProgress& progress,
                 std::string& error, std::optional<Raster>& colourImage) {
    if (!options.colourFile) return true;
    colourImage = ReadRaster(
        *options.colourFile, options.window, error,
        [&](double share) { progress.Report("reading colours", share); }, &heightImage);
    if (!colourImage) return false;
    if (!colourImage->picture) {
        auto [mn, mx] =
            std::minmax_element(colourImage->samples.begin(), colourImage->samples.end());
        const float low = *mn, range = std::max(*mx - *mn, 1e-9f);
        for (float& v : colourImage->samples)
            v = (v - low) / range;
    }
    return true;
}

// 2. The heights resampled to the grid (seamless when asked) and scaled to
// steps 0..255; warns of the clipped ones, refuses when all are.
std::optional<FloatGrid> HeightsInSteps(const ImportOptions& options, const Raster& heightImage,
                                        int overlap, std::string& error,
                                        std::vector<std::string>* warnings) {
    std::vector<double> heights = ResampleSeamless(heightImage, 0, kGridSize, overlap);
    // A range or a step in metres is in the file's own values, 8 bits or 16.
    if (heightImage.picture && (options.heightRange || options.metresPerStep))
        for (double& h : heights)
            h *= heightImage.top;
    const VerticalScale scale = ScaleOf(options, heights, heightImage.picture);
    FloatGrid height;
    std::int64_t clipped = 0;
    for (std::size_t i = 0; i < heights.size(); i++) {
        double h = (heights[i] - scale.low) / (scale.high - scale.low) * 255.0;
        clipped += h < -0.5 || h > 255.5;
        height.Data()[i] = static_cast<float>(std::clamp(h, 0.0, 255.0));
    }
    if (clipped == std::int64_t(heights.size())) {
        error = "every one of the 512 x 512 heights lies outside the height range, so the map "
                "would be flat; choose a range that holds the data";
        return std::nullopt;
    }
    if (clipped)
        Warn(warnings, Count(clipped) + " of the 512 x 512 heights lie outside the height range "
                                        "and were clipped to 0..255");
    return height;
}

// Water: everything below the level becomes a flat surface at it; returns
// the depth below it.
FloatGrid Flood(FloatGrid& height, std::optional<int> water) {
    FloatGrid depth;
    if (water) {
        for (int i = 0; i < kGridSize * kGridSize; i++)
            if (height.Data()[i] < *water) {
                depth.Data()[i] = static_cast<float>(*water - height.Data()[i]);
                height.Data()[i] = static_cast<float>(*water);
            }
    }
    return depth;
}

// 3a. The colour map resampled and quantised into the track's palette and
// colours; the sky's far ground taken from it.
void ColoursOfMap(const Raster& colourImage, int overlap, TrackBuild& track, Style& look) {
    std::vector<Rgb8> pixels(static_cast<std::size_t>(kGridSize) * kGridSize);
    std::vector<double> channel[3];
    for (int c = 0; c < 3; c++)
        channel[c] =
            ResampleSeamless(colourImage, colourImage.channels == 3 ? c : 0, kGridSize, overlap);
    for (std::size_t i = 0; i < pixels.size(); i++)
        pixels[i] = ToRgb8({channel[0][i] * 255, channel[1][i] * 255, channel[2][i] * 255});
    QuantisedColours q = QuantiseToGroups(pixels);
    track.palette = q.palette;
    track.colours = q.indices;
    track.colourError = q.meanError;
    track.colourErrorP95 = q.p95Error;
    look.sky = SkyOfMap(look.sky, pixels);
}

} // namespace

std::optional<TrackBuild> ImportTrack(const ImportOptions& options, std::string& error,
                                      std::vector<std::string>* warnings) {
    ImportProgress progress(options.progressAfter, options.name);
    // 1. Read the heights (and the colours over the same region).
    std::optional<Raster> heightImage = ReadHeights(options, progress, error, warnings);
    if (!heightImage) return std::nullopt;
    std::optional<Raster> colourImage;
    if (!ReadColours(options, *heightImage, progress, error, colourImage)) return std::nullopt;
    const Style& style = Styles()[options.style];
    TrackBuild track;
    track.name = options.name;
    track.style = options.style;
    // 2. Resample to the grid, seamless when asked, and scale to steps.
    progress.Report("resampling", -1);
    const int overlap = std::min(options.seamless, kGridSize / 2);
    std::optional<FloatGrid> height =
        HeightsInSteps(options, *heightImage, overlap, error, warnings);
    if (!height) return std::nullopt;
    FloatGrid depth = Flood(*height, options.water);
    for (int i = 0; i < kGridSize * kGridSize; i++)
        track.heights.Data()[i] =
            static_cast<std::uint8_t>(std::lround(std::clamp(height->Data()[i], 0.0f, 255.0f)));
    // 3. Colours: the map's own, quantised, or derived from the heights.
    progress.Report("colouring", -1);
    Style look = style;
    if (colourImage) {
        ColoursOfMap(*colourImage, overlap, track, look);
    } else {
        track.palette = TerrainPalette(style);
        DeriveColours(track, *height, style, kRoles[options.style], options.seed, options.water,
                      depth);
    }
    // 4. The start, then the sky and the object text.
    progress.Report("choosing the start", -1);
    StartChoice start = options.start ? StartChoice{(*options.start)[0], (*options.start)[1],
                                                    (*options.start)[2] * std::numbers::pi / 180}
                                      : ChooseStart(*height, depth);
    progress.Report("painting the sky", -1);
    FinishTrack(track, look, options.seed, start.x, start.y, start.heading);
    return track;
}

} // namespace trackgen
