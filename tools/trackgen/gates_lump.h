// The gates of a built track: its road's centre line as a loop of gates in
// the gates file beside the container (B.gates, one "Gate" lump, read by the
// engine's time trial; apart from the container, so the container stays as
// the designed engine knows it), and the checker's view of them.
#pragma once

#include <string>
#include <vector>

#include "terrain.h"
#include "track_files.h"

namespace trackgen {

// One gate as the lump stores it: the middle in world units, the heading of
// travel in angle units, the width across the road in world units.
struct GateDef {
    std::int32_t x = 0, y = 0, heading = 0, width = 0;
};

// The road's gates, one every kGateSpacing samples of centre line from the
// point start (the start and finish, gate 0), in driving order.
inline constexpr double kGateSpacing = 48;
std::vector<GateDef> GatesOfCourse(const Course& course, int start);

// The gates file of gates: one "Gate" lump; empty when there are no gates.
Bytes GatesFile(const std::vector<GateDef>& gates);

// The checker's faults with a gates file of size bytes, each one line: a
// malformed file or lump, a gate off the road (its middle on a cell whose colour group is not
// the road's in the .tex colour indices, 512 × 512 after the palette), or
// gates out of order (a gate not ahead of the one before it). tex may be
// null when the .tex could not be read; then only the file is checked.
// No file (null), no faults.
std::vector<std::string> GateFaults(const std::uint8_t* file, std::size_t size,
                                    const std::uint8_t* tex, std::size_t texSize);

} // namespace trackgen
