// The track record, whole-file loading, the lump container and track loading.
#include "track/track.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "amiga/dos.h"
#include "amiga/fault.h"
#include "system/system.h"
#include "track/terrain_map.h"

TrackRecord TrackSpec = {};

namespace {

constexpr ULONG ContainerHeaderSize = FirstLumpOffset; // "VTrk", a word never read

// Opens a file and reads at most maximum bytes of it into buffer. The count
// read, or -1 when the file could not be opened.
LONG ReadAbsolute(CONST_STRPTR name, APTR buffer, ULONG maximum) {
    BPTR file = Open(name, MODE_OLDFILE);
    if (!file) return -1;
    Seek(file, 0, OFFSET_END);
    ULONG length = static_cast<ULONG>(Seek(file, 0, OFFSET_BEGINNING));
    LONG count = Read(file, buffer, static_cast<LONG>(length < maximum ? length : maximum));
    Close(file);
    return count;
}

// Puts ext (four characters) over the last four characters of name.
void SetExtension(STRPTR name, const char* ext) {
    std::memcpy(name + std::strlen(name) - 4, ext, 4);
}

void Release(UBYTE*& block) {
    if (block) {
        Free(block);
        block = nullptr;
    }
}

// The loader's refusals also tell the user why (the host's start-up line);
// each returns 0, the failure, so a check reads "return Refuse(...)".
LONG Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
LONG Refuse(const char* format, ...) {
    char text[400];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    HostFault_Set("%s", text);
    return 0;
}

LONG RefuseShort(CONST_STRPTR name, ULONG size, ULONG needed) {
    return Refuse("%s is %lu bytes, at least %lu needed", name, static_cast<unsigned long>(size),
                  static_cast<unsigned long>(needed));
}

// Why a container has no lump with identifier (four characters).
LONG RefuseNoLump(CONST_STRPTR name, const UBYTE* container, const char* identifier) {
    if (BlockSize(container) < ContainerHeaderSize || ReadBE32(container) != ID_VTRK)
        return Refuse("%s is not a track container (it does not start with \"VTrk\")", name);
    return Refuse("%s has no whole \"%s\" lump before \"FEnd\"", name, identifier);
}

// A sky map name inside the "SkyM" data, zero-terminated within the lump.
bool TerminatedWithin(const UBYTE* data, ULONG length) {
    return std::memchr(data, 0, length) != nullptr;
}

// The track builder's journal (docs/formats.md): present while a build
// replaces the files of a folder, or after one was killed, when the folder
// may hold files of two builds. Looked for in the track folder and in the
// track's own drawer; 0 when neither holds one.
LONG RefuseUnfinishedBuild(CONST_STRPTR name) {
    constexpr const char* Journal = ".trackgen-journal";
    std::string drawer = name;
    const std::size_t slash = drawer.find_last_of("/:");
    drawer = slash == std::string::npos ? std::string() : drawer.substr(0, slash + 1);
    for (const std::string& where : {std::string(), drawer}) {
        char path[4096];
        if (!HostResolvePath((where + Journal).c_str(), path, sizeof path)) continue;
        std::string folder = path; // a host path: the journal's folder, then its name
        folder.erase(std::max<std::size_t>(folder.rfind('/'), 1));
        return Refuse("an unfinished build left its journal in %s, so its files may come from two "
                      "builds; run hamscape-trackgen --recover %s",
                      folder.c_str(), folder.c_str());
    }
    return 1;
}

// A container must hold every lump whole, up to its "FEnd": a file cut
// short, or one without its end, is refused rather than drawn from what is
// left. One that is no container at all is refused by the lump searches.
LONG RefuseCutContainer(CONST_STRPTR name, const UBYTE* container) {
    const ULONG size = BlockSize(container);
    if (size < ContainerHeaderSize || ReadBE32(container) != ID_VTRK) return 1;
    std::uint64_t offset = ContainerHeaderSize;
    for (; offset + LumpHeaderSize <= size; offset = NextLumpOffset(container, offset)) {
        if (ReadBE32(container + offset) == ID_FEND) return 1;
        if (offset + LumpHeaderSize + ReadBE32(container + offset + 4) > size)
            return Refuse("%s is cut short: its lump at byte %llu runs past the end (%lu bytes)",
                          name, static_cast<unsigned long long>(offset),
                          static_cast<unsigned long>(size));
    }
    return Refuse("%s is cut short: no \"FEnd\" lump ends it (%lu bytes)", name,
                  static_cast<unsigned long>(size));
}

// The start point's places are scaled by 1 << 15 into world units; beyond
// ±65535 cells of two they do not fit.
LONG RefuseFarStart(CONST_STRPTR name, const UBYTE* start) {
    static const struct {
        ULONG offset;
        const char* word;
    } places[] = {
        {SpPt_ViewX, "ViewX"}, {SpPt_ViewY, "ViewY"}, {SpPt_CarX, "CarX"}, {SpPt_CarY, "CarY"}};
    for (const auto& place : places) {
        const LONG value = ReadBE32Signed(start + place.offset);
        if (value < -65535 || value > 65535)
            return Refuse("the start point of %s has %s = %ld, outside -65535..65535", name,
                          place.word, static_cast<long>(value));
    }
    return 1;
}

} // namespace

UBYTE* LoadFile(CONST_STRPTR name, ULONG kind) {
    BPTR file = Open(name, MODE_OLDFILE);
    if (!file) return nullptr;
    Seek(file, 0, OFFSET_END);
    LONG length = Seek(file, 0, OFFSET_BEGINNING);
    if (length <= 0) {
        Close(file);
        if (length == 0) HostFault_Set("%s is empty", name);
        return nullptr;
    }
    auto* block = static_cast<UBYTE*>(Alloc(static_cast<ULONG>(length), kind));
    if (block) Read(file, block, length);
    Close(file);
    return block;
}

UBYTE* KeepIfWhole(UBYTE* block, CONST_STRPTR name, ULONG needed) {
    if (!block || BlockSize(block) >= needed) return block;
    RefuseShort(name, BlockSize(block), needed);
    Free(block);
    return nullptr;
}

LONG LoadAbsolute(CONST_STRPTR name, APTR buffer, ULONG maximum) {
    return ReadAbsolute(name, buffer, maximum) >= 0 ? 1 : 0;
}

UBYTE* FindLump(const UBYTE* container, ULONG identifier) {
    if (!container) return nullptr;
    ULONG size = BlockSize(container);
    if (size < ContainerHeaderSize || ReadBE32(container) != ID_VTRK) return nullptr;
    // Each step moves on by at least the lump header, so the walk ends at the
    // image's end even without "FEnd"; offsets stay below size + 8 + 2^32.
    std::uint64_t offset = ContainerHeaderSize;
    while (offset + LumpHeaderSize <= size) {
        const UBYTE* lump = container + offset;
        ULONG id = ReadBE32(lump);
        ULONG length = ReadBE32(lump + 4);
        if (id == identifier) {
            // The data must lie inside the image.
            if (offset + LumpHeaderSize + length > size) return nullptr;
            return const_cast<UBYTE*>(lump + LumpHeaderSize);
        }
        if (id == ID_FEND) return nullptr;
        offset = NextLumpOffset(container, offset);
    }
    return nullptr;
}

std::uint64_t NextLumpOffset(const UBYTE* container, std::uint64_t offset) {
    // Summed in 64 bits: in 32 a length near 2^32 would wrap the step to 0 or
    // 4 bytes and the walk would never end (or misread the lumps).
    ULONG length = ReadBE32(container + offset + 4);
    return offset + LumpHeaderSize + (length & ~3u);
}

ULONG LumpLength(const UBYTE* data) {
    return ReadBE32(data - 4);
}

LONG LoadTrack(STRPTR name, const TrackLoadSteps& steps) {
    // 1. A name needs room for the extension.
    if (!name) return 0;
    if (std::strlen(name) < 4) return Refuse("the track name \"%s\" is too short", name);
    // An interrupted build may have left a mixed set: none of it is drawn.
    if (!RefuseUnfinishedBuild(name)) return 0;

    // 2. The wave map, once for all tracks.
    if (!TrackSpec.WaveMap) {
        TrackSpec.WaveMap = LoadFile("WaveMap.lcc", 0);
        if (!TrackSpec.WaveMap) return 0;
    }

    // 3. The container.
    SetExtension(name, ".trk");
    Release(TrackSpec.TrackFile);
    TrackSpec.StartPoint = nullptr;
    TrackSpec.TrackFile = LoadFile(name, 0);
    if (!TrackSpec.TrackFile) return 0;
    if (!RefuseCutContainer(name, TrackSpec.TrackFile)) return 0;
    const std::string trackName = name; // for the reasons of later refusals

    // 4. The sky map it names; it must hold its palette and the sky rows.
    Release(TrackSpec.SkyMap);
    UBYTE* skyName = FindLump(TrackSpec.TrackFile, ID_SKYM);
    if (!skyName) return RefuseNoLump(name, TrackSpec.TrackFile, "SkyM");
    if (!TerminatedWithin(skyName, LumpLength(skyName)))
        return Refuse("the sky name in %s has no zero byte within its \"SkyM\" lump", name);
    TrackSpec.SkyMap = LoadFile(reinterpret_cast<char*>(skyName), 0);
    if (!TrackSpec.SkyMap) return 0;
    if (BlockSize(TrackSpec.SkyMap) < SkyMapMinimumSize) {
        const ULONG size = BlockSize(TrackSpec.SkyMap);
        Release(TrackSpec.SkyMap);
        return RefuseShort(reinterpret_cast<char*>(skyName), size, SkyMapMinimumSize);
    }

    // 5. The sky palette as loaded.
    if (!TrackSpec.LoadedSkyPalette) {
        TrackSpec.LoadedSkyPalette = static_cast<UBYTE*>(Alloc(PaletteSize, 0));
        if (!TrackSpec.LoadedSkyPalette) return 0;
    }
    CopyMemQuick(TrackSpec.SkyMap, TrackSpec.LoadedSkyPalette, PaletteSize);

    // 6. The terrain map block, once.
    if (!TrackSpec.TerrainMap) {
        TrackSpec.TerrainMap = static_cast<UBYTE*>(Alloc(TerrainMapSize, 0));
        if (!TrackSpec.TerrainMap) return 0;
    }

    // 7. The heights, into the start of the map; all of them are needed.
    SetExtension(name, ".alt");
    const LONG heights = ReadAbsolute(name, TrackSpec.TerrainMap, HeightFileSize);
    if (heights < 0) return 0;
    if (heights != LONG(HeightFileSize))
        return RefuseShort(name, static_cast<ULONG>(heights), HeightFileSize);

    // 8. The texture palette block, once.
    if (!TrackSpec.TexturePalette) {
        TrackSpec.TexturePalette = static_cast<UBYTE*>(Alloc(2 * PaletteSize, 0));
        if (!TrackSpec.TexturePalette) return 0;
    }

    // 9. The colour grid with its palette; all of it is needed.
    SetExtension(name, ".tex");
    TrackSpec.TextureFile = LoadFile(name, 0);
    if (!TrackSpec.TextureFile) return 0;
    if (BlockSize(TrackSpec.TextureFile) < TextureFileSize) {
        const ULONG size = BlockSize(TrackSpec.TextureFile);
        Release(TrackSpec.TextureFile);
        return RefuseShort(name, size, TextureFileSize);
    }

    // 10. The palette, as working copy and as loaded copy.
    CopyMemQuick(TrackSpec.TextureFile, TrackSpec.TexturePalette, PaletteSize);
    CopyMemQuick(TrackSpec.TextureFile, TrackSpec.TexturePalette + PaletteSize, PaletteSize);

    // 11-12. The full map; the colour grid is then no longer needed.
    CoalesceTrack(&TrackSpec);
    Release(TrackSpec.TextureFile);

    // 13. The start point places the view; a track without one is refused,
    // since the cars are set up from it.
    UBYTE* start = FindLump(TrackSpec.TrackFile, ID_SPPT);
    if (!start) return RefuseNoLump(trackName.c_str(), TrackSpec.TrackFile, "SpPt");
    if (LumpLength(start) < StartPointSize)
        return Refuse("the \"SpPt\" start point of %s is %lu bytes, at least %lu needed",
                      trackName.c_str(), static_cast<unsigned long>(LumpLength(start)),
                      static_cast<unsigned long>(StartPointSize));
    if (!RefuseFarStart(trackName.c_str(), start)) return 0;
    TrackSpec.StartPoint = start;
    steps.PlaceView(start);

    // 14. The sprite, object and car lists.
    steps.ObjectsCleanup();
    if (!steps.ObjectsSetup()) return 0;

    // 15. The object text, when the track has one.
    SetExtension(name, ".obs");
    Release(TrackSpec.ObjectSpecs);
    TrackSpec.ObjectSpecs = LoadFile(name, 0);
    if (TrackSpec.ObjectSpecs) steps.ParseObjects(TrackSpec.ObjectSpecs);

    return 1;
}

void FreeTrack(const TrackLoadSteps& steps) {
    Release(TrackSpec.WaveMap);
    Release(TrackSpec.TrackFile);
    Release(TrackSpec.SkyMap);
    Release(TrackSpec.LoadedSkyPalette);
    Release(TrackSpec.TerrainMap);
    Release(TrackSpec.TextureFile);
    Release(TrackSpec.TexturePalette);
    Release(TrackSpec.ObjectSpecs);
    TrackSpec.StartPoint = nullptr;
    steps.ObjectsCleanup();
}

std::string TrackFileBeside(CONST_STRPTR trackName, const char* extension) {
    const std::string name = trackName ? trackName : "";
    return name.size() < 4 ? std::string() : name.substr(0, name.size() - 4) + extension;
}
