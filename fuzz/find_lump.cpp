// Fuzzes the lump walk: any image, searched for every identifier the engine
// uses and for one taken from the input, must be walked without reading past
// its end (the image sits in a block of exactly its length).
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "system/system.h"
#include "track/track.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 20) return 0;
    auto* image = static_cast<UBYTE*>(Alloc(static_cast<ULONG>(size), 0));
    if (!image) return 0;
    std::memcpy(image, data, size);
    ULONG other = size >= 12 ? ReadBE32(image + size - 4) : 0;
    for (ULONG id : {ID_SKYM, ID_SPPT, ID_FEND, other}) {
        const UBYTE* found = FindLump(image, id);
        if (!found) continue;
        // The data found lies inside the image, all of it.
        if (found < image + 16 || found + LumpLength(found) > image + size) __builtin_trap();
        volatile UBYTE sink = 0;
        for (ULONG i = 0; i < LumpLength(found); i++)
            sink = sink ^ found[i];
    }
    Free(image);
    return 0;
}
