// Fuzzes the object text: the input is a track's .obs, parsed by the engine
// over fresh lists beside a few sprite files (one sound, one a byte short of
// its texels, one 90 wide so its rows run into each other), then every
// object it made is drawn from a few cameras. No step may read past the text
// or a sprite file, hang, or leak; sanitizers are on in the fuzzing build.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "amiga/in_folder.h"
#include "amiga/test_hooks.h"
#include "display/display.h"
#include "driver/scratch_folder.h"
#include "objects/object_text.h"
#include "objects/objects.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "system/system.h"
#include "track/track.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(seed + i * 7 + (i >> 9));
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
}

// The sprite files, with names a fuzzer can find in the seeds.
void WriteSprites(const fs::path& path) {
    WriteFile(path / "Cars" / "Car1.lcc", 1024 + 19 * 64 * 128, 1);
    WriteFile(path / "a.spr", 1024 + 64 * 64, 2);          // 64 × 64
    WriteFile(path / "b.spr", 1024 + 31 * 32 + 32 - 1, 3); // 32 × 32, one byte short
    WriteFile(path / "c.spr", 1024 + 63 * 64 + 90, 4);     // 90 wide at spacing 64
}

// The sprite folder, made once.
const fs::path& SpriteDir() {
    static const fuzz::ScratchFolder folder("objects", WriteSprites);
    return folder.Path();
}

void Quiet(void*, const char*, bool) {}

// An in-memory display of the engine's geometry, its depth buffer and a map.
struct Frame {
    Frame() : Display(C2PH_NewMemory(320, 256)), Depths(106 * 256), Map(0x200000) {
        for (std::size_t i = 0; i < Map.size(); i += 2)
            Map[i] = std::uint8_t(i >> 11);
    }
    ~Frame() { Display->Dispose(Display); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ChunkyDisplay* Display;
    std::vector<LONG> Depths;
    std::vector<UBYTE> Map;
};

// Cameras on the map's seam, banked, pitched and looking back.
constexpr LONG Cameras[][6] = {
    {0, 0, 0, 0, 0, 0},
    {100, 0, 1440, 16777000, 16000000, 200000},
    {300, 2800, 700, 8000000, 300, 1 << 20},
    {2500, 90, 2200, 50000, 50000, -100000},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0; // LoadFile never gives an empty block
    static Frame frame;
    InFolder here(SpriteDir());
    const long live = HostHook_LiveAllocations();
    TrackSpec.TerrainMap = frame.Map.data();
    mycb = frame.Display;
    ZBuffer = frame.Depths.data();

    Objects_Cleanup();
    Objects_Setup();
    auto* text = static_cast<UBYTE*>(Alloc(ULONG(size), 0));
    std::memcpy(text, data, size);
    const ObjectTextReport report = {Quiet, nullptr};
    SetObjectTextReport(&report);
    ParseObjectSpecs(text);
    SetObjectTextReport(nullptr);
    Free(text);

    for (const LONG* camera : Cameras) {
        ViewSpec = ViewRecord{};
        SetFieldOfVision();
        ViewSpec.Roll = camera[0];
        ViewSpec.Pitch = camera[1];
        ViewSpec.Yaw = camera[2];
        ViewSpec.X = camera[3];
        ViewSpec.Y = camera[4];
        ViewSpec.Z = camera[5];
        for (LONG& depth : frame.Depths)
            depth = SkyDepth;
        DrawObjects();
    }

    Objects_Cleanup();
    mycb = nullptr;
    ZBuffer = nullptr;
    TrackSpec.TerrainMap = nullptr;
    if (HostHook_LiveAllocations() != live) __builtin_trap();
    return 0;
}
