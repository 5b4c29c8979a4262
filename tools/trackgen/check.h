// Checking a track set the way the engine will read it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trackgen {

struct CheckReport {
    std::vector<std::string> faults;   // the track will not load or will show wrongly
    std::vector<std::string> warnings; // legal, but probably not meant
    std::vector<std::string> notes;    // what was checked
};

// Checks B.trk and everything it brings in: B.alt, B.tex, B.obs, the sky
// picture its "SkyM" names, the sprites its object text names, and the
// shared files (WaveMap.lcc, Background.lcc, OSD.cbm, Cars/Car1.lcc).
CheckReport CheckTrackSet(const std::filesystem::path& trackFile);

// Finds a file by a name relative to folder, matching every path
// component without regard to letter case as the engine does.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    const std::string& name);

} // namespace trackgen
