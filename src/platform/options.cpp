// Start-up options of the hamscape program.
#include "platform/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

HostOptions options;

constexpr const char* Usage =
    "usage: hamscape [options]\n"
    "Run in a folder that holds RData/. Without --track, a file requester asks for the track.\n"
    "\n"
    "  --track PATH       load this track instead of asking (PATH relative to RData/)\n"
    "  --headless         run without a window (virtual clock, scripted input)\n"
    "  --frames N         end after N shown frames, as Esc would\n"
    "  --shot-dir DIR     folder for screenshots (window: F12; headless: see --shot-every)\n"
    "  --shot-every K     headless: write a screenshot every K frames\n"
    "  --input FILE       headless: feed the event script FILE\n"
    "  --scale MODE       integer (default), aspect or stretch\n"
    "  --smooth           smooth scaling instead of sharp pixels\n"
    "  --fullscreen       start fullscreen (Alt+Enter toggles)\n"
    "  --no-vsync         do not wait for the vertical blank\n"
    "  --help             show this text\n";

bool ParseCount(const char* text, long& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0) return false;
    out = value;
    return true;
}

} // namespace

HostOptions& Options() { return options; }

int HostParseOptions(int argc, char** argv) {
    options = HostOptions{};
    for (int i = 1; i < argc; i++) {
        std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needs_value = [&]() {
            if (value) return true;
            std::fprintf(stderr, "hamscape: %s needs a value (see --help)\n", argv[i]);
            return false;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (arg == "--headless") {
            options.Headless = true;
        } else if (arg == "--smooth") {
            options.Smooth = true;
        } else if (arg == "--fullscreen") {
            options.Fullscreen = true;
        } else if (arg == "--no-vsync") {
            options.NoVsync = true;
        } else if (arg == "--track" || arg == "--shot-dir" || arg == "--input") {
            if (!needs_value()) return 2;
            (arg == "--track" ? options.Track : arg == "--shot-dir" ? options.ShotDir : options.InputScript) = value;
            i++;
        } else if (arg == "--frames" || arg == "--shot-every") {
            if (!needs_value()) return 2;
            if (!ParseCount(value, arg == "--frames" ? options.Frames : options.ShotEvery)) {
                std::fprintf(stderr, "hamscape: %s wants a whole number, not \"%s\"\n", argv[i], value);
                return 2;
            }
            i++;
        } else if (arg == "--scale") {
            if (!needs_value()) return 2;
            std::string_view mode = value;
            if (mode == "integer") options.Scale = ScaleMode::Integer;
            else if (mode == "aspect") options.Scale = ScaleMode::Aspect;
            else if (mode == "stretch") options.Scale = ScaleMode::Stretch;
            else {
                std::fprintf(stderr, "hamscape: --scale is integer, aspect or stretch, not \"%s\"\n", value);
                return 2;
            }
            i++;
        } else {
            std::fprintf(stderr, "hamscape: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }
    return -1;
}
