// Fuzzes the glyph sheet loader and the on-screen display: the input's first
// byte picks the view size, the second the setting shown and the third its
// value; the rest is the file "rdata/OSD.cbm". A file shorter than 224 bytes
// must be refused and released; a loaded one must draw inside the view at
// every size without reading past its file, and the clean-up must release it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "amiga/in_folder.h"
#include "amiga/test_hooks.h"
#include "display/display.h"
#include "driver/scratch_folder.h"
#include "render/frame_time.h"
#include "render/osd.h"
#include "render/view.h"
#include "render/zbuffer.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t Header = 3;

const fs::path& Folder() {
    static const fuzz::ScratchFolder folder(
        "glyphs", [](const fs::path& path) { fs::create_directories(path / "RData"); });
    return folder.Path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < Header) return 0;
    {
        std::ofstream out(Folder() / "RData" / "OSD.cbm", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + Header),
                  static_cast<std::streamsize>(size - Header));
    }
    InFolder here(Folder());
    long live = HostHook_LiveAllocations();

    LONG loaded = OSD_Setup();
    if ((loaded == 1) != (size - Header >= 224)) __builtin_trap();
    if (loaded) {
        std::vector<UBYTE> pixels(320 * 256, 0);
        ChunkyDisplay& display = *C2PH_NewMemory(320, 256, pixels.data());
        ChunkyDisplay* saved = mycb;
        mycb = &display;
        SetDisplaySize(&display, data[0] % 11);
        OSDGraphic = data[1] % 3;
        ViewSpec = ViewRecord{};
        ViewSpec.Gamma = ViewSpec.Contrast = ViewSpec.Brightness =
            static_cast<WORD>((data[2] << 8) | data[2]);
        OSDCounter = 1024;
        DeltaTime = 256;
        DrawOSD();
        // Nothing outside the view.
        for (LONG y = 0; y < display.Height; ++y)
            for (LONG x = 0; x < display.Width; ++x) {
                bool inside = x >= display.ViewLeft && x < display.ViewRight &&
                              y >= display.ViewTop && y < display.ViewBottom;
                if (!inside && pixels[y * 320 + 3 * x + 1] != 0) __builtin_trap();
            }
        mycb = saved;
        display.Dispose(&display);
        OSDCounter = 0;
        OSD_Cleanup();
        if (OSDImage) __builtin_trap();
    }
    if (HostHook_LiveAllocations() != live) __builtin_trap();
    return 0;
}
