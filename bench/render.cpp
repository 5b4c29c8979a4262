// Sky and terrain per frame at view sizes 0 (full), 4 (start) and 10
// (smallest), from a few camera positions over a generated landscape, with a
// plain loop writing the same 106 × 256 × 3 bytes as the reference.
// Compare ratios within one run; the machine is shared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/chunky_display.h"
#include "amiga/dos.h"
#include "render/frame_setup.h"
#include "render/renderers.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "system/system.h"
#include "track/track.h"

namespace {

constexpr int MapSize = 1024;

// Smooth value noise that repeats every 1024 cells: octaves of bilinear
// interpolation between hashed lattice values.
double Lattice(int x, int y, int period, std::uint32_t seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise(int x, int y, std::uint32_t seed) {
    double sum = 0, weight = 0, amplitude = 1;
    for (int cellSize = 256; cellSize >= 4; cellSize /= 2) {
        int period = MapSize / cellSize;
        int gx = x / cellSize, gy = y / cellSize;
        double fx = double(x % cellSize) / cellSize, fy = double(y % cellSize) / cellSize;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        double a = Lattice(gx, gy, period, seed), b = Lattice(gx + 1, gy, period, seed);
        double c = Lattice(gx, gy + 1, period, seed), d = Lattice(gx + 1, gy + 1, period, seed);
        double top = a + (b - a) * fx, bottom = c + (d - c) * fx;
        sum += amplitude * (top + (bottom - top) * fy);
        weight += amplitude;
        amplitude *= 0.5;
        seed += 101;
    }
    return sum / weight;
}

// The landscape, its palette, the sky picture and the display, made once:
// generated, or copied from the track named by HAMSCAPE_BENCH_TRACK (a .trk
// path, e.g. RData/Valley.trk), loaded by the engine's own loader.
struct World {
    std::vector<UBYTE> Map = std::vector<UBYTE>(0x200000);
    std::vector<UBYTE> Palette = std::vector<UBYTE>(2048);
    std::vector<UBYTE> Sky = std::vector<UBYTE>(1024 + 1024 * 128);
    std::vector<UBYTE> Pixels = std::vector<UBYTE>(320 * 256);
    ChunkyDisplay Display{};
    std::string Track = "generated";
    bool HasStart = false;
    LONG StartX = 0, StartY = 0, StartYaw = 0;

    World() {
        const char* track = std::getenv("HAMSCAPE_BENCH_TRACK");
        if (!track || !LoadWorld(track)) Generate();

        Display.Width = 106;
        Display.Height = 256;
        Display.BytesPerRow = 320;
        Display.Modulo = 2;
        Display.BytesPerPixel = 3;
        Display.Pixels = Pixels.data();
        mycb = &Display;
        TrackSpec.TerrainMap = Map.data();
        TrackSpec.TexturePalette = Palette.data();
        TrackSpec.SkyMap = Sky.data();
        ViewSpec = ViewRecord{};
        SetFieldOfVision();
        MakeZBuffer(&Display);
    }

    void Generate() {
        for (int r = 0; r < MapSize; ++r)
            for (int c = 0; c < MapSize; ++c) {
                double n = Noise(c, r, 12345);
                int height = int(std::pow(n, 1.8) * 400.0) - 40;
                height = height < 0 ? 0 : height > 255 ? 255 : height;
                Map[2 * (r * MapSize + c)] = UBYTE(height);
                Map[2 * (r * MapSize + c) + 1] = UBYTE(height);
            }
        for (int k = 0; k < 256; ++k) {
            Palette[4 * k + 1] = UBYTE(40 + k / 2);
            Palette[4 * k + 2] = UBYTE(120 + k / 3);
            Palette[4 * k + 3] = UBYTE(30 + k / 4);
            Sky[4 * k + 1] = UBYTE(k / 2);
            Sky[4 * k + 2] = UBYTE(k / 2 + 60);
            Sky[4 * k + 3] = UBYTE(255 - k / 4);
        }
        for (int r = 0; r < 128; ++r)
            for (int c = 0; c < 1024; ++c)
                Sky[1024 + r * 1024 + c] = UBYTE(r * 2 + int(Noise(c, r * 8, 77) * 40) % 40);
    }

    bool LoadWorld(const std::string& path) {
        std::filesystem::path track = std::filesystem::absolute(path);
        BPTR lock = Lock(track.parent_path().string().c_str(), ACCESS_READ);
        BPTR previous = lock ? CurrentDir(lock) : nullptr;
        std::string name = track.filename().string();
        bool loaded = lock && LoadTrack(name.data());
        if (lock) {
            CurrentDir(previous);
            UnLock(lock);
        }
        if (loaded) {
            std::copy_n(TrackSpec.TerrainMap, Map.size(), Map.begin());
            std::copy_n(TrackSpec.TexturePalette, Palette.size(), Palette.begin());
            std::copy_n(TrackSpec.SkyMap, Sky.size(), Sky.begin());
            StartX = ViewSpec.X, StartY = ViewSpec.Y, StartYaw = ViewSpec.Yaw;
            HasStart = true;
            Track = track.filename().string();
        } else {
            std::fprintf(stderr, "bench_render: cannot load %s; using a generated landscape\n",
                         path.c_str());
        }
        FreeTrack();
        return loaded;
    }

    LONG Ground(LONG x, LONG y) const {
        return Map[2 * ((((y >> 14) & 1023) * MapSize) + ((x >> 14) & 1023))];
    }
};

World& TheWorld() {
    static World world;
    return world;
}

struct CameraPosition {
    const char* Name;
    LONG X, Y, HeightAboveGround, Roll, Pitch, Yaw;
};

// Low over the ground looking level, a chase view pitched down, high up
// looking far, and a banked turn.
const CameraPosition Cameras[] = {
    {"low", 300 << 14, 420 << 14, 45, 0, 0, 300},
    {"chase", 700 << 14, 200 << 14, 80, 0, 60, 1700},
    {"high", 100 << 14, 900 << 14, 300, 0, 0, 900},
    {"banked", 512 << 14, 512 << 14, 100, 200, -80, 2400},
};

void Place(const CameraPosition& camera, LONG size) {
    World& world = TheWorld();
    SetDisplaySize(&world.Display, size);
    ViewSpec.X = camera.X;
    ViewSpec.Y = camera.Y;
    if (&camera == &Cameras[0] && world.HasStart) {
        // On a loaded track, the first position is its start point.
        ViewSpec.X = world.StartX;
        ViewSpec.Y = world.StartY;
    }
    ViewSpec.Z = (world.Ground(camera.X, camera.Y) + camera.HeightAboveGround) << 13;
    ViewSpec.Roll = camera.Roll;
    ViewSpec.Pitch = camera.Pitch;
    ViewSpec.Yaw = &camera == &Cameras[0] && world.HasStart ? world.StartYaw : camera.Yaw;
}

// Viewport pixels the terrain covered in the last frame.
long TerrainPixels() {
    const ChunkyDisplay& d = TheWorld().Display;
    long n = 0;
    for (LONG row = d.ViewTop; row < d.ViewBottom; ++row)
        for (LONG column = d.ViewLeft; column < d.ViewRight; ++column)
            n += ZBuffer[row * d.Width + column] != 0x7FFFFFFF;
    return n;
}

void Label(benchmark::State& state, LONG size, const CameraPosition* camera) {
    const World& world = TheWorld();
    std::string name = camera ? camera->Name : "";
    if (camera == &Cameras[0] && world.HasStart) name = "start";
    state.SetLabel(world.Track + " size " + std::to_string(size) +
                   (name.empty() ? "" : " " + name));
}

void BM_Reference(benchmark::State& state) {
    World& world = TheWorld();
    UBYTE value = 0;
    for (auto _ : state) {
        UBYTE* p = world.Pixels.data();
        for (int row = 0; row < 256; ++row, p += 320)
            for (int i = 0; i < 106 * 3; ++i)
                p[i] = UBYTE(value + i);
        ++value;
        benchmark::ClobberMemory();
    }
    state.SetLabel("106 x 256 x 3 bytes");
}

void BM_DrawSky(benchmark::State& state) {
    LONG size = LONG(state.range(0));
    Place(Cameras[0], size);
    for (auto _ : state) {
        DrawSky();
        benchmark::ClobberMemory();
    }
    Label(state, size, nullptr);
}

void BM_DrawVoxel(benchmark::State& state) {
    LONG size = LONG(state.range(0));
    const CameraPosition& camera = Cameras[state.range(1)];
    Place(camera, size);
    DrawSky();
    const double events = DrawVoxel_CountEvents();
    for (auto _ : state) {
        DrawVoxel();
        benchmark::ClobberMemory();
    }
    state.counters["events"] = events;
    state.counters["drawn"] = double(TerrainPixels());
    state.counters["events/s"] =
        benchmark::Counter(events * double(state.iterations()), benchmark::Counter::kIsRate);
    Label(state, size, &camera);
}

// The plain column-by-column march that DrawVoxel's fast path must match.
void BM_DrawVoxelOneByOne(benchmark::State& state) {
    LONG size = LONG(state.range(0));
    const CameraPosition& camera = Cameras[state.range(1)];
    Place(camera, size);
    DrawSky();
    for (auto _ : state) {
        DrawVoxel_OneByOne();
        benchmark::ClobberMemory();
    }
    Label(state, size, &camera);
}

void BM_SkyAndTerrain(benchmark::State& state) {
    LONG size = LONG(state.range(0));
    const CameraPosition& camera = Cameras[state.range(1)];
    Place(camera, size);
    for (auto _ : state) {
        DrawSky();
        DrawVoxel();
        benchmark::ClobberMemory();
    }
    Label(state, size, &camera);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int size : {0, 4, 10})
        b->Arg(size);
}

void SizesAndCameras(benchmark::internal::Benchmark* b) {
    for (int size : {0, 4, 10})
        for (int camera = 0; camera < int(std::size(Cameras)); ++camera)
            b->Args({size, camera});
}

// With repetitions, the fastest run beside the median: on a shared machine it
// is the one least disturbed by others.
double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_Reference)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DrawSky)->Apply(Sizes)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DrawVoxel)->Apply(SizesAndCameras)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DrawVoxelOneByOne)->Apply(SizesAndCameras)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_SkyAndTerrain)->Apply(SizesAndCameras)->ComputeStatistics("min", Fastest);

} // namespace
