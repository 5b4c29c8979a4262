#include "flight/flight.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "amiga/dos.h"
#include "amiga/intuition.h"
#include "amiga/timer.h"
#include "display/display.h"
#include "engine/main.h"
#include "input/input.h"
#include "objects/object_text.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/input_script.h"
#include "platform/options.h"
#include "render/osd.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "track/track.h"

const char* const FlightTracks[4] = {"Valley.trk", "Canyon.trk", "Alpine.trk", "Islands.trk"};

namespace {

namespace fs = std::filesystem;

// The lap, in the event script format (docs/input-script.md): frame numbers
// count the frames shown in the lap. 50 frames a part at the engine's 50 Hz:
//   low      1-50   forward with the descend key held: along the ground at
//                   the clearance the terrain renderer keeps
//   high    51-100  forward, climbing for 40 frames (about 156 height steps)
//   banked 101-150  banked right up to 300 units, turning slowly
//   pitched 151-200 back to level while looking down 60 units, then up 60
//   turning 201-250 banked left to the limit, turning hard, nose level again
// Every key is up and the mouse still by the end of the lap.
constexpr const char* LapScript = R"(1 key down 0x4C
1 key down 0x20
50 key up 0x20
50 key down 0x10
90 key up 0x10
100 key down 0x4E
130 key up 0x4E
150 key down 0x4F
150 move 0 -60
175 move 0 120
180 key up 0x4F
200 move 0 -60
200 key down 0x4F
240 key up 0x4F
250 key up 0x4C
)";
constexpr std::size_t LapFrames = 250;

struct Running {
    int Track = -1;
    LONG Size = -1;
    BPTR Lock = nullptr, Previous = nullptr;
    std::vector<ScriptEvent> Events;
    std::size_t Next = 0; // the next event to deliver
    FlightPose Start{};
};
Running running;
std::vector<FlightPose> poses[4];

FlightPose CurrentPose() {
    return {ViewSpec.Roll, ViewSpec.Pitch, ViewSpec.Yaw, ViewSpec.X, ViewSpec.Y, ViewSpec.Z};
}

// The folder that holds RData/ with the demo tracks.
bool TrackFolder(fs::path& folder, std::string& error) {
    if (const char* rdata = std::getenv("HAMSCAPE_BENCH_RDATA")) {
        folder = fs::absolute(rdata).parent_path();
        return true;
    }
    // Built again whenever the track builder is newer than them.
    folder = fs::path(HAMSCAPE_BINARY_DIR) / "bench-tracks";
    const fs::path marker = folder / "built";
    std::error_code e;
    if (fs::exists(marker) &&
        fs::last_write_time(marker, e) >= fs::last_write_time(TRACKGEN_EXE, e))
        return true;
    const std::string command = std::string(TRACKGEN_EXE) + " --demo " +
                                (folder / "RData").string() + " > " +
                                (folder / "trackgen.log").string() + " 2>&1";
    fs::create_directories(folder);
    if (std::system(command.c_str()) == 0) {
        std::ofstream{marker};
        return true;
    }
    error = "cannot build the demo tracks: " + command;
    return false;
}

void Stop() {
    if (running.Track < 0) return;
    if (mycb) {
        mycb->Dispose(mycb);
        mycb = nullptr;
    }
    Main_Cleanup();
    HostDisplay_Stop();
    HostClock_UseVirtual(false);
    CurrentDir(running.Previous);
    UnLock(running.Lock);
    running = Running{};
}

bool Start(int track, LONG size, std::string& error) {
    fs::path folder;
    if (!TrackFolder(folder, error)) return false;
    std::string scriptError;
    std::vector<ScriptEvent> events;
    if (!HostInputScript_Parse(LapScript, std::strlen(LapScript), events, scriptError)) {
        error = "lap script: " + scriptError;
        return false;
    }
    running.Lock = Lock(folder.c_str(), ACCESS_READ);
    if (!running.Lock) {
        error = "no folder " + folder.string();
        return false;
    }
    running.Previous = CurrentDir(running.Lock);
    running.Track = track;
    running.Size = size;
    running.Events = std::move(events);

    // As the program's start-up code and main do, headless, with the track
    // requester answered and the engine flying from its first frame.
    Options() = HostOptions{};
    Options().Headless = true;
    Options().Track = FlightTracks[track];
    ViewSpec = ViewRecord{};
    DisplaySize = size;
    if (!HostDisplay_Start() || !Main_Setup()) {
        error = std::string("cannot set the engine up on ") + FlightTracks[track];
        Stop();
        return false;
    }
    mycb = C2PH_New(320, 256);
    if (!mycb || !Main_StartDisplay()) {
        error = "cannot start the display";
        Stop();
        return false;
    }
    EngineState = 3;
    running.Start = CurrentPose();
    // The engine is cleaned up as the program does it, also at the end of
    // the benchmark run.
    static const bool cleanUpAtExit = std::atexit(Stop) == 0;
    (void)cleanUpAtExit;
    return true;
}

// The first lap on a track is flown before any timing; its cameras are the
// recorded path. With HAMSCAPE_BENCH_SHOTS naming a folder, the last frame
// of each part of the lap is saved there to be looked at.
void Record(int track) {
    poses[track].clear();
    Flight_Restart();
    const char* shots = std::getenv("HAMSCAPE_BENCH_SHOTS");
    for (std::size_t frame = 0; frame < LapFrames; ++frame) {
        Main_Pass();
        poses[track].push_back(CurrentPose());
        Flight_Deliver(frame);
        if (shots && (frame + 1) % 50 == 0) {
            const fs::path base =
                fs::absolute(shots) /
                (fs::path(FlightTracks[track]).stem().string() + "-" + std::to_string(frame + 1));
            HostDisplay_Screenshot(base.c_str());
        }
    }
}

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::size_t(p * double(sorted.size() - 1) + 0.5)];
}

} // namespace

bool Flight_Use(int track, LONG size, std::string& error) {
    if (running.Track == track && running.Size == size) {
        Flight_Restart();
        return true;
    }
    Stop();
    if (!Start(track, size, error)) return false;
    if (poses[track].empty()) Record(track);
    Flight_Restart();
    return true;
}

std::size_t Flight_Frames() {
    return LapFrames;
}

const std::vector<FlightPose>& Flight_Poses() {
    return poses[running.Track];
}

void Flight_Restart() {
    Flight_Place(running.Start);
    running.Next = 0;
    myic->Flush(myic);
}

void Flight_Deliver(std::size_t frame) {
    const std::vector<ScriptEvent>& events = running.Events;
    for (; running.Next < events.size() && events[running.Next].Frame <= frame + 1;
         ++running.Next) {
        const ScriptEvent& e = events[running.Next];
        if (e.Class == IDCMP_RAWKEY)
            HostIntuition_PostKey(e.Code);
        else if (e.Class == IDCMP_MOUSEMOVE)
            HostIntuition_PostMouseMove(e.Dx, e.Dy);
    }
}

void Flight_Place(const FlightPose& pose) {
    ViewSpec.Roll = pose.Roll;
    ViewSpec.Pitch = pose.Pitch;
    ViewSpec.Yaw = pose.Yaw;
    ViewSpec.X = pose.X;
    ViewSpec.Y = pose.Y;
    ViewSpec.Z = pose.Z;
}

bool BenchTrack_Load(std::string& name, bool glyphSheet) {
    fs::path path;
    std::string error;
    if (const char* chosen = std::getenv("HAMSCAPE_BENCH_TRACK"))
        path = fs::absolute(chosen);
    else if (TrackFolder(path, error))
        path = path / "RData" / FlightTracks[0];
    name = path.filename().string();
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    BPTR top = Lock(path.parent_path().parent_path().c_str(), ACCESS_READ);
    BPTR lock = Lock(path.parent_path().c_str(), ACCESS_READ);
    bool loaded = top && lock;
    if (loaded) {
        BPTR previous = CurrentDir(top);
        loaded = !glyphSheet || OSD_Setup() != 0;
        CurrentDir(lock);
        const ObjectTextReport quiet = {[](void*, const char*, bool) {}, nullptr};
        SetObjectTextReport(&quiet);
        std::string file = name;
        loaded = loaded && LoadTrack(file.data()) == 1;
        SetObjectTextReport(nullptr);
        CurrentDir(previous);
    }
    if (lock) UnLock(lock);
    if (top) UnLock(top);
    if (!loaded) std::fprintf(stderr, "cannot load %s\n", path.c_str());
    return loaded;
}

ChunkyDisplay* BenchTrack_Display(LONG size) {
    static ChunkyDisplay* display = nullptr;
    if (!display) {
        display = C2PH_NewMemory(320, 256);
        if (!display || !MakeZBuffer(display)) {
            std::fprintf(stderr, "no memory for the display\n");
            std::exit(1);
        }
    }
    mycb = display;
    SetDisplaySize(display, size);
    return display;
}

std::vector<double> LapTimes::PerFrame() const {
    std::vector<double> perFrame;
    for (const std::vector<double>& laps : times_)
        if (!laps.empty()) perFrame.push_back(MedianOf(laps));
    std::sort(perFrame.begin(), perFrame.end());
    return perFrame;
}

double LapTimes::Median() const {
    return MedianOf(PerFrame()) * 1e6;
}

void LapTimes::Report(benchmark::State& state, const std::string& prefix) const {
    const std::vector<double> frames = PerFrame();
    state.counters[prefix + "median_us"] = MedianOf(frames) * 1e6;
    state.counters[prefix + "p10_us"] = Percentile(frames, 0.1) * 1e6;
    state.counters[prefix + "p90_us"] = Percentile(frames, 0.9) * 1e6;
    state.counters[prefix + "worst_us"] = frames.empty() ? 0 : frames.back() * 1e6;
}

double Flight_Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void Flight_TracksAndSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"track", "size"});
    for (int size : {0, 4, 10})
        for (int track = 0; track < int(std::size(FlightTracks)); ++track)
            b->Args({track, size});
    b->UseManualTime();
}

void Yardstick_Memcpy(benchmark::State& state) {
    const std::size_t size = std::size_t(state.range(0));
    std::vector<UBYTE> memory(2 * size + 8192);
    UBYTE* from = memory.data() + (64 - reinterpret_cast<std::uintptr_t>(memory.data()) % 64);
    UBYTE* to = from + ((size + 4095) & ~std::size_t(4095)) + 1024;
    std::memset(from, 1, size);
    std::memset(to, 0, size);
    for (auto _ : state) {
        std::memcpy(to, from, size);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * long(size));
}
