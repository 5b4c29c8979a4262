// The checker: every file present and long enough, the container's lumps,
// the start point, and the object text parsed as the engine parses it.
#include "check.h"

#include "track_files.h"

#include "amiga/dos.h"
#include "objects/object_text.h"
#include "objects/objects.h"
#include "system/system.h"
#include "track/track.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace trackgen {

namespace fs = std::filesystem;

namespace {

// Sizes the engine reads.
constexpr std::size_t kPaletteBytes = 1024;
constexpr std::size_t kAltBytes = 512 * 512;
constexpr std::size_t kTexBytes = kPaletteBytes + 512 * 512;
constexpr std::size_t kSkyBytes = kPaletteBytes + 1024 * 128;
constexpr std::size_t kBackgroundBytes = kPaletteBytes + 320 * 256;
constexpr std::size_t kGlyphBytes = 7 * 32;
constexpr std::size_t kCarBytes = kPaletteBytes + 19 * 64 * 128;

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

class Checker {
  public:
    Checker(const fs::path& trackFile) : trackFile_(trackFile), folder_(trackFile.parent_path()) {
        if (folder_.empty()) folder_ = ".";
    }

    CheckReport Run() {
        std::string file = trackFile_.filename().string();
        if (file.size() < 5) {
            Fault("\"" + file +
                  "\" is too short a name: the engine replaces its last four characters");
            return report_;
        }
        base_ = file.substr(0, file.size() - 4);
        std::optional<Bytes> trk = Need(file, 16, "the track container");
        if (trk) CheckContainer(*trk);
        Need(base_ + ".alt", kAltBytes, "the heights (512 × 512)");
        std::optional<Bytes> tex =
            Need(base_ + ".tex", kTexBytes, "the colours (palette and 512 × 512 indices)");
        if (tex) CheckPaletteLayout(*tex);
        Need("WaveMap.lcc", 1, "the wave map");
        Need("Background.lcc", kBackgroundBytes, "the background picture (320 × 256)");
        Need("Cars/Car1.lcc", kCarBytes, "the car sprite (19 frames of 128 × 64)");
        if (FindFileNoCase(folder_, "OSD.cbm"))
            Need("OSD.cbm", kGlyphBytes, "the on-screen display glyphs");
        else if (FindFileNoCase(folder_ / "..", "rdata/OSD.cbm"))
            NeedAt(folder_ / "..", "rdata/OSD.cbm", kGlyphBytes, "the on-screen display glyphs");
        else
            Fault("OSD.cbm is missing (the engine opens \"rdata/OSD.cbm\" from the folder it "
                  "starts in)");
        CheckObjects();
        return report_;
    }

  private:
    void Fault(const std::string& text) { report_.faults.push_back(text); }
    void Warn(const std::string& text) { report_.warnings.push_back(text); }

    std::optional<Bytes> NeedAt(const fs::path& folder, const std::string& name,
                                std::size_t minimum, const std::string& what) {
        std::optional<fs::path> path = FindFileNoCase(folder, name);
        if (!path) {
            Fault(name + " is missing (" + what + ")");
            return std::nullopt;
        }
        std::optional<Bytes> bytes = ReadAll(*path);
        if (!bytes) {
            Fault(name + " cannot be read (" + what + ")");
            return std::nullopt;
        }
        if (bytes->empty()) {
            Fault(name + " is empty (" + what + "); the engine treats an empty file as missing");
            return std::nullopt;
        }
        if (bytes->size() < minimum) {
            Fault(name + " is truncated: " + std::to_string(bytes->size()) + " bytes, " + what +
                  " needs " + std::to_string(minimum));
            return std::nullopt;
        }
        report_.notes.push_back(name + ": " + std::to_string(bytes->size()) + " bytes");
        return bytes;
    }

    std::optional<Bytes> Need(const std::string& name, std::size_t minimum,
                              const std::string& what) {
        return NeedAt(folder_, name, minimum, what);
    }

    // The map build fills cells between samples with the mean level in one
    // group's 32 shades; shades out of order show as speckles.
    void CheckPaletteLayout(const Bytes& tex) {
        std::vector<int> disordered;
        for (int group = 0; group < 8; group++) {
            bool used = false;
            for (std::size_t i = kPaletteBytes; i < tex.size() && !used; i++)
                used = (tex[i] >> 5) == group;
            if (!used) continue;
            double previous = -1;
            for (int level = 0; level < 32; level++) {
                const std::uint8_t* e = &tex[4 * (group * 32 + level)];
                double luma = 0.299 * e[1] + 0.587 * e[2] + 0.114 * e[3];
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

    void CheckContainer(const Bytes& trk) {
        const std::string file = base_ + ".trk";
        if (GetBE32(trk.data()) != 0x5654726B) {
            Fault(file + " does not start with \"VTrk\"");
            return;
        }
        std::size_t offset = 8;
        bool ended = false, haveSky = false, haveStart = false;
        while (offset + 8 <= trk.size()) {
            std::string id(reinterpret_cast<const char*>(&trk[offset]), 4);
            std::uint32_t length = GetBE32(&trk[offset + 4]);
            if (id == "FEnd") {
                ended = true;
                break;
            }
            if (length % 4)
                Fault(file + ": lump \"" + id + "\" has length " + std::to_string(length) +
                      ", not a multiple of 4, so the next lump is looked for at the wrong place");
            if (offset + 8 + length > trk.size()) {
                Fault(file + ": lump \"" + id + "\" at byte " + std::to_string(offset) +
                      " runs past the end of the file");
                return;
            }
            const std::uint8_t* data = &trk[offset + 8];
            if (id == "SkyM" && !haveSky) {
                haveSky = true;
                const std::uint8_t* zero = std::find(data, data + length, 0);
                if (zero == data + length)
                    Fault(file + ": the \"SkyM\" name is not zero-terminated inside its lump");
                else if (zero == data)
                    Fault(file + ": the \"SkyM\" name is empty");
                else
                    Need(std::string(data, zero), kSkyBytes,
                         "the sky picture named by \"SkyM\" (1024 × 128)");
            } else if (id == "SpPt" && !haveStart) {
                haveStart = true;
                if (length < 32)
                    Fault(file + ": the \"SpPt\" lump holds " + std::to_string(length) +
                          " bytes, the start point needs 32");
                else
                    CheckStart(data);
            }
            offset += 8 + (length & ~3u);
        }
        if (!ended) Fault(file + ": no \"FEnd\" lump ends the container");
        if (!haveSky) Fault(file + ": no \"SkyM\" lump before \"FEnd\" (the sky picture's name)");
        if (!haveStart)
            Fault(file + ": no \"SpPt\" lump before \"FEnd\" (the start point the car needs)");
    }

    void CheckStart(const std::uint8_t* data) {
        static const char* kNames[8] = {"ViewX", "ViewY", "", "ViewAngle",
                                        "CarX",  "CarY",  "", "CarAngle"};
        for (int i : {0, 1, 4, 5}) {
            std::int32_t v = static_cast<std::int32_t>(GetBE32(data + 4 * i));
            if (v < -65535 || v > 65535)
                Fault(std::string("start point ") + kNames[i] + " = " + std::to_string(v) +
                      " overflows when scaled to world units");
            else if (v < 0 || v > 511)
                Warn(std::string("start point ") + kNames[i] + " = " + std::to_string(v) +
                     " lies off the map (0..511); it wraps");
        }
        for (int i : {3, 7}) {
            std::int32_t v = static_cast<std::int32_t>(GetBE32(data + 4 * i));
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
        BPTR lock = Lock(fs::absolute(folder_).c_str(), ACCESS_READ);
        if (!lock) {
            Fault(file + ": the track folder cannot be entered");
            return;
        }
        BPTR previous = CurrentDir(lock);
        // Ground placement reads the map; a flat one is enough for the check.
        UBYTE* savedMap = TrackSpec.TerrainMap;
        auto* map = static_cast<UBYTE*>(Alloc(0x200000, 0x10000));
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
        CurrentDir(previous);
        UnLock(lock);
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

    fs::path trackFile_, folder_;
    std::string base_;
    std::string engineFile_; // the .obs the engine is parsing
    int defined_ = 0;        // its "Defined" lines
    CheckReport report_;
};

} // namespace

std::optional<fs::path> FindFileNoCase(const fs::path& folder, const std::string& name) {
    fs::path current = folder;
    std::string rest = name;
    std::size_t colon = rest.find(':');
    if (colon != std::string::npos) rest = rest.substr(colon + 1);
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t slash = rest.find('/', start);
        std::string part =
            rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? rest.size() + 1 : slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current /= "..";
            continue;
        }
        std::error_code error;
        if (fs::exists(current / part, error)) {
            current /= part;
            continue;
        }
        bool found = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(current, error)) {
            if (Lower(entry.path().filename().string()) == Lower(part)) {
                current = entry.path();
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    std::error_code error;
    if (!fs::is_regular_file(current, error)) return std::nullopt;
    return current;
}

CheckReport CheckTrackSet(const fs::path& trackFile) {
    return Checker(trackFile).Run();
}

} // namespace trackgen
