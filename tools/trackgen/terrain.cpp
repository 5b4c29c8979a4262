// Erosion, course and light baking on wrapping grids.
#include "terrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trackgen {

namespace {}

// A box blur split into a row pass from a to b and a column pass back into a, so the result is in
// a after each round. The sliding sum makes the cost per sample independent of the radius. Zero
// passes return a plain copy.
FloatGrid Blur(const FloatGrid& grid, int radius, int passes) {
    int n = grid.Size();
    FloatGrid a = grid, b(n);
    double scale = 1.0 / (2 * radius + 1);
    for (int pass = 0; pass < passes; pass++) {
        for (int y = 0; y < n; y++) {
            double sum = 0;
            for (int k = -radius; k <= radius; k++)
                sum += a.At(k, y);
            for (int x = 0; x < n; x++) {
                b.At(x, y) = static_cast<float>(sum * scale);
                // Moves the window on by one: with radius 1, the sum for x = 0 covers -1 to 1,
                // then gains column 2 and loses column -1. Columns past the edges come from the
                // other side of the wrapping grid.
                sum += a.At(x + radius + 1, y) - a.At(x - radius, y);
            }
        }
        for (int x = 0; x < n; x++) {
            double sum = 0;
            for (int k = -radius; k <= radius; k++)
                sum += b.At(x, k);
            for (int y = 0; y < n; y++) {
                a.At(x, y) = static_cast<float>(sum * scale);
                sum += b.At(x, y + radius + 1) - b.At(x, y - radius);
            }
        }
    }
    return a;
}

namespace {

struct Gradient {
    double height, gx, gy;
};

// Bilinear interpolation between the four samples around the point, with the slope of that same
// surface in height steps per sample. Using floor instead of truncation keeps negative positions
// right: x = -0.25 lies in cell -1 at u = 0.75.
Gradient HeightAndGradient(const FloatGrid& h, double x, double y) {
    double fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double u = x - fx, v = y - fy;
    double a = h.At(ix, iy), b = h.At(ix + 1, iy), c = h.At(ix, iy + 1), d = h.At(ix + 1, iy + 1);
    return {(a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v,
            (b - a) * (1 - v) + (d - c) * v, (c - a) * (1 - u) + (d - b) * u};
}

// Shares the amount among the four surrounding samples by the bilinear weights, which add up to 1.
// At u = 0.25, v = 0.5 the shares are 0.375, 0.125, 0.375 and 0.125.
void Deposit(FloatGrid& h, double x, double y, double amount) {
    double fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double u = x - fx, v = y - fy;
    h.At(ix, iy) += static_cast<float>(amount * (1 - u) * (1 - v));
    h.At(ix + 1, iy) += static_cast<float>(amount * u * (1 - v));
    h.At(ix, iy + 1) += static_cast<float>(amount * (1 - u) * v);
    h.At(ix + 1, iy + 1) += static_cast<float>(amount * u * v);
}

// Takes material from a small disc (radius 2 samples) around a point.
void Erode(FloatGrid& h, double x, double y, double amount) {
    // The centre sample loses the largest share, 0.12 of the amount, so a droplet wears a shallow
    // dip and not a hole one sample wide.
    static const double kWeights[5][5] = {{0.00, 0.02, 0.03, 0.02, 0.00},
                                          {0.02, 0.06, 0.08, 0.06, 0.02},
                                          {0.03, 0.08, 0.12, 0.08, 0.03},
                                          {0.02, 0.06, 0.08, 0.06, 0.02},
                                          {0.00, 0.02, 0.03, 0.02, 0.00}};
    int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int j = 0; j < 5; j++)
        for (int i = 0; i < 5; i++)
            if (kWeights[j][i] > 0)
                h.At(cx + i - 2, cy + j - 2) -= static_cast<float>(amount * kWeights[j][i]);
}

} // namespace

// Each droplet starts at a random point and walks up to 36 steps of one sample, picking up soil
// where it runs fast downhill and dropping it where it slows or climbs. Droplets change the grid
// directly, so later ones follow the channels cut by earlier ones.
void ErodeHydraulic(FloatGrid& height, int droplets, Random& random, double strength) {
    const int n = height.Size();
    const double inertia = 0.3, capacityFactor = 6.0 * strength, minCapacity = 0.02;
    const double depositRate = 0.3, erodeRate = 0.35 * strength, evaporation = 0.02;
    const double gravity = 6.0;
    for (int d = 0; d < droplets; d++) {
        double x = random.Unit() * n, y = random.Unit() * n;
        double dx = 0, dy = 0, speed = 1, water = 1, sediment = 0;
        for (int step = 0; step < 36; step++) {
            Gradient g = HeightAndGradient(height, x, y);
            // The new direction is 30 percent the old one and 70 percent straight downhill.
            dx = dx * inertia - g.gx * (1 - inertia);
            dy = dy * inertia - g.gy * (1 - inertia);
            double length = std::sqrt(dx * dx + dy * dy);
            // On level ground with no direction left the droplet stops here; the division below
            // would otherwise be by zero.
            if (length < 1e-9) break;
            dx /= length;
            dy /= length;
            double nx = x + dx, ny = y + dy;
            // Negative when the step goes downhill.
            double dh = HeightAndGradient(height, nx, ny).height - g.height;
            // The load the droplet can carry grows with the slope, its speed and its remaining
            // water. The small minimum stands in for the slope on nearly level ground.
            double capacity =
                std::max(-dh / kStepsPerSample, minCapacity) * speed * water * capacityFactor;
            if (sediment > capacity || dh > 0) {
                // Going uphill, it fills the hollow behind it by no more than the height of the
                // climb; otherwise it drops 30 percent of the excess load. The soil lands at the
                // old position, before the step.
                double amount =
                    dh > 0 ? std::min(dh, sediment) : (sediment - capacity) * depositRate;
                sediment -= amount;
                Deposit(height, x, y, amount);
            } else {
                // The cap of -dh limits the amount taken to the drop of this step, so the droplet
                // does not dig its spot below the place it flows to. On a level step the cap is
                // zero and nothing is taken.
                double amount = std::min((capacity - sediment) * erodeRate, -dh);
                Erode(height, x, y, amount);
                sediment += amount;
            }
            // Descending adds speed and climbing takes it away; the maximum keeps the square root
            // from a negative value. At speed zero the capacity is zero too, so the next step
            // drops soil.
            speed = std::sqrt(std::max(0.0, speed * speed - dh / kStepsPerSample * gravity));
            // After all 36 steps about 48 percent of the water is left.
            water *= 1 - evaporation;
            x = nx;
            y = ny;
        }
    }
}

// Lets material slide to any of the four neighbours that lies more than talus lower. Moves are
// gathered in change and applied after the whole pass, so the result does not depend on the scan
// direction, and what one sample loses another gains.
void ErodeThermal(FloatGrid& height, double talus, int passes, double rate) {
    const int n = height.Size();
    FloatGrid change(n);
    static const int kOffsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int pass = 0; pass < passes; pass++) {
        std::fill(change.Cells().begin(), change.Cells().end(), 0.0f);
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++) {
                double h = height.At(x, y);
                for (const auto& o : kOffsets) {
                    double drop = h - height.At(x + o[0], y + o[1]);
                    if (drop > talus) {
                        // The quarter shares the movement among four possible neighbours. At talus
                        // 5 and rate 1, a drop of 9 moves (9 - 5) / 4 = 1 step.
                        double moved = (drop - talus) * rate * 0.25;
                        change.At(x, y) -= static_cast<float>(moved);
                        change.At(x + o[0], y + o[1]) += static_cast<float>(moved);
                    }
                }
            }
        for (int i = 0; i < n * n; i++)
            height.Data()[i] += change.Data()[i];
    }
}

// Central differences across two samples. Dividing by kStepsPerSample turns height steps into
// horizontal units, so a slope of 1 is 45 degrees.
FloatGrid Slope(const FloatGrid& height) {
    const int n = height.Size();
    FloatGrid slope(n);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            double gx = (height.At(x + 1, y) - height.At(x - 1, y)) / (2 * kStepsPerSample);
            double gy = (height.At(x, y + 1) - height.At(x, y - 1)) / (2 * kStepsPerSample);
            slope.At(x, y) = static_cast<float>(std::sqrt(gx * gx + gy * gy));
        }
    return slope;
}

namespace {

// The loop's radius at an angle: shape.radius, wobbled by the harmonics.
double RadiusAt(const CourseShape& shape, const std::vector<double>& amplitude,
                const std::vector<double>& phase, double angle) {
    // The sum starts at the second harmonic, since the first would mostly shift the loop off
    // centre. Whole harmonics repeat after a full turn, so the line closes on itself.
    double r = 1;
    for (int k = 2; k <= shape.harmonics; k++)
        r += amplitude[k] * std::sin(k * angle + phase[k]);
    return shape.radius * r;
}

// The radius of the tightest bend of a closed line of fine points.
double TightestBend(const std::vector<double>& px, const std::vector<double>& py) {
    const int fine = static_cast<int>(px.size());
    double tightest = 1e30;
    for (int i = 0; i < fine; i += 8) {
        // Looks 32 points to either side, wrapping round the loop; the line needs at least 32
        // points for the index to stay in range.
        int a = (i + fine - 32) % fine, b = (i + 32) % fine;
        double ax = px[i] - px[a], ay = py[i] - py[a], bx = px[b] - px[i], by = py[b] - py[i];
        double cross = std::fabs(ax * by - ay * bx), la = std::hypot(ax, ay),
               lb = std::hypot(bx, by);
        double chord = std::hypot(px[b] - px[a], py[b] - py[a]);
        // The radius of the circle through the three points: the product of the sides over twice
        // the cross product. Sides of 3 and 4 at a right angle have a chord of 5 and a cross
        // product of 12, giving 60 / 24 = 2.5. Nearly straight triples are skipped.
        if (cross > 1e-9) tightest = std::min(tightest, la * lb * chord / (2 * cross));
    }
    return tightest;
}

// The course's points at an even spacing of half a sample along a closed
// line of fine points.
void SpaceEvenly(const std::vector<double>& px, const std::vector<double>& py, Course& course) {
    // Here next is the distance along the line at which the following point is due, carried over
    // from segment to segment so that short segments add no error. The gap from the last point
    // back to the first is what remains: a loop 100.3 long gets 201 points and a last gap of 0.3.
    const int fine = static_cast<int>(px.size());
    double travelled = 0, next = 0;
    for (int i = 0; i < fine; i++) {
        int j = (i + 1) % fine;
        double segment = std::hypot(px[j] - px[i], py[j] - py[i]);
        while (next <= travelled + segment) {
            double t = (next - travelled) / segment;
            course.x.push_back(px[i] + (px[j] - px[i]) * t);
            course.y.push_back(py[i] + (py[j] - py[i]) * t);
            next += 0.5;
        }
        travelled += segment;
    }
}

// Height profile: the terrain averaged across the road, smoothed along the
// loop, then limited in grade both ways round.
std::vector<double> HeightProfile(const FloatGrid& height, const Course& course,
                                  const CourseShape& shape) {
    const int count = static_cast<int>(course.x.size());
    if (count == 0) return {}; // no walk gives an empty loop; the loops below wrap by count
    // Starts from the terrain height under each point of the course line.
    std::vector<double> raw(count);
    for (int i = 0; i < count; i++)
        raw[i] = height.Sample(course.x[i], course.y[i]);
    std::vector<double> smooth(count);
    // The mean runs over 241 points. Adding count once is enough to wrap a negative index as long
    // as the loop has at least 120 points.
    const int window = 120; // 60 samples either way
    for (int pass = 0; pass < 3; pass++) {
        double sum = 0;
        for (int k = -window; k <= window; k++)
            sum += raw[(k + count) % count];
        for (int i = 0; i < count; i++) {
            smooth[i] = sum / (2 * window + 1);
            sum += raw[(i + window + 1) % count] - raw[(i - window + count) % count];
        }
        raw = smooth;
    }
    for (double& h : raw)
        h = std::max(h + shape.lift, shape.minHeight);
    // The largest height change allowed between neighbouring points, which lie half a sample
    // apart.
    const double step = 0.5 * kStepsPerSample * shape.maxGrade;
    for (int pass = 0; pass < 6; pass++) {
        // The last turn, i = count, limits point 0 against the final point, so the grade also
        // holds across the seam. That can disturb the start again, which is why the two directions
        // are repeated.
        for (int i = 1; i <= count; i++)
            raw[i % count] = std::clamp(raw[i % count], raw[i - 1] - step, raw[i - 1] + step);
        // The same going backwards, ending at i = -1, which is the final point measured against
        // point 0.
        for (int i = count - 2; i >= -1; i--) {
            int k = (i + count) % count;
            raw[k] = std::clamp(raw[k], raw[(k + 1) % count] - step, raw[(k + 1) % count] + step);
        }
    }
    // Raising points to a common floor cannot widen the difference between two neighbours, so the
    // grade limit survives this.
    for (double& h : raw)
        h = std::max(h, shape.minHeight);
    return raw;
}

} // namespace

Course MakeCourse(const FloatGrid& height, const CourseShape& shape, Random& random) {
    Course course;
    course.halfWidth = shape.halfWidth;
    course.shoulder = shape.shoulder;
    const double centre = height.Size() / 2.0;
    std::vector<double> amplitude(shape.harmonics + 1), phase(shape.harmonics + 1);
    for (int k = 2; k <= shape.harmonics; k++) {
        // Higher harmonics get smaller amplitudes: the third half of the second's range, the
        // fourth a third of it. Entries 0 and 1 stay zero and unused.
        amplitude[k] = shape.wobble * random.Range(0.4, 1.0) / (k - 1);
        phase[k] = random.Range(0, 2 * std::numbers::pi);
    }
    // Walk the loop finely; tame the wobble until no bend is tighter than
    // the car can take at full speed.
    double startAngle = random.Range(0, 2 * std::numbers::pi);
    std::vector<double> px, py;
    const int fine = 8192;
    // Each retry shrinks the wobble to 85 percent, moving the loop towards a circle of
    // shape.radius, and draws no random numbers. If the twelfth line still bends too tightly, it
    // is used as it is.
    for (int attempt = 0; attempt < 12; attempt++) {
        px.clear();
        py.clear();
        for (int i = 0; i < fine; i++) {
            double angle = startAngle + 2 * std::numbers::pi * i / fine;
            double r = RadiusAt(shape, amplitude, phase, angle);
            px.push_back(centre + r * std::cos(angle));
            py.push_back(centre + r * std::sin(angle));
        }
        if (TightestBend(px, py) >= shape.minBend) break;
        for (double& a : amplitude)
            a *= 0.85;
    }
    SpaceEvenly(px, py, course);
    // Needs the final points, because course.height holds one entry for each of them under the
    // same index.
    course.height = HeightProfile(height, course, shape);
    return course;
}

// For every sample, the distance to the course and the index of its nearest point. Afterwards,
// samples at limit or beyond hold the limit as their distance and -1 as their nearest point.
CourseField MeasureCourse(const Course& course, double limit) {
    CourseField field{FloatGrid(kGridSize, static_cast<float>(limit)), Grid<int>(kGridSize, -1)};
    const int count = static_cast<int>(course.x.size());
    // Coarse pass over every eighth point (four samples apart), then a
    // search of the neighbouring points for the exact nearest one.
    const int stride = 8;
    // A coarse point can be a little farther away than the true nearest one, so the first pass
    // searches 8 samples wider; otherwise samples just inside the limit would be missed.
    const double coarseLimit = limit + stride;
    const int reach = static_cast<int>(std::ceil(coarseLimit));
    // Holds squared distances, which saves a square root for every comparison.
    FloatGrid coarse(kGridSize, static_cast<float>(coarseLimit * coarseLimit));
    for (int i = 0; i < count; i += stride) {
        int cx = static_cast<int>(std::floor(course.x[i])),
            cy = static_cast<int>(std::floor(course.y[i]));
        for (int y = cy - reach; y <= cy + reach + 1; y++) {
            double dy = y - course.y[i];
            // x and y run past the map's edges on purpose: the distance uses the unwrapped
            // position while At wraps the index, so a course near one edge also reaches the
            // opposite side.
            for (int x = cx - reach; x <= cx + reach + 1; x++) {
                double dx = x - course.x[i], d2 = dx * dx + dy * dy;
                if (d2 < coarse.At(x, y)) {
                    coarse.At(x, y) = static_cast<float>(d2);
                    field.nearest.At(x, y) = i;
                }
            }
        }
    }
    for (int y = 0; y < kGridSize; y++)
        for (int x = 0; x < kGridSize; x++) {
            int guess = field.nearest.At(x, y);
            if (guess < 0) continue;
            double best = 1e30;
            int bestIndex = guess;
            // Tries the points up to one stride before and after the guess, wrapping round the
            // loop.
            for (int k = -stride; k <= stride; k++) {
                // A course of no points leaves every guess at -1, skipped above.
                int i = (guess + k + count) % count; // NOLINT(clang-analyzer-core.DivideZero)
                // Nearest image of the point across the wrapping grid.
                double dx = x - course.x[i], dy = y - course.y[i];
                // For x = 2 and a point at kGridSize - 3, dx is 5 - kGridSize and becomes 5. One
                // shift is enough while the course stays within half a grid of the map's edges.
                if (dx > kGridSize / 2.0) dx -= kGridSize;
                if (dx < -kGridSize / 2.0) dx += kGridSize;
                if (dy > kGridSize / 2.0) dy -= kGridSize;
                if (dy < -kGridSize / 2.0) dy += kGridSize;
                double d2 = dx * dx + dy * dy;
                if (d2 < best) {
                    best = d2;
                    bestIndex = i;
                }
            }
            double d = std::sqrt(best);
            if (d < limit) {
                field.distance.At(x, y) = static_cast<float>(d);
                field.nearest.At(x, y) = bestIndex;
            } else {
                // The coarse pass reached this sample through its wider limit, so its guess is
                // taken back.
                field.nearest.At(x, y) = -1;
            }
        }
    return field;
}

// The road takes the course height, the shoulder blends into the terrain and everything beyond is
// unchanged. The field must be measured from this same course, with a limit of at least halfWidth
// plus shoulder, or the blend would break off in a step.
void FlattenCourse(FloatGrid& height, const Course& course, const CourseField& field) {
    const int n = height.Size();
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            int i = field.nearest.At(x, y);
            if (i < 0) continue;
            double d = field.distance.At(x, y);
            double t = SmoothStep(course.halfWidth, course.halfWidth + course.shoulder, d);
            // With a course height of 60 and terrain at 80, t = 0.5 gives 70.
            height.At(x, y) = static_cast<float>(Lerp(course.height[i], height.At(x, y), t));
        }
}

// Both angles are in radians, unlike the degrees in Style, and the elevation must be above zero
// because the light is divided by its sine.
FloatGrid BakeLight(const FloatGrid& height, double azimuth, double elevation) {
    const int n = height.Size();
    FloatGrid light(n);
    const double lx = std::cos(azimuth) * std::cos(elevation),
                 ly = std::sin(azimuth) * std::cos(elevation);
    const double lz = std::sin(elevation);
    const double rise =
        std::tan(elevation) * kStepsPerSample; // height steps per sample towards the sun
    // The average height of the surroundings, against which the cavity term below compares each
    // sample.
    FloatGrid hollow = Blur(height, 6, 2);
    const double highest = *std::max_element(height.Cells().begin(), height.Cells().end());
    const double stepX = std::cos(azimuth), stepY = std::sin(azimuth);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            double gx = (height.At(x + 1, y) - height.At(x - 1, y)) / (2 * kStepsPerSample);
            double gy = (height.At(x, y + 1) - height.At(x, y - 1)) / (2 * kStepsPerSample);
            double norm = std::sqrt(gx * gx + gy * gy + 1);
            // The surface normal against the sun's direction, scaled so that flat ground gets
            // exactly 1. Slopes facing the sun go above 1, those turned away are held at 0.
            double diffuse = std::max(0.0, (-gx * lx - gy * ly + lz) / norm) / lz;
            // Cast shadow: march towards the sun; soft where the terrain
            // only grazes the ray.
            double h0 = height.At(x, y) + 0.5, shade = 1;
            // Looks at most 95 samples towards the sun, one sample at a time.
            for (int k = 1; k < 96; k++) {
                // Nearest sample (offset keeps the truncation a rounding).
                double excess = height.At(static_cast<int>(x + stepX * k + 1024.5) - 1024,
                                          static_cast<int>(y + stepY * k + 1024.5) - 1024) -
                                (h0 + rise * k);
                if (excess > 0) {
                    // Terrain 1.5 steps above the ray halves the sunlight, 3 steps or more block
                    // it. The darkest value along the ray counts.
                    shade = std::min(shade, std::max(0.0, 1 - excess / 3));
                    if (shade <= 0) break;
                }
                // From here on the ray is above the highest point of the map, so nothing further
                // can shade it.
                if (h0 + rise * k > highest) break;
            }
            // Hollows darken and crests brighten by 0.04 per height step, reaching the limits at
            // 6.25 steps below or 3.75 above the surroundings.
            double cavity = std::clamp((height.At(x, y) - hollow.At(x, y)) * 0.04, -0.25, 0.15);
            // The shadow dims the direct sunlight but not the base of 0.30. Flat ground in full
            // sun, level with its surroundings, gets 0.88.
            double value = 0.30 + 0.58 * std::min(diffuse, 1.4) * shade + cavity;
            light.At(x, y) = static_cast<float>(Clamp01(value));
        }
    return light;
}

} // namespace trackgen
