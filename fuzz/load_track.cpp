// Fuzzes the track loader's handling of the container: the input is B.trk,
// the other files of a valid track lie beside it. Every load must succeed or
// fail without reading past a loaded block, and FreeTrack must release all.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "amiga/dos.h"
#include "amiga/test_hooks.h"
#include "engine/load_steps.h"
#include "track/track.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

fs::path trackDir;

// A folder with every file of a track but its container, made once.
const fs::path& TrackDir() {
    if (trackDir.empty()) {
        std::random_device seed;
        fs::path path =
            fs::temp_directory_path() / ("hamscape-fuzz-track-" + std::to_string(seed()));
        fs::create_directories(path);
        WriteFile(path / "B.alt", std::vector<std::uint8_t>(0x40000, 1));
        WriteFile(path / "B.tex", std::vector<std::uint8_t>(0x40400, 2));
        WriteFile(path / "B.obs", {'E', 'n', 'd', '\n'});
        WriteFile(path / "Sky.lcc", std::vector<std::uint8_t>(1024 + 128 * 1024, 3));
        WriteFile(path / "WaveMap.lcc", std::vector<std::uint8_t>(2048, 4));
        fs::create_directories(path / "Cars");
        WriteFile(path / "Cars" / "Car1.lcc", std::vector<std::uint8_t>(1024 + 19 * 64 * 128, 5));
        trackDir = path;
        std::atexit([] {
            std::error_code error;
            fs::remove_all(trackDir, error);
        });
    }
    return trackDir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = TrackDir();
    WriteFile(dir / "B.trk", std::vector<std::uint8_t>(data, data + size));
    BPTR lock = Lock(dir.c_str(), ACCESS_READ);
    BPTR previous = CurrentDir(lock);
    long live = HostHook_LiveAllocations();
    char name[] = "B.trk";
    LoadTrack(name, EngineLoadSteps);
    FreeTrack(EngineLoadSteps);
    if (HostHook_LiveAllocations() != live) __builtin_trap();
    CurrentDir(previous);
    UnLock(lock);
    return 0;
}
