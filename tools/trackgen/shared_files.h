// The files every track shares: the wave map, the background picture, the
// glyph sheet of the on-screen display and the car sprite.
#pragma once

#include "picture.h"
#include "track_files.h"

#include <vector>

namespace trackgen {

// 320 × 256 border picture; on the engine's 106-column display every third
// column shows, so it is designed at 106 × 256 and widened.
IndexedPicture MakeBackground();

// 7 rows of 32 bytes: four 8 × 7 glyphs side by side (contrast, brightness,
// gamma, and an unused fourth); a cell is lit when its byte is not 0.
Bytes MakeGlyphSheet();

// A 256 × 256 ripple picture; the engine loads it but draws nothing from it.
IndexedPicture MakeWaveMap();

// Names as the engine opens them inside the track folder.
inline constexpr const char* kWaveMapName = "WaveMap.lcc";
inline constexpr const char* kBackgroundName = "Background.lcc";
inline constexpr const char* kGlyphSheetName = "OSD.cbm";
inline constexpr const char* kCarName = "Cars/Car1.lcc";

std::vector<OutputFile> SharedFiles();

} // namespace trackgen
