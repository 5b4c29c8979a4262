// CoalesceTrack over a .tex image of any length: the build must never read
// past the image, and every sample must land on its cell with its colour
// (or colour 0 where the image ends early).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "system/system.h"
#include "track/terrain_map.h"

namespace {
UBYTE* map;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!map) map = static_cast<UBYTE*>(Alloc(0x200000, 0x10000));
    if (!map || size > 0x80000) return 0;
    auto* texture = static_cast<UBYTE*>(Alloc(size ? static_cast<ULONG>(size) : 1, 0));
    if (!texture) return 0;
    if (size) std::memcpy(texture, data, size);
    for (ULONG i = 0; i < 0x40000; i++)
        map[i] = static_cast<UBYTE>(i * 131 + size);

    TrackRecord track{};
    track.TerrainMap = map;
    track.TextureFile = size ? texture : nullptr;
    CoalesceTrack(&track);

    for (ULONG i = 0; i < 0x40000; i++) {
        ULONG r = i / 512, c = i % 512;
        const UBYTE* cell = map + 2 * ((2 * r + 1) * 1024 + 2 * c + 1);
        UBYTE colour = 1024 + i < size ? data[1024 + i] : 0;
        if (cell[0] != static_cast<UBYTE>(i * 131 + size) || cell[1] != colour) std::abort();
    }
    Free(texture);
    return 0;
}
