// Fuzzes the enhanced view's loader: the input's first byte picks which file
// it stands for, the rest is that file. Mode 0: the look file B.enh, beside
// a whole picture "P.rgba" (which a look file may name). Mode 1: the picture
// "P.rgba", named as the sky and as a sprite by a whole look file. Whatever
// loads must hold exactly its pixels, and clean-up must leave nothing.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "amiga/big_endian.h"
#include "amiga/in_folder.h"
#include "amiga/test_hooks.h"
#include "driver/scratch_folder.h"
#include "enhanced/assets.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fuzz::ScratchFolder folder("enhanced");
    return folder.Path();
}

void Write(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(Folder() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A picture of 8 × 4, one frame.
std::vector<UBYTE> WholePicture() {
    std::vector<UBYTE> out;
    for (ULONG word : {ID_HRGB, EnhancedPictureVersion, 8u, 4u, 1u})
        PutBE32(out, word);
    out.insert(out.end(), {31, 0x80, 0x80, 0x80, 0x80}); // one run of all 32 pixels
    return out;
}

// A look file naming P.rgba as the sky and as the sprite "Sprite01".
std::vector<UBYTE> WholeLook() {
    std::vector<UBYTE> out;
    for (ULONG word : {ID_HLOK, EnhancedFileVersion, 0u, 0u, 0u, 0x00102030u, 0x00405060u})
        PutBE32(out, word);
    auto entry = [&out] {
        for (int i = 0; i < 3; i++)
            PutBE32(out, 0);
        const char name[8] = "P.rgba";
        out.insert(out.end(), name, name + 8);
    };
    entry();
    PutBE32(out, 1);
    const char key[] = "Sprite01";
    out.insert(out.end(), key, key + 8);
    entry();
    return out;
}

void CheckPicture(const EnhancedPicture& p) {
    if (p.Width == 0) {
        if (!p.Rgba.empty()) __builtin_trap();
        return;
    }
    if (std::size_t(p.Width) * std::size_t(p.Height) * std::size_t(p.Frames) * 4 != p.Rgba.size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool lookMode = data[0] % 2 == 0;
    if (lookMode) {
        Write("B.enh", data + 1, size - 1);
        const std::vector<UBYTE> picture = WholePicture();
        Write("P.rgba", picture.data(), picture.size());
    } else {
        const std::vector<UBYTE> look = WholeLook();
        Write("B.enh", look.data(), look.size());
        Write("P.rgba", data + 1, size - 1);
    }
    // The parsers on the input itself.
    EnhancedLookFile parsed;
    EnhancedAssets_ParseLook(data + 1, ULONG(size - 1), parsed);
    EnhancedPicture picture;
    if (!EnhancedAssets_ParsePicture(data + 1, ULONG(size - 1), picture)) CheckPicture(picture);

    InFolder here(Folder());
    long live = HostHook_LiveAllocations();
    char name[] = "B.trk";
    EnhancedAssets_Load(name);
    CheckPicture(EnhancedTrackLook.Sky);
    const UBYTE key[8] = {'S', 'p', 'r', 'i', 't', 'e', '0', '1'};
    if (const EnhancedPicture* sprite = EnhancedAssets_Sprite(key)) CheckPicture(*sprite);
    EnhancedAssets_Cleanup();
    if (HostHook_LiveAllocations() != live) __builtin_trap();
    return 0;
}
