// The enhanced view's files of a track (docs/formats.md): the look file
// B.enh with the haze and horizon colours and the pictures it names, the sky
// and the scenery sprites at 4 × the designed size, and the shared car at
// 4 ×. They lie beside the designed files, which stay byte for byte as they
// were: the designed engine never reads them and the .trk's manifest does
// not list them, so every track hash stays the same.
#pragma once

#include "builder.h"
#include "picture.h"
#include "track_files.h"

#include "enhanced/assets.h"

#include <string>
#include <vector>

namespace trackgen {

// A picture file: the header ("HRGB", version, width, height of a frame,
// frames), then red, green, blue and alpha (cover) of every pixel, rows from
// the top, in runs of equal pixels. frames divides the canvas's height.
Bytes PictureFileBytes(const Canvas& canvas, int frames);

// The picture file beside a designed picture: its extension (".lcc")
// becomes ".rgba".
std::string EnhancedPictureName(const std::string& designedName);

// Adds a track's enhanced files to its designed ones (TrackBuild::Files(),
// the .trk last), before the .trk, so that one file set covers them all.
void AddEnhancedFiles(const TrackBuild& track, std::vector<OutputFile>& files);

// The shared files of the enhanced view: the car's 19 frames at 4 ×.
std::vector<OutputFile> EnhancedSharedFiles();

} // namespace trackgen
