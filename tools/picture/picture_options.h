// The command line of hamscape-picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace picture_tool {

// The help text of --help.
std::string Usage();

// One FILE.lcc:WIDTH[xFRAMEHEIGHT] of the command line.
struct PictureFile {
    std::string Path;    // the picture file
    int Width = 0;       // its width in pixels, at least 1
    int FrameHeight = 0; // rows a frame; 0: all of them
    std::string Given;   // the word as given, for messages
};

struct PictureOptions {
    std::string Out;                // the sheet to write
    std::vector<PictureFile> Files; // in the order given
    int Columns = 0;                // --columns N: frames a row; 0: all in one row
    bool Transparent = false;       // --transparent: index 0 as a checkerboard
    bool Help = false;              // --help: show Usage and do nothing else
    bool Version = false;           // --version: show the version and do nothing else
};

// Reads argv (argc entries, the program name first). Nothing, with one line
// in error saying what is wrong, when the command line is not usable.
std::optional<PictureOptions> ParsePictureOptions(int argc, const char* const* argv,
                                                  std::string& error);

} // namespace picture_tool
