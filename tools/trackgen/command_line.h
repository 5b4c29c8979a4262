// The builder's command line: its usage text and the parse of its options
// into a record, checked for sense before anything is read or written.
#pragma once

#include "raster.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace trackgen {

// The help text of --help (and of a run without options).
std::string Usage();

struct Options {
    std::optional<std::string> demo, style, out, name, height, colour, check, preview, view,
        recover;
    std::uint64_t seed = 1;
    bool stretch = false, forceShared = false, noEnhanced = false, help = false;
    bool version = false; // --version: show the version and do nothing else
    int seamless = 0;
    std::optional<int> water;
    std::optional<RasterWindow> window;
    std::optional<double> metresPerStep;
    std::optional<std::pair<double, double>> heightRange;
    std::optional<std::array<double, 3>> start;
};

// False with one line in error for an unknown option, a missing or
// malformed value, or options that do not go together.
bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error);

} // namespace trackgen
