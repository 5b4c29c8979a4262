// The enhanced renderer's extra pictures and colours of a track: the look
// file B.enh beside the track (haze, horizon, the 4 × sky and sprites it
// names) and the shared 4 × car, read through the engine's own file calls.
// Every read is bounded by the length LoadFile gave; a damaged file is left
// out with one line and the designed picture is used.
#include "enhanced/assets.h"

#include "system/system.h"
#include "track/track.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

EnhancedLook EnhancedTrackLook;

namespace {

// The look file's fixed part: magic, version, the track's length and hash,
// haze, horizon.
constexpr ULONG LookHeaderSize = 28;
// An entry: length, hash, then its name.
constexpr ULONG EntryHeaderSize = 12;
constexpr ULONG KeySize = 8;
// More sprites than any object text could define.
constexpr ULONG MaxSprites = 4096;
// The fallback's rows: the two below the horizon row 88.
constexpr LONG FallbackFirstRow = 89, FallbackRows = 2, SkyRowBytes = 1024;

struct LoadedSprite {
    std::array<UBYTE, 8> Key;
    EnhancedPicture Picture;
};
std::vector<LoadedSprite> Sprites;

// The colour of a palette entry (unused, red, green, blue).
void ReadColour(const UBYTE* entry, UBYTE colour[3]) {
    colour[0] = entry[PaletteRed];
    colour[1] = entry[PaletteGreen];
    colour[2] = entry[PaletteBlue];
}

// An entry at offset: length, hash, a zero-terminated name padded to a
// multiple of 4. offset moves past it; null on success.
const char* ReadEntry(const UBYTE* data, ULONG length, ULONG& offset, EnhancedFileEntry& entry) {
    if (length - offset < EntryHeaderSize) return "an entry runs past the end";
    entry.Size = ReadBE32(data + offset);
    entry.Hash = std::uint64_t(ReadBE32(data + offset + 4)) << 32 | ReadBE32(data + offset + 8);
    offset += EntryHeaderSize;
    const UBYTE* name = data + offset;
    const UBYTE* zero = std::find(name, data + length, 0);
    if (zero == data + length) return "a picture name is not zero-terminated";
    if (zero == name) return "a picture name is empty";
    entry.Name.assign(name, zero);
    const ULONG used = ULONG(zero - name) + 1;
    const ULONG padded = (used + 3) & ~3u;
    if (length - offset < padded) return "a picture name's padding runs past the end";
    offset += padded;
    return nullptr;
}

// Reads a picture file; false when it is missing or damaged (one line).
bool LoadPicture(const std::string& name, EnhancedPicture& out, bool sky) {
    UBYTE* block = LoadFile(name.c_str(), 0);
    if (!block) return false;
    const char* why = EnhancedAssets_ParsePicture(block, BlockSize(block), out);
    Free(block);
    if (!why && sky &&
        (out.Width != EnhancedSkyWidth || out.Height != EnhancedSkyHeight || out.Frames != 1))
        why = "not one frame of 4096 x 512";
    if (!why) return true;
    std::printf("%s is damaged (%s); the designed picture is used\n", name.c_str(), why);
    out = EnhancedPicture{};
    return false;
}

void UseSkyFallback() {
    EnhancedTrackLook.FromTrack = false;
    const UBYTE* palette =
        TrackSpec.LoadedSkyPalette ? TrackSpec.LoadedSkyPalette : TrackSpec.SkyMap;
    if (!palette || !TrackSpec.SkyMap) return;
    EnhancedAssets_SkyFallback(palette, TrackSpec.SkyMap + PaletteSize, EnhancedTrackLook.Haze,
                               EnhancedTrackLook.Horizon);
}

} // namespace

const char* EnhancedAssets_ParseLook(const UBYTE* data, ULONG length, EnhancedLookFile& out) {
    out = EnhancedLookFile{};
    if (!data || length < LookHeaderSize) return "shorter than its header";
    if (ReadBE32(data) != ID_HLOK) return "it does not start with \"HLok\"";
    if (ReadBE32(data + 4) != EnhancedFileVersion) return "not version 1";
    out.TrackSize = ReadBE32(data + 8);
    out.TrackHash = std::uint64_t(ReadBE32(data + 12)) << 32 | ReadBE32(data + 16);
    ReadColour(data + 20, out.Haze);
    ReadColour(data + 24, out.Horizon);
    ULONG offset = LookHeaderSize;
    if (const char* why = ReadEntry(data, length, offset, out.Sky)) return why;
    if (length - offset < 4) return "the sprite count runs past the end";
    const ULONG count = ReadBE32(data + offset);
    offset += 4;
    if (count > MaxSprites) return "more than 4096 sprites";
    for (ULONG i = 0; i < count; ++i) {
        EnhancedFileEntry entry;
        if (length - offset < KeySize) return "a sprite key runs past the end";
        std::memcpy(entry.Key, data + offset, KeySize);
        offset += KeySize;
        if (const char* why = ReadEntry(data, length, offset, entry)) return why;
        out.Sprites.push_back(std::move(entry));
    }
    if (offset != length) return "bytes follow its last entry";
    return nullptr;
}

const char* EnhancedAssets_ParsePicture(const UBYTE* data, ULONG length, EnhancedPicture& out) {
    out = EnhancedPicture{};
    if (!data || length < EnhancedPictureHeaderSize) return "shorter than its header";
    if (ReadBE32(data) != ID_HRGB) return "it does not start with \"HRGB\"";
    if (ReadBE32(data + 4) != EnhancedPictureVersion) return "not version 2";
    const ULONG width = ReadBE32(data + 8), height = ReadBE32(data + 12),
                frames = ReadBE32(data + 16);
    if (width < 1 || width > ULONG(EnhancedPictureMaxSide) || height < 1 ||
        height > ULONG(EnhancedPictureMaxSide))
        return "its width or height is not 1..8192";
    if (frames < 1 || frames > ULONG(EnhancedPictureMaxFrames)) return "its frames are not 1..64";
    const std::uint64_t pixels = std::uint64_t(width) * height * frames;
    // Every run is 5 bytes for at most 256 pixels: refused before any
    // allocation when the file cannot hold them all.
    const ULONG runs = (length - EnhancedPictureHeaderSize) / EnhancedPictureRunSize;
    if (pixels > std::uint64_t(runs) * EnhancedPictureMaxRun)
        return "it ends before its last pixel";
    std::vector<UBYTE> rgba;
    rgba.reserve(std::size_t(pixels * 4));
    ULONG offset = EnhancedPictureHeaderSize;
    for (std::uint64_t done = 0; done < pixels;
         done += data[offset] + 1u, offset += EnhancedPictureRunSize) {
        if (length - offset < EnhancedPictureRunSize) return "it ends before its last pixel";
        if (data[offset] + 1u > pixels - done) return "a run goes past its last pixel";
        for (ULONG i = 0; i <= data[offset]; i++)
            rgba.insert(rgba.end(), data + offset + 1, data + offset + EnhancedPictureRunSize);
    }
    if (offset != length) return "bytes follow its last pixel";
    out.Width = LONG(width);
    out.Height = LONG(height);
    out.Frames = LONG(frames);
    out.Rgba = std::move(rgba);
    return nullptr;
}

void EnhancedAssets_SkyFallback(const UBYTE* palette, const UBYTE* rows, UBYTE haze[3],
                                UBYTE horizon[3]) {
    ULONG sum[3] = {};
    for (LONG r = FallbackFirstRow; r < FallbackFirstRow + FallbackRows; ++r)
        for (LONG c = 0; c < SkyRowBytes; ++c) {
            const UBYTE* entry = PaletteEntry(palette, rows[r * SkyRowBytes + c]);
            for (int k = 0; k < 3; ++k)
                sum[k] += entry[PaletteRed + k];
        }
    constexpr ULONG count = FallbackRows * SkyRowBytes;
    for (int k = 0; k < 3; ++k)
        haze[k] = horizon[k] = UBYTE((sum[k] + count / 2) / count);
}

void EnhancedAssets_Load(CONST_STRPTR trackName) {
    EnhancedAssets_Cleanup();
    LoadedSprite car;
    std::memcpy(car.Key.data(), EnhancedCarKey, KeySize);
    if (LoadPicture(EnhancedCarName, car.Picture, false)) Sprites.push_back(std::move(car));
    const std::string lookName = TrackFileBeside(trackName, EnhancedLookExtension);
    UBYTE* block = lookName.empty() ? nullptr : LoadFile(lookName.c_str(), 0);
    if (!block) {
        UseSkyFallback();
        return;
    }
    EnhancedLookFile look;
    const char* why = EnhancedAssets_ParseLook(block, BlockSize(block), look);
    Free(block);
    if (why) {
        std::printf("%s is damaged (%s); the designed pictures are used\n", lookName.c_str(), why);
        UseSkyFallback();
        return;
    }
    std::copy_n(look.Haze, 3, EnhancedTrackLook.Haze);
    std::copy_n(look.Horizon, 3, EnhancedTrackLook.Horizon);
    EnhancedTrackLook.FromTrack = true;
    LoadPicture(look.Sky.Name, EnhancedTrackLook.Sky, true);
    for (const EnhancedFileEntry& entry : look.Sprites) {
        LoadedSprite sprite;
        std::copy_n(entry.Key, KeySize, sprite.Key.begin());
        if (LoadPicture(entry.Name, sprite.Picture, false)) Sprites.push_back(std::move(sprite));
    }
}

void EnhancedAssets_Cleanup() {
    EnhancedTrackLook = EnhancedLook{};
    Sprites.clear();
    Sprites.shrink_to_fit();
}

const EnhancedPicture* EnhancedAssets_Sprite(const UBYTE name[8]) {
    if (!name) return nullptr;
    for (const LoadedSprite& sprite : Sprites)
        if (std::memcmp(sprite.Key.data(), name, KeySize) == 0) return &sprite.Picture;
    return nullptr;
}
