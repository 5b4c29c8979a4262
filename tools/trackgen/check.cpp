// The checker: every file present and long enough, the container's lumps,
// the start point, the manifest, and the object text parsed as the engine
// parses it. Files are found and loaded by the engine's own dos layer and
// loader from the track folder the engine enters, and lumps by its walk.
#include "check.h"

#include "check_enhanced.h"
#include "gates_lump.h"
#include "track_files.h"

#include "amiga/dos.h"
#include "amiga/in_folder.h"
#include "game/gates.h"
#include "objects/object_text.h"
#include "objects/objects.h"
#include "render/osd.h"
#include "system/system.h"
#include "track/track.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace trackgen {

namespace fs = std::filesystem;

namespace {

// Sizes the engine reads beside its loader's (track/track.h) and the glyph
// sheet's (render/osd.h): the background of the 320 × 256 screen and the
// car sprite's 19 frames of 128 × 64.
constexpr std::size_t kBackgroundBytes = PaletteSize + 320 * 256;
constexpr std::size_t kCarBytes = PaletteSize + 19 * 64 * 128;
// The smallest container with a lump: its header and one lump header.
constexpr std::size_t kContainerBytes = FirstLumpOffset + LumpHeaderSize;
constexpr std::size_t kHostPathBytes = 4096;

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<Bytes> ReadAll(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A file the engine's LoadFile read, as bytes.
std::optional<Bytes> EngineLoad(const std::string& name) {
    UBYTE* block = LoadFile(name.c_str(), 0);
    if (!block) return std::nullopt;
    Bytes bytes(block, block + BlockSize(block));
    Free(block);
    return bytes;
}

// The four identifier bytes of a lump, printable.
std::string LumpName(const UBYTE* lump) {
    return Printable(std::string(reinterpret_cast<const char*>(lump), 4));
}

class Checker {
  public:
    Checker(const fs::path& trackFile)
        : trackFile_(trackFile), place_(PlaceOf(trackFile.parent_path())), folder_(place_.folder) {}

    CheckReport Run() {
        std::string file = trackFile_.filename().string();
        if (file.size() < 5) {
            Fault("\"" + Printable(file) +
                  "\" is too short a name: the engine replaces its last four characters");
            return report_;
        }
        InFolder here(folder_);
        if (!here.Ok()) {
            Fault("cannot enter the track folder " + Printable(folder_.string()));
            return report_;
        }
        base_ = place_.drawer + file.substr(0, file.size() - 4);
        if (fs::exists(folder_ / kJournalName))
            Fault("an interrupted build left its journal " + std::string(kJournalName) +
                  ": the files may come from two builds (hamscape-trackgen --recover " +
                  Printable(folder_.string()) + " restores one)");
        if (Need(base_ + ".trk", kContainerBytes, "the track container")) CheckContainer();
        Need(base_ + ".alt", HeightFileSize, "the heights (512 × 512)");
        std::optional<Bytes> tex =
            Need(base_ + ".tex", TextureFileSize, "the colours (palette and 512 × 512 indices)");
        if (tex) CheckPaletteLayout(*tex);
        Need("WaveMap.lcc", 1, "the wave map");
        Need("Background.lcc", kBackgroundBytes, "the background picture (320 × 256)");
        Need("Cars/Car1.lcc", kCarBytes, "the car sprite (19 frames of 128 × 64)");
        CheckGlyphs();
        CheckObjects();
        CheckEnhancedFiles(base_, sprites_, report_);
        return report_;
    }

  private:
    void Fault(const std::string& text) { report_.faults.push_back(text); }
    void Warn(const std::string& text) { report_.warnings.push_back(text); }

    // Loads a file as the engine does, by a name relative to the folder it
    // is in; at least minimum bytes are needed.
    std::optional<Bytes> Need(const std::string& name, std::size_t minimum,
                              const std::string& what) {
        const std::string shown = Printable(name);
        char path[kHostPathBytes];
        std::error_code error;
        if (!HostResolvePath(name.c_str(), path, sizeof path) ||
            !fs::is_regular_file(path, error)) {
            Fault(shown + " is missing (" + what + ")");
            return std::nullopt;
        }
        std::optional<Bytes> bytes = EngineLoad(name);
        if (!bytes) {
            Fault(shown + " is empty or cannot be read (" + what +
                  "); the engine treats it as missing");
            return std::nullopt;
        }
        if (bytes->size() < minimum) {
            Fault(shown + " is truncated: " + std::to_string(bytes->size()) + " bytes, " + what +
                  " needs " + std::to_string(minimum));
            return std::nullopt;
        }
        report_.notes.push_back(shown + ": " + std::to_string(bytes->size()) + " bytes");
        return bytes;
    }

    // The engine opens "rdata/OSD.cbm" from the folder it starts in, the
    // one that holds the track folder.
    void CheckGlyphs() {
        const char* what = "the on-screen display glyphs";
        if (Lower(folder_.filename().string()) == "rdata") {
            InFolder start(folder_.parent_path());
            Need("rdata/OSD.cbm", SheetSize, what);
        } else {
            Need("OSD.cbm", SheetSize, what);
        }
    }

    // Names as the host reads them but AmigaDOS would not.
    void CheckPortable(const std::string& who, const std::string& name) {
        const std::string shown = who + " \"" + Printable(name) + "\"";
        if (name.find(':') != std::string::npos)
            Warn(shown + " has a device name, which this engine ignores and AmigaDOS does not");
        if (!name.empty() && name.front() == '/')
            Warn(shown +
                 " starts with \"/\": here an absolute path, to AmigaDOS the parent drawer");
        else if (name.find("//") != std::string::npos || (!name.empty() && name.back() == '/'))
            Warn(shown + " has an empty part, which means the parent drawer");
    }

    // The map build fills cells between samples with the mean level in one
    // group's 32 shades; shades out of order show as speckles.
    void CheckPaletteLayout(const Bytes& tex) {
        std::vector<int> disordered;
        for (int group = 0; group < 8; group++) {
            bool used = false;
            for (std::size_t i = PaletteSize; i < tex.size() && !used; i++)
                used = (tex[i] >> 5) == group;
            if (!used) continue;
            double previous = -1;
            for (int level = 0; level < 32; level++) {
                const UBYTE* e = PaletteEntry(tex.data(), std::size_t(group) * 32 + level);
                double luma =
                    0.299 * e[PaletteRed] + 0.587 * e[PaletteGreen] + 0.114 * e[PaletteBlue];
                if (luma + 8 < previous) {
                    disordered.push_back(group);
                    break;
                }
                previous = std::max(previous, luma);
            }
        }
        for (int group : disordered)
            Warn(base_ + ".tex: the 32 shades of colour group " + std::to_string(group) +
                 " do not run from dark to light, so the cells the map build fills between samples "
                 "get unrelated colours");
    }

    void CheckContainer() {
        const std::string file = Printable(base_ + ".trk");
        UBYTE* trk = LoadFile((base_ + ".trk").c_str(), 0);
        if (!trk) return;
        CheckLumps(file, trk);
        CheckSky(file, trk);
        const UBYTE* start = FindLump(trk, ID_SPPT);
        if (!start)
            Fault(file + ": no \"SpPt\" lump before \"FEnd\" (the start point the car needs)");
        else if (LumpLength(start) < StartPointSize)
            Fault(file + ": the \"SpPt\" lump holds " + std::to_string(LumpLength(start)) +
                  " bytes, the start point needs " + std::to_string(StartPointSize));
        else
            CheckStart(start);
        CheckManifest(file, trk);
        CheckGates(trk);
        Free(trk);
    }

    // The time trial's gates, when the track has them: on the road, in order.
    // The road is looked for only in the .tex built with the container (a
    // foreign one is faulted by the manifest already).
    void CheckGates(const UBYTE* trk) {
        const std::string file = base_ + GatesExtension;
        UBYTE* gates = LoadFile(file.c_str(), 0);
        if (!gates) return;
        UBYTE* tex = LoadFile((base_ + ".tex").c_str(), 0);
        if (tex && !BuiltWith(trk, base_ + ".tex", tex)) {
            Free(tex);
            tex = nullptr;
        }
        for (const std::string& fault :
             GateFaults(gates, BlockSize(gates), tex, tex ? BlockSize(tex) : 0))
            Fault(file + ": " + fault);
        if (tex) Free(tex);
        Free(gates);
    }

    // False when the container's manifest lists name with other bytes.
    static bool BuiltWith(const UBYTE* trk, const std::string& name, const UBYTE* block) {
        const UBYTE* data = FindLump(trk, kManifestId);
        std::vector<ManifestEntry> entries;
        if (!data || !ParseManifest(data, LumpLength(data), entries)) return true;
        for (const ManifestEntry& entry : entries)
            if (entry.name == name)
                return entry.size == BlockSize(block) &&
                       entry.hash == ContentHash(block, BlockSize(block));
        return true;
    }

    // Every lump the engine's walk meets, up to "FEnd".
    void CheckLumps(const std::string& file, const UBYTE* trk) {
        const ULONG size = BlockSize(trk);
        if (ReadBE32(trk) != ID_VTRK) {
            Fault(file + ": not a track container: it does not start with \"VTrk\"");
            return;
        }
        for (std::uint64_t offset = FirstLumpOffset; offset + LumpHeaderSize <= size;
             offset = NextLumpOffset(trk, offset)) {
            const UBYTE* lump = trk + offset;
            const ULONG length = ReadBE32(lump + 4);
            if (ReadBE32(lump) == ID_FEND) return;
            if (length % 4)
                Fault(file + ": lump \"" + LumpName(lump) + "\" has length " +
                      std::to_string(length) +
                      ", not a multiple of 4, so the next lump is looked for at the wrong place");
            if (offset + LumpHeaderSize + length > size) {
                Fault(file + ": lump \"" + LumpName(lump) + "\" at byte " + std::to_string(offset) +
                      " runs past the end of the file");
                return;
            }
        }
        Fault(file + ": no \"FEnd\" lump ends the container");
    }

    void CheckSky(const std::string& file, const UBYTE* trk) {
        const UBYTE* data = FindLump(trk, ID_SKYM);
        if (!data) {
            Fault(file + ": no \"SkyM\" lump before \"FEnd\" (the sky picture's name)");
            return;
        }
        const UBYTE* zero = std::find(data, data + LumpLength(data), 0);
        if (zero == data + LumpLength(data)) {
            Fault(file + ": the \"SkyM\" name is not zero-terminated inside its lump");
            return;
        }
        if (zero == data) {
            Fault(file + ": the \"SkyM\" name is empty");
            return;
        }
        const std::string name(data, zero);
        CheckPortable(file + ": the \"SkyM\" name", name);
        Need(name, SkyMapMinimumSize, "the sky picture named by \"SkyM\" (1024 × 128)");
    }

    // The files the container was written with must still be the ones
    // beside it.
    void CheckManifest(const std::string& file, const UBYTE* trk) {
        const UBYTE* data = FindLump(trk, kManifestId);
        if (!data) {
            Warn(file + " has no manifest (\"Mnfs\"): whether its files come from one build "
                        "cannot be told");
            return;
        }
        std::vector<ManifestEntry> entries;
        if (!ParseManifest(data, LumpLength(data), entries)) {
            Fault(file + ": its manifest (\"Mnfs\") is malformed");
            return;
        }
        if (entries.empty()) {
            Warn(file + ": its manifest (\"Mnfs\") lists no files: whether its files come from "
                        "one build cannot be told");
            return;
        }
        for (const ManifestEntry& entry : entries) {
            std::optional<Bytes> bytes = EngineLoad(entry.name);
            if (!bytes) continue; // reported as missing where the engine needs it
            if (bytes->size() != entry.size ||
                ContentHash(bytes->data(), bytes->size()) != entry.hash)
                Fault(Printable(entry.name) + " does not belong with " + file +
                      ": it is not the file that was built with it (another build's, or changed "
                      "since)");
        }
    }

    void CheckStart(const std::uint8_t* data) {
        static const char* kNames[8] = {"ViewX", "ViewY", "", "ViewAngle",
                                        "CarX",  "CarY",  "", "CarAngle"};
        for (int i : {0, 1, 4, 5}) {
            std::int32_t v = ReadBE32Signed(data + 4 * i);
            if (v < -65535 || v > 65535)
                Fault(std::string("start point ") + kNames[i] + " = " + std::to_string(v) +
                      " overflows when scaled to world units");
            else if (v < 0 || v > 511)
                Warn(std::string("start point ") + kNames[i] + " = " + std::to_string(v) +
                     " lies off the map (0..511); it wraps");
        }
        for (int i : {3, 7}) {
            std::int32_t v = ReadBE32Signed(data + 4 * i);
            if (v < 0 || v > 2879)
                Warn(std::string("start point ") + kNames[i] + " = " + std::to_string(v) +
                     " is outside 0..2879");
        }
    }

    // The object text through the engine's own parser, over the engine's
    // lists, with the track folder as the current directory as during a
    // load: every line the engine would print is reported.
    void CheckObjects() {
        const std::string file = base_ + ".obs";
        std::optional<fs::path> path = FindFileNoCase(folder_, file);
        if (!path) {
            Warn(file + " is missing: the track has no scenery");
            return;
        }
        std::optional<Bytes> text = ReadAll(*path);
        if (!text || text->empty()) {
            Warn(file + " is empty: the track has no scenery");
            return;
        }
        InFolder here(folder_);
        if (!here.Ok()) {
            Fault(file + ": the track folder cannot be entered");
            return;
        }
        // Ground placement reads the map; a flat one is enough for the check.
        UBYTE* savedMap = TrackSpec.TerrainMap;
        auto* map = static_cast<UBYTE*>(Alloc(TerrainMapSize, MEMF_CLEAR));
        auto* block = static_cast<UBYTE*>(Alloc(ULONG(text->size()), 0));
        if (map && block) {
            TrackSpec.TerrainMap = map;
            std::memcpy(block, text->data(), text->size());
            Objects_Cleanup();
            Objects_Setup(); // a missing car sprite is reported above
            const ObjectTextReport report = {&Checker::EngineLine, this};
            SetObjectTextReport(&report);
            engineFile_ = file;
            ParseObjectSpecs(block);
            SetObjectTextReport(nullptr);
            CheckParsed(file);
            Objects_Cleanup();
            TrackSpec.TerrainMap = savedMap;
        } else {
            Fault(file + ": no memory to parse it");
        }
        Free(block);
        Free(map);
    }

    // A line the engine's parser prints: "Defined ..." confirms an object,
    // everything else is a fault.
    static void EngineLine(void* context, const char* line, bool requester) {
        auto* self = static_cast<Checker*>(context);
        const std::string text = line;
        if (!requester && text.rfind("Defined ", 0) == 0)
            ++self->defined_;
        else
            self->Fault(self->engineFile_ + ": " +
                        (requester ? "requester \"" + text + "\"" : text));
    }

    // What the engine made: sprites drawn from rows wider than their spacing,
    // objects that are never drawn or stand off the map.
    void CheckParsed(const std::string& file) {
        int sprites = 0, objects = 0;
        for (Node* n = SpriteList.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
            const auto* s = reinterpret_cast<const SpriteSpec*>(n);
            if (n->ln_Pri == -128 || !s->File || s->Width <= 0 || s->Shift < 0 || s->Shift > 30)
                continue; // the built-in car, or reported by the engine
            ++sprites;
            sprites_.push_back({std::string(s->Name, s->Name + 8), s->Width, s->Height});
            const std::string who = file + ": sprite " + KeyText(s->Name);
            if (s->Width > (1 << s->Shift))
                Fault(who + ": width " + std::to_string(s->Width) +
                      " is wider than its row spacing " + std::to_string(1 << s->Shift) +
                      ", so each row runs into the next");
            else if ((s->Width & (s->Width - 1)) != 0)
                Warn(who + ": width " + std::to_string(s->Width) +
                     " is not a power of two; rows are read " + std::to_string(1 << s->Shift) +
                     " bytes apart");
        }
        bool carSeen = false;
        for (Node* n = ObjectList.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
            if (n->ln_Pri == -128 && !carSeen) { // the built-in car object: the first at -128
                carSeen = true;
                continue;
            }
            const auto* o = reinterpret_cast<const ObjectSpec*>(n);
            ++objects;
            const std::string who = file + ": object at cell (" + std::to_string(o->X >> 14) +
                                    ", " + std::to_string(o->Y >> 14) + ")";
            if (!o->Palette) Warn(who + " has no sprite and is never drawn");
            if (o->Width < 256 || o->Height < 256)
                Fault(who + " has no width or height (at least 1 cell each is needed to draw it)");
            if (n->ln_Pri > 0)
                Warn(who + " has priority " + std::to_string(n->ln_Pri) +
                     "; objects above 0 are never drawn");
            if (o->X < 0 || o->Y < 0 || o->X >= (1 << 24) || o->Y >= (1 << 24))
                Warn(who + " stands off the map (cells 0..1023)");
        }
        report_.notes.push_back(file + ": " + std::to_string(sprites) + " sprites, " +
                                std::to_string(objects) + " objects (" + std::to_string(defined_) +
                                " confirmed)");
    }

    static std::string KeyText(const std::uint8_t key[8]) {
        std::string s;
        for (int i = 0; i < 8; i++)
            s += (key[i] >= 32 && key[i] < 127) ? static_cast<char>(key[i]) : '.';
        return s;
    }

    fs::path trackFile_;
    TrackPlace place_;
    fs::path folder_;        // the track folder the engine enters
    std::string base_;       // the track's name in it, without the extension
    std::string engineFile_; // the .obs the engine is parsing
    int defined_ = 0;        // its "Defined" lines
    CheckReport report_;

    // The sprites the object text defined, for the enhanced view's files.
    std::vector<DesignedSprite> sprites_;
};

} // namespace

TrackPlace PlaceOf(const fs::path& drawer) {
    std::error_code error;
    fs::path absolute = fs::weakly_canonical(fs::absolute(drawer.empty() ? "." : drawer), error);
    if (error) absolute = drawer.empty() ? fs::path(".") : drawer;
    for (fs::path folder = absolute; !folder.empty(); folder = folder.parent_path()) {
        if (Lower(folder.filename().string()) == "rdata") {
            std::string sub;
            for (const fs::path& part : fs::relative(absolute, folder, error))
                if (part != ".") sub += part.string() + "/";
            return {folder, error ? std::string() : sub};
        }
        if (folder == folder.parent_path()) break;
    }
    return {absolute, ""};
}

std::optional<fs::path> FindFileNoCase(const fs::path& folder, const std::string& name) {
    InFolder here(folder);
    char path[kHostPathBytes];
    std::error_code error;
    if (!here.Ok() || !HostResolvePath(name.c_str(), path, sizeof path) ||
        !fs::is_regular_file(path, error))
        return std::nullopt;
    return fs::path(path);
}

CheckReport CheckTrackSet(const fs::path& trackFile) {
    return Checker(trackFile).Run();
}

} // namespace trackgen
