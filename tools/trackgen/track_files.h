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

// B.trk: "VTrk", the length of what follows, then the lumps "SkyM" (the sky
// file name, zero-terminated and padded to a multiple of 4), "SpPt" and
// "FEnd".
Bytes MakeContainer(const std::string& skyName, const StartPoint& start);

// One file of a set: a name relative to the track folder and its bytes.
struct OutputFile {
    std::string name;
    Bytes bytes;
};

// Writes every file under folder: each to a temporary name first, then all
// renamed into place in the given order (put the .trk last). A name given
// twice is written once (its bytes must agree). On failure
// the temporary files are removed and message says what went wrong.
bool WriteFileSet(const std::filesystem::path& folder, const std::vector<OutputFile>& files,
                  std::string& message);

} // namespace trackgen
