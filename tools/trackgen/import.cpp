// Import of heightmaps and colour maps: reading PNGs, resampling to the
// 512 × 512 grid, and quantising colours into eight groups of 32 shades.
#include "import.h"

#include "noise.h"
#include "objects_text.h"
#include "random.h"
#include "terrain.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <unordered_map>

namespace trackgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

std::optional<PngImage> ReadPng(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    unsigned char signature[8] = {};
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fclose(file);
        error = path + " is not a PNG picture";
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngImage image;
    std::vector<png_byte> data;
    std::vector<png_bytep> rows;
    volatile bool ok = false; // survives the longjmp of a libpng error
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
        int colourType = png_get_color_type(png, info);
        int depth = png_get_bit_depth(png, info);
        if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        image.width = static_cast<int>(png_get_image_width(png, info));
        image.height = static_cast<int>(png_get_image_height(png, info));
        image.channels =
            (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) ? 1 : 3;
        int bytesPerSample = png_get_bit_depth(png, info) == 16 ? 2 : 1;
        std::size_t rowBytes = png_get_rowbytes(png, info);
        data.resize(rowBytes * image.height);
        rows.resize(image.height);
        for (int y = 0; y < image.height; y++)
            rows[y] = data.data() + rowBytes * y;
        png_read_image(png, rows.data());
        int stored =
            static_cast<int>(rowBytes / (static_cast<std::size_t>(image.width) * bytesPerSample));
        image.samples.resize(static_cast<std::size_t>(image.width) * image.height * image.channels);
        for (int y = 0; y < image.height; y++)
            for (int x = 0; x < image.width; x++)
                for (int c = 0; c < image.channels; c++) {
                    const png_byte* p =
                        rows[y] + (static_cast<std::size_t>(x) * stored + c) * bytesPerSample;
                    double v = bytesPerSample == 2 ? ((p[0] << 8) | p[1]) / 65535.0 : p[0] / 255.0;
                    image.samples[(static_cast<std::size_t>(y) * image.width + x) * image.channels +
                                  c] = v;
                }
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    if (!ok) {
        error = path + " is damaged or not a picture libpng can read";
        return std::nullopt;
    }
    if (image.width < 2 || image.height < 2) {
        error = path + " is too small (" + std::to_string(image.width) + " x " +
                std::to_string(image.height) + ")";
        return std::nullopt;
    }
    return image;
}

namespace {

// One axis of a tent-filter resample: weights of source samples for each
// target sample.
struct Tap {
    int first;
    std::vector<double> weights;
};

std::vector<Tap> Taps(int source, int target) {
    double scale = static_cast<double>(source) / target;
    double radius = std::max(1.0, scale);
    std::vector<Tap> taps(target);
    for (int i = 0; i < target; i++) {
        double centre = (i + 0.5) * scale - 0.5;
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
        for (double& w : tap.weights)
            w /= total;
    }
    return taps;
}

} // namespace

std::vector<double> Resample(const PngImage& image, int channel, int size) {
    std::vector<Tap> across = Taps(image.width, size), down = Taps(image.height, size);
    std::vector<double> rows(static_cast<std::size_t>(image.height) * size);
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < size; x++) {
            double sum = 0;
            for (std::size_t k = 0; k < across[x].weights.size(); k++) {
                int sx = std::clamp(across[x].first + static_cast<int>(k), 0, image.width - 1);
                sum +=
                    across[x].weights[k] *
                    image
                        .samples[(static_cast<std::size_t>(y) * image.width + sx) * image.channels +
                                 channel];
            }
            rows[static_cast<std::size_t>(y) * size + x] = sum;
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

namespace {

struct Distinct {
    Rgb colour;
    double weight;
    int entry = 0;
};

double Weighted(Rgb a, Rgb b) {
    Rgb d = a - b;
    return d.r * d.r * 3 + d.g * d.g * 4 + d.b * d.b * 2;
}

// Features for grouping: chroma counts most, lightness a little, so a group
// gathers one hue family from dark to light.
std::array<double, 3> Feature(Rgb c) {
    return {(c.r - c.g) * 0.9, ((c.r + c.g) / 2 - c.b) * 0.9, Luma(c) * 0.3};
}

} // namespace

QuantisedColours QuantiseToGroups(const std::vector<Rgb8>& pixels) {
    QuantisedColours out;
    std::unordered_map<std::uint32_t, double> counts;
    for (Rgb8 p : pixels)
        counts[(p.r << 16) | (p.g << 8) | p.b] += 1;
    std::vector<std::pair<std::uint32_t, double>> sorted(counts.begin(), counts.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<Distinct> colours;
    for (auto [key, n] : sorted)
        colours.push_back({{double(key >> 16), double((key >> 8) & 255), double(key & 255)}, n});
    // 1. Eight hue families by k-means on the features (seeded k-means++).
    const int groups = 8;
    std::vector<std::array<double, 3>> features;
    for (const Distinct& d : colours)
        features.push_back(Feature(d.colour));
    auto distance2 = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
               (a[2] - b[2]) * (a[2] - b[2]);
    };
    Random random(0x51A7);
    std::vector<std::array<double, 3>> centres;
    {
        std::size_t heaviest = 0;
        for (std::size_t i = 0; i < colours.size(); i++)
            if (colours[i].weight > colours[heaviest].weight) heaviest = i;
        centres.push_back(features[heaviest]);
        while (static_cast<int>(centres.size()) < groups) {
            std::vector<double> d(colours.size());
            double total = 0;
            for (std::size_t i = 0; i < colours.size(); i++) {
                double best = 1e30;
                for (const auto& c : centres)
                    best = std::min(best, distance2(features[i], c));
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
    }
    std::vector<int> group(colours.size());
    for (int round = 0; round < 12; round++) {
        std::vector<std::array<double, 4>> sums(groups, {0, 0, 0, 0});
        for (std::size_t i = 0; i < colours.size(); i++) {
            double best = 1e30;
            for (int k = 0; k < groups; k++) {
                double d = distance2(features[i], centres[k]);
                if (d < best) {
                    best = d;
                    group[i] = k;
                }
            }
            for (int a = 0; a < 3; a++)
                sums[group[i]][a] += features[i][a] * colours[i].weight;
            sums[group[i]][3] += colours[i].weight;
        }
        for (int k = 0; k < groups; k++)
            if (sums[k][3] > 0)
                for (int a = 0; a < 3; a++)
                    centres[k][a] = sums[k][a] / sums[k][3];
    }
    // 2. Per group, 32 shades at the weighted quantiles of lightness.
    std::array<std::array<Rgb, 32>, 8> shades{};
    for (int k = 0; k < groups; k++) {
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
        std::array<Rgb, 32> sum{};
        std::array<double, 32> weight{};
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
        for (int l = 0; l < 32; l++) {
            if (weight[l] > 0) last = sum[l] * (1 / weight[l]);
            shades[k][l] = last;
        }
    }
    auto rebuild = [&] {
        for (int k = 0; k < groups; k++) {
            // Sort by the lightness of the stored (rounded) colours.
            for (Rgb& c : shades[k])
                c = FromRgb8(ToRgb8(c));
            std::sort(shades[k].begin(), shades[k].end(),
                      [](Rgb a, Rgb b) { return Luma(a) < Luma(b); });
            for (int l = 0; l < 32; l++)
                out.palette[(k << 5) | l] = ToRgb8(shades[k][l]);
        }
    };
    rebuild();
    // 3. Refine: nearest entry for every colour, entries move to the mean of
    // their colours; groups are re-sorted dark to light each round.
    for (int round = 0; round < 5; round++) {
        std::array<Rgb, 256> sum{};
        std::array<double, 256> weight{};
        for (Distinct& d : colours) {
            double best = 1e30;
            for (int e = 0; e < 256; e++) {
                double dist = Weighted(d.colour, FromRgb8(out.palette[e]));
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
        rebuild();
    }
    std::unordered_map<std::uint32_t, int> entryOf;
    for (const Distinct& d : colours)
        entryOf[(static_cast<std::uint32_t>(d.colour.r) << 16) |
                (static_cast<std::uint32_t>(d.colour.g) << 8) |
                static_cast<std::uint32_t>(d.colour.b)] = d.entry;
    out.indices = Grid<std::uint8_t>();
    std::vector<double> errors(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); i++) {
        Rgb8 p = pixels[i];
        int e = entryOf[(p.r << 16) | (p.g << 8) | p.b];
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
    return out;
}

namespace {

// Material roles of each style for colours derived from heights: low
// ground, woods, steep rock, high tops.
struct Roles {
    int low, wood, steep, high;
    double highFrom; // share of the height range above which the high material lies
};
constexpr Roles kRoles[] = {
    {2, 3, 4, 7, 0.8}, {0, 6, 1, 4, 0.6}, {6, 4, 2, 1, 0.5}, {2, 3, 4, 6, 0.85}};

// Makes opposite edges meet: near each edge, heights lean towards the
// average of the two edge values across the seam.
void BlendEdges(FloatGrid& height, int width) {
    const int n = kGridSize;
    for (int pass = 0; pass < 2; pass++)
        for (int line = 0; line < n; line++) {
            auto at = [&](int i) -> float& {
                return pass == 0 ? height.At(i, line) : height.At(line, i);
            };
            double seam = (at(0) + at(n - 1)) / 2;
            for (int i = 0; i < width; i++) {
                double keep = SmoothStep(0, width, i + 0.5);
                at(i) = static_cast<float>(Lerp(seam, at(i), keep));
                at(n - 1 - i) = static_cast<float>(Lerp(seam, at(n - 1 - i), keep));
            }
        }
}

void DeriveColours(TrackBuild& track, const FloatGrid& height, const Style& style,
                   const Roles& roles, std::uint64_t seed, std::optional<int> water,
                   const FloatGrid& depth) {
    FloatGrid slope = Slope(height);
    FloatGrid light =
        BakeLight(height, style.sunAzimuth * kPi / 180, style.sunElevation * kPi / 180);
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

// The flattest place near the middle of the map, facing the way the ground
// changes least.
void ChooseStart(const FloatGrid& height, const FloatGrid& depth, double& x, double& y,
                 double& heading) {
    FloatGrid slope = Blur(Slope(height), 8, 2);
    double best = 1e30;
    for (int cy = 32; cy < kGridSize - 32; cy += 8)
        for (int cx = 32; cx < kGridSize - 32; cx += 8) {
            double fromCentre = std::hypot(cx - 256.0, cy - 256.0) / 256;
            double score = slope.At(cx, cy) + 0.15 * fromCentre;
            for (int k = -12; k <= 12; k += 4)
                for (int j = -12; j <= 12; j += 4)
                    if (depth.At(cx + k, cy + j) > 0) score += 10; // not in or beside water
            if (score < best) {
                best = score;
                x = cx;
                y = cy;
            }
        }
    double bestChange = 1e30;
    heading = 0;
    for (int k = 0; k < 16; k++) {
        double a = 2 * kPi * k / 16, change = 0;
        for (int d = 4; d <= 64; d += 4) {
            double px = x + std::cos(a) * d, py = y + std::sin(a) * d;
            change += std::fabs(height.Sample(px, py) - height.At(int(x), int(y)));
            if (depth.Sample(px, py) > 0) change += 50; // not straight into water
        }
        if (change < bestChange) {
            bestChange = change;
            heading = a;
        }
    }
}

} // namespace

std::optional<TrackBuild> ImportTrack(const ImportOptions& options, std::string& error) {
    std::optional<PngImage> heightImage = ReadPng(options.heightFile, error);
    if (!heightImage) return std::nullopt;
    if (heightImage->channels == 3) {
        for (std::size_t i = 0; i < heightImage->samples.size(); i += 3)
            if (heightImage->samples[i] != heightImage->samples[i + 1] ||
                heightImage->samples[i] != heightImage->samples[i + 2]) {
                error = options.heightFile +
                        " is a colour picture; --height needs a greyscale PNG (8 or 16 bits)";
                return std::nullopt;
            }
        PngImage grey{heightImage->width, heightImage->height, 1, {}};
        for (std::size_t i = 0; i < heightImage->samples.size(); i += 3)
            grey.samples.push_back(heightImage->samples[i]);
        heightImage = std::move(grey);
    }
    std::optional<PngImage> colourImage;
    if (options.colourFile) {
        colourImage = ReadPng(*options.colourFile, error);
        if (!colourImage) return std::nullopt;
    }
    const Style& style = Styles()[options.style];
    TrackBuild track;
    track.name = options.name;
    track.style = options.style;
    std::vector<double> heights = Resample(*heightImage, 0, kGridSize);
    double low = 0, high = 1;
    if (options.stretch) {
        auto [mn, mx] = std::minmax_element(heights.begin(), heights.end());
        low = *mn;
        high = std::max(*mx, *mn + 1e-9);
    }
    FloatGrid height;
    for (std::size_t i = 0; i < heights.size(); i++) {
        double h = std::clamp((heights[i] - low) / (high - low) * 255.0, 0.0, 255.0);
        height.Data()[i] = static_cast<float>(h);
    }
    if (options.seamless > 0) BlendEdges(height, std::min(options.seamless, kGridSize / 2));
    // Water: everything below the level becomes a flat surface at it.
    FloatGrid depth;
    if (options.water) {
        for (int i = 0; i < kGridSize * kGridSize; i++)
            if (height.Data()[i] < *options.water) {
                depth.Data()[i] = static_cast<float>(*options.water - height.Data()[i]);
                height.Data()[i] = static_cast<float>(*options.water);
            }
    }
    for (int i = 0; i < kGridSize * kGridSize; i++)
        track.heights.Data()[i] =
            static_cast<std::uint8_t>(std::lround(std::clamp(height.Data()[i], 0.0f, 255.0f)));
    if (colourImage) {
        std::vector<Rgb8> pixels(static_cast<std::size_t>(kGridSize) * kGridSize);
        std::vector<double> channel[3];
        for (int c = 0; c < 3; c++)
            channel[c] = Resample(*colourImage, colourImage->channels == 3 ? c : 0, kGridSize);
        for (std::size_t i = 0; i < pixels.size(); i++)
            pixels[i] = ToRgb8({channel[0][i] * 255, channel[1][i] * 255, channel[2][i] * 255});
        QuantisedColours q = QuantiseToGroups(pixels);
        track.palette = q.palette;
        track.colours = q.indices;
        track.colourError = q.meanError;
        track.colourErrorP95 = q.p95Error;
    } else {
        track.palette = TerrainPalette(style);
        DeriveColours(track, height, style, kRoles[options.style], options.seed, options.water,
                      depth);
    }
    double x = 256, y = 256, heading = 0;
    ChooseStart(height, depth, x, y, heading);
    FinishTrack(track, style, options.seed, x, y, heading);
    return track;
}

} // namespace trackgen
