// The command line of hamscape-render.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "render_frame.h"

namespace render_tool {

// The help text of --help.
std::string Usage();

struct RenderOptions {
    FrameRequest Request;   // the track and the camera
    std::string Out;        // the picture to write
    std::string Wide;       // --wide FILE.png, or empty
    std::int32_t Scale = 1; // --scale N for the --wide picture, 1 to 16
    bool Help = false;      // --help: show Usage and do nothing else
    bool Version = false;   // --version: show the version and do nothing else
};

// Reads argv (argc entries, the program name first). Nothing, with one line
// in error saying what is wrong, when the command line is not usable.
std::optional<RenderOptions> ParseRenderOptions(int argc, const char* const* argv,
                                                std::string& error);

} // namespace render_tool
