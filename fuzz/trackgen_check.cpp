// The track checker on whole track sets: the input is a list of files put
// into a scratch RData folder, then the checker runs on its tracks. It must
// never crash, read past a file or leak an engine block, and whatever it
// passes the engine must load.
//
// Input: records of a selector byte, a 16-bit big-endian length and that many
// bytes. The selector's low 4 bits pick the file name; its top bits the size:
// 0 the bytes as given, 1 padded (with the bytes repeated) to the size the
// engine reads, 2 one byte short of it. The large files stay small in the
// corpus that way.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "amiga/in_folder.h"
#include "amiga/test_hooks.h"
#include "check.h"
#include "driver/scratch_folder.h"
#include "engine/load_steps.h"
#include "track/track.h"

namespace {

namespace fs = std::filesystem;

struct FileKind {
    const char* name;
    std::size_t size; // what the engine reads
};
constexpr FileKind kFiles[16] = {
    {"B.trk", 64},
    {"B.alt", 512 * 512},
    {"B.tex", 1024 + 512 * 512},
    {"B.obs", 256},
    {"Skies/B.lcc", 1024 + 1024 * 128},
    {"WaveMap.lcc", 1024},
    {"Background.lcc", 1024 + 320 * 256},
    {"Cars/Car1.lcc", 1024 + 19 * 64 * 128},
    {"OSD.cbm", 7 * 32},
    {"Sprites/S.lcc", 1024 + 64 * 64},
    {"Sub/B.trk", 64},
    {"Sub/B.alt", 512 * 512},
    {"Sub/B.tex", 1024 + 512 * 512},
    {"Sub/Skies/B.lcc", 1024 + 1024 * 128},
    {"skies/b.lcc", 1024 + 1024 * 128},
    {".trackgen-journal", 64},
};

const fs::path& RData() {
    static const fuzz::ScratchFolder root("check");
    static const fs::path rdata = root.Path() / "RData";
    return rdata;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

bool EngineLoads(const std::string& name) {
    InFolder here(RData());
    if (!here.Ok()) return false;
    std::vector<char> writable(name.begin(), name.end());
    writable.push_back(0);
    bool loaded = LoadTrack(writable.data(), EngineLoadSteps) == 1;
    FreeTrack(EngineLoadSteps);
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& rdata = RData();
    std::error_code error;
    fs::remove_all(rdata, error);
    fs::create_directories(rdata);
    std::size_t at = 0;
    while (size - at >= 3) {
        const FileKind& kind = kFiles[data[at] & 15];
        const int sizing = data[at] >> 6;
        std::size_t length =
            std::min<std::size_t>((data[at + 1] << 8) | data[at + 2], size - at - 3);
        std::vector<std::uint8_t> bytes(data + at + 3, data + at + 3 + length);
        at += 3 + length;
        if (sizing && !bytes.empty()) {
            std::size_t want = sizing == 1 ? kind.size : kind.size - 1;
            for (std::size_t i = bytes.size(); bytes.size() < want; i++)
                bytes.push_back(bytes[i % length]);
        }
        WriteFile(rdata / kind.name, bytes);
    }
    long live = HostHook_LiveAllocations();
    for (const char* track : {"B.trk", "Sub/B.trk"}) {
        trackgen::CheckReport report = trackgen::CheckTrackSet(rdata / track);
        if (HostHook_LiveAllocations() != live) __builtin_trap();
        // What the checker passes, the engine loads.
        if (report.faults.empty() && !EngineLoads(track)) __builtin_trap();
        if (HostHook_LiveAllocations() != live) __builtin_trap();
    }
    return 0;
}
