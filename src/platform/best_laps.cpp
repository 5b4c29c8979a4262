// best_laps — the time trial's best laps as files in the data folder. See
// best_laps.h.
#include "platform/best_laps.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/whole_file.h"
#include "platform/xdg.h"

namespace {

namespace fs = std::filesystem;

// Parse compares the whole first line with this text, so a file with any other first line is
// rejected before its numbers are read.
constexpr const char* Magic = "hamscape lap 1";
constexpr std::size_t MaximumFile = 4u << 20;

// Load and Save are handed out as plain function pointers, so what HostBestLaps_Use was told
// reaches them through these variables. 0 means no particular lap is wanted.
std::uint64_t wantedGhost = 0;
std::uint64_t loadedGhost = 0;
// Set by Load and cleared only by HostBestLaps_Use, so a later load that succeeds does not take it
// back.
bool ghostMissing = false;

// The results are part of file names on disk, so a change here would leave existing laps
// unfindable. The bytes are taken as unsigned because a signed char above 0x7F would extend its
// sign into the upper bits of the hash.
std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001B3ull;
    return hash;
}

std::string Hex(std::uint64_t value) {
    // Sixteen digits and the terminator. Zero padding keeps every name the same width: 0x2A
    // becomes 000000000000002a.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

fs::path BestFile(std::uint64_t track) {
    return fs::path(HostBestLaps_Folder()) / (Hex(track) + ".lap");
}

fs::path KeptFile(std::uint64_t track, std::uint64_t lap) {
    return fs::path(HostBestLaps_Folder()) / (Hex(track) + "-" + Hex(lap) + ".lap");
}

// Reads the lap file at path into lap; its hash in hash.
bool LoadFile(const fs::path& path, LapRecording* lap, std::uint64_t& hash) {
    std::string text;
    // A file that cannot be read, as on a track's first run, gives false without a message here;
    // only one that fails to parse is reported below.
    if (HostWholeFile_Read(path, MaximumFile, text) != WholeFileFault::None) return false;
    if (!HostBestLaps_Parse(text.data(), text.size(), *lap)) {
        std::fprintf(stderr, "hamscape: the best lap %s is damaged; it is not used\n",
                     path.c_str());
        return false;
    }
    // Hashed from the bytes as read, not from the parsed lap, so it matches the hash Save puts in
    // a kept lap's name.
    hash = Fnv1a(text);
    return true;
}

LONG Load(std::uint64_t track, LapRecording* lap) {
    std::uint64_t hash = 0;
    // Cleared first, so a load that fails leaves 0 and not the hash of an earlier one.
    loadedGhost = 0;
    if (HostBestLaps_Folder().empty()) return 0;
    if (wantedGhost == 0) {
        if (!LoadFile(BestFile(track), lap, hash)) return 0;
        loadedGhost = hash;
        return 1;
    }
    // A replay's ghost: the best lap now, or one kept since it was beaten.
    for (const fs::path& path : {BestFile(track), KeptFile(track, wantedGhost)})
        if (LoadFile(path, lap, hash) && hash == wantedGhost) {
            loadedGhost = hash;
            return 1;
        }
    // Here lap may hold a best lap with another hash, or part of a damaged one; the caller must go
    // by the result, not by the contents.
    ghostMissing = true;
    std::fprintf(stderr, "hamscape: the replay's ghost lap %s is not in %s\n",
                 Hex(wantedGhost).c_str(), HostBestLaps_Folder().c_str());
    return 0;
}

// No times are compared: the lap passed in becomes the best one. The old file must be renamed
// before the write, which goes to the same name.
LONG Save(std::uint64_t track, const LapRecording* lap) {
    const std::string folder = HostBestLaps_Folder();
    if (folder.empty()) return 0;
    std::error_code error;
    fs::create_directories(folder, error);
    // The lap it beats stays, under its own hash.
    std::string old;
    if (HostWholeFile_Read(BestFile(track), MaximumFile, old) == WholeFileFault::None)
        fs::rename(BestFile(track), KeptFile(track, Fnv1a(old)), error);
    if (std::string why; HostWholeFile_Write(BestFile(track), HostBestLaps_Format(*lap), why))
        return 1;
    std::fprintf(stderr, "hamscape: cannot save the best lap to %s\n", BestFile(track).c_str());
    return 0;
}

} // namespace

std::string HostBestLaps_Folder() {
    const std::string data = HostXdg_DataHome();
    // An empty data folder stays empty instead of turning into "/hamscape/laps"; Load and Save
    // test for that and do nothing.
    return data.empty() ? data : data + "/hamscape/laps";
}

BestLapStore HostBestLaps_Use(bool save, std::uint64_t ghost) {
    wantedGhost = ghost;
    loadedGhost = 0;
    ghostMissing = false;
    return {Load, save ? Save : nullptr};
}

std::uint64_t HostBestLaps_GhostHash() {
    return loadedGhost;
}

bool HostBestLaps_GhostFound() {
    // Also true before any load and when no particular ghost was asked for.
    return !ghostMissing;
}

// Each count comes before its list, so Parse knows how many entries to read. A lap of 3000 ticks
// with one gate at 1200 starts "time 3000", "gates 1", "g 1200", each on its own line.
std::string HostBestLaps_Format(const LapRecording& lap) {
    std::string text = std::string(Magic) + "\n";
    // Even with 64-bit longs the longest line, a sample, has 86 characters.
    char line[96];
    std::snprintf(line, sizeof line, "time %lu\ngates %ld\n",
                  static_cast<unsigned long>(lap.LapTicks), static_cast<long>(lap.GateCount));
    text += line;
    for (LONG g = 0; g < lap.GateCount; g++) {
        std::snprintf(line, sizeof line, "g %lu\n", static_cast<unsigned long>(lap.GateTicks[g]));
        text += line;
    }
    std::snprintf(line, sizeof line, "samples %ld\n", static_cast<long>(lap.SampleCount));
    text += line;
    for (LONG i = 0; i < lap.SampleCount; i++) {
        const LapSample& s = lap.Samples[i];
        std::snprintf(line, sizeof line, "s %lu %ld %ld %ld\n", static_cast<unsigned long>(s.Ticks),
                      static_cast<long>(s.X), static_cast<long>(s.Y), static_cast<long>(s.Heading));
        text += line;
    }
    return text + "end\n";
}

// Fills lap as it goes, so after false it may be partly overwritten.
bool HostBestLaps_Parse(const char* text, std::size_t length, LapRecording& lap) {
    std::istringstream in(std::string(text, length));
    std::string line, word;
    if (!std::getline(in, line) || line != Magic) return false;
    // Wider than the fields they end up in, so negative and oversized numbers are seen and refused
    // before the casts narrow them.
    long long time = 0, gates = 0, samples = 0;
    if (!(in >> word >> time) || word != "time" || time <= 0 || time > 0xFFFFFFFFll) return false;
    // The bound is checked before the loop uses the count to index GateTicks; the sample count
    // below is treated alike.
    if (!(in >> word >> gates) || word != "gates" || gates < 0 || gates > MaximumGates)
        return false;
    lap.LapTicks = static_cast<ULONG>(time);
    lap.GateCount = static_cast<LONG>(gates);
    for (LONG g = 0; g < lap.GateCount; g++) {
        long long ticks = 0;
        // A gate cannot lie after the lap's end: with time 3000, 3000 passes and 3001 fails.
        if (!(in >> word >> ticks) || word != "g" || ticks < 0 || ticks > time) return false;
        lap.GateTicks[g] = static_cast<ULONG>(ticks);
    }
    if (!(in >> word >> samples) || word != "samples" || samples < 0 || samples > MaximumLapSamples)
        return false;
    lap.SampleCount = static_cast<LONG>(samples);
    for (LONG i = 0; i < lap.SampleCount; i++) {
        long long ticks = 0, x = 0, y = 0, heading = 0;
        if (!(in >> word >> ticks >> x >> y >> heading) || word != "s" || ticks < 0 ||
            ticks > time || x < 0 || x > 0xFFFFFF || y < 0 || y > 0xFFFFFF || heading < 0 ||
            heading >= 2880)
            return false;
        lap.Samples[i] = {static_cast<ULONG>(ticks), static_cast<LONG>(x), static_cast<LONG>(y),
                          static_cast<LONG>(heading)};
    }
    // The closing word shows that the file was not cut short, and nothing but white space may
    // follow it.
    return static_cast<bool>(in >> word) && word == "end" && !(in >> word);
}
