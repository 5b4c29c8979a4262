// Checking a track set the way the engine will read it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/option_table.h" // Printable

namespace trackgen {

struct CheckReport {
    std::vector<std::string> faults;   // the track will not load or will show wrongly
    std::vector<std::string> warnings; // legal, but probably not meant
    std::vector<std::string> notes;    // what was checked
};

// Checks B.trk and everything it brings in, found as the engine finds them
// from the track folder it enters (PlaceOf): B.alt, B.tex, B.obs, the sky
// picture its "SkyM" names, the files of its manifest, the sprites its object
// text names, and the shared files (WaveMap.lcc, Background.lcc, OSD.cbm,
// Cars/Car1.lcc).
CheckReport CheckTrackSet(const std::filesystem::path& trackFile);

// Where a track in a folder stands for the engine: the engine makes "RData"
// its current directory and the requester returns names relative to it, so
// the track folder is the nearest folder named RData (in any letter case)
// holding the given one, and drawer the way down from it ("" or ending in
// "/"). Without one the given folder itself is the track folder.
struct TrackPlace {
    std::filesystem::path folder;
    std::string drawer;
};
TrackPlace PlaceOf(const std::filesystem::path& folder);

// Finds a file by a name relative to folder with the engine's own dos layer
// (letter case ignored: an exact match first, else the first in name order).
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    const std::string& name);

} // namespace trackgen
