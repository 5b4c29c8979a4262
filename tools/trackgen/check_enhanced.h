// Checking the enhanced view's files of a track set: the look file B.enh,
// the pictures it names and the shared 4 × car.
#pragma once

#include "check.h"

#include <string>
#include <vector>

namespace trackgen {

// A sprite as the object text defines it: its name key and size in texels.
struct DesignedSprite {
    std::string key;
    int width = 0, height = 0;
};

// Called by the checker with the track folder current; base is the track's
// name there without its extension, sprites those its object text defined.
// A missing look file or car is a warning (the enhanced view falls back to
// the designed pictures); a damaged one, a picture it names that is missing,
// damaged, of the wrong size or from another build is a fault.
void CheckEnhancedFiles(const std::string& base, const std::vector<DesignedSprite>& sprites,
                        CheckReport& report);

} // namespace trackgen
