// The files of a track set as the engine reads them: the lump container, the
// start point, the height and colour grids, and writing a set of files so
// that a failed run leaves nothing half-written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace trackgen {

using Bytes = std::vector<std::uint8_t>;

void PutBE32(Bytes& out, std::uint32_t value);
std::uint32_t GetBE32(const std::uint8_t* p);

// The start point lump: coordinates in units of two map cells (one source
// grid sample), bearings in eighths of a degree from +Y towards +X.
struct StartPoint {
    std::int32_t viewX = 0, viewY = 0, viewAngle = 0;
    std::int32_t carX = 0, carY = 0, carAngle = 0;
};

// The angle the start point stores for a heading (0 along +X, growing
// towards +Y, 2880 a turn): 720 - heading, brought into 0..2879.
std::int32_t BearingFromHeading(double headingUnits);

// One file of a set: a name relative to the track folder and its bytes.
struct OutputFile {
    std::string name;
    Bytes bytes;
};

// B.trk: "VTrk", the length of what follows, then the lumps "SkyM" (the sky
// file name, zero-terminated and padded to a multiple of 4), "SpPt", the
// manifest "Mnfs" of members when there are any, and "FEnd".
Bytes MakeContainer(const std::string& skyName, const StartPoint& start,
                    const std::vector<OutputFile>& members = {});

// The manifest: the files written with the container, so that a checker can
// tell files of another build. Data: the count, then for each file its size,
// its 64-bit FNV-1a hash (high word first) and its name as the engine opens
// it, zero-terminated and padded to a multiple of 4. The engine's lump
// search steps over it.
inline constexpr std::uint32_t kManifestId = 0x4D6E6673; // "Mnfs"
struct ManifestEntry {
    std::string name;
    std::uint32_t size = 0;
    std::uint64_t hash = 0;
};
std::uint64_t ContentHash(const std::uint8_t* data, std::size_t size);
// Reads a manifest's data of length bytes; false when it is malformed.
bool ParseManifest(const std::uint8_t* data, std::size_t length,
                   std::vector<ManifestEntry>& entries);

// Writes every file under folder as one set, so that after any failure, or
// a kill at any moment, the folder holds either the whole old set or the
// whole new one. A name given twice is written once (its bytes must agree).
// First any interrupted set is recovered (RecoverFileSet). Then a journal
// (kJournalName) lists the names; each file is written to name + ".part";
// the journal is marked "renaming"; each existing file is renamed to
// name + ".old" and its new version into place, in the given order (put the
// .trk last); the journal is marked "done", the ".old" files and the journal
// are removed. A failure rolls the folder back to the old set; message says
// what went wrong.
bool WriteFileSet(const std::filesystem::path& folder, const std::vector<OutputFile>& files,
                  std::string& message);

// Finishes (journal "done") or rolls back (otherwise) a set whose writing
// was interrupted; true when the folder holds no journal afterwards.
bool RecoverFileSet(const std::filesystem::path& folder, std::string& message);

inline constexpr const char* kJournalName = ".trackgen-journal";

// Test hook: the rename (counted from 1 over every rename of one
// WriteFileSet or RecoverFileSet, roll-back included) that fails as if the
// file system refused it; 0 for none. The environment variable
// HAMSCAPE_TRACKGEN_KILL_AT_RENAME=k makes the process raise SIGKILL just
// before its k-th rename instead.
void SetRenameFault(int rename);

} // namespace trackgen
