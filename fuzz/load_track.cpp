// Fuzzes the track loader's handling of the container: the input is B.trk,
// the other files of a valid track lie beside it. Every load must succeed or
// fail without reading past a loaded block, and FreeTrack must release all.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "amiga/in_folder.h"
#include "amiga/test_hooks.h"
#include "driver/scratch_folder.h"
#include "engine/load_steps.h"
#include "track/track.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Every file of a track but its container.
void WriteTrackFiles(const fs::path& path) {
    WriteFile(path / "B.alt", std::vector<std::uint8_t>(0x40000, 1));
    WriteFile(path / "B.tex", std::vector<std::uint8_t>(0x40400, 2));
    WriteFile(path / "B.obs", {'E', 'n', 'd', '\n'});
    WriteFile(path / "Sky.lcc", std::vector<std::uint8_t>(1024 + 128 * 1024, 3));
    WriteFile(path / "WaveMap.lcc", std::vector<std::uint8_t>(2048, 4));
    fs::create_directories(path / "Cars");
    WriteFile(path / "Cars" / "Car1.lcc", std::vector<std::uint8_t>(1024 + 19 * 64 * 128, 5));
}

// The track's folder, made once.
const fs::path& TrackDir() {
    static const fuzz::ScratchFolder folder("track", WriteTrackFiles);
    return folder.Path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = TrackDir();
    WriteFile(dir / "B.trk", std::vector<std::uint8_t>(data, data + size));
    InFolder here(dir);
    long live = HostHook_LiveAllocations();
    char name[] = "B.trk";
    LoadTrack(name, EngineLoadSteps);
    FreeTrack(EngineLoadSteps);
    if (HostHook_LiveAllocations() != live) __builtin_trap();
    return 0;
}
