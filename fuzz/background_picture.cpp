// Fuzzes the background picture loader and its drawing: the input's first
// byte picks the picture size the loader is asked for, the rest is the file.
// A file too short for its palette and pixels must yield no object; any
// object made must draw over the whole display without reading past its file,
// and disposal must release everything.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "amiga/in_folder.h"
#include "amiga/test_hooks.h"
#include "display/display.h"
#include "driver/scratch_folder.h"
#include "render/background.h"

namespace {

namespace fs = std::filesystem;

// Picture sizes the loader is asked for (width, height).
constexpr LONG Sizes[][2] = {{320, 256}, {106, 256}, {1, 1}, {17, 3}, {0, 5}, {-4, 2}};

const fs::path& Folder() {
    static const fuzz::ScratchFolder folder("background");
    return folder.Path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const LONG* picture = Sizes[data[0] % (sizeof(Sizes) / sizeof(Sizes[0]))];
    {
        std::ofstream out(Folder() / "Background.lcc", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    InFolder here(Folder());
    long live = HostHook_LiveAllocations();

    BackgroundPicture* background = Background_Create("Background.lcc", picture[0], picture[1]);
    bool fits = picture[0] > 0 && picture[1] > 0 &&
                size - 1 >= 1024 + std::size_t(picture[0]) * std::size_t(picture[1]);
    if ((background != nullptr) != fits) __builtin_trap();
    if (background) {
        ChunkyDisplay* display = C2PH_NewMemory(320, 256);
        background->Draw(background, display);
        display->Dispose(display);
        background->Dispose(background);
    }
    if (HostHook_LiveAllocations() != live) __builtin_trap();
    return 0;
}
