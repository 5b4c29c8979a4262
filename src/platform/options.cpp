// Start-up options of the hamscape program.
#include "platform/options.h"

#include <cerrno>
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
    "  --frames N         end after N shown frames (1 to 2147483647), as Esc would\n"
    "  --shot-dir DIR     folder for screenshots (window: F12; headless: see --shot-every);\n"
    "                     default: hamscape/ in the pictures folder (~/Pictures/hamscape)\n"
    "  --shot-every K     headless: write a screenshot every K frames (0: none); a\n"
    "                     screenshot that cannot be written ends the run with status 1\n"
    "  --input FILE       headless: feed the event script FILE\n"
    "  --record FILE      write a replay of this run to FILE (docs/replays.md)\n"
    "  --play FILE        play the replay FILE back: its track, its input and timing\n"
    "  --video FILE       write what is shown as a video, FILE.mp4 (H.264) or .webm (VP9)\n"
    "  --scale MODE       integer (default), aspect or stretch\n"
    "  --smooth           smooth scaling instead of sharp pixels (--no-smooth: sharp)\n"
    "  --fullscreen       start fullscreen, Alt+Enter toggles (--windowed: in a window)\n"
    "  --no-vsync         do not wait for the vertical blank (--vsync: wait)\n"
    "  --fps              show the frame rate over the window (F2 toggles)\n"
    "  --enhanced         enhanced mode: the picture in true colour at the render size, the\n"
    "                     terrain out to the horizon from any height (docs/fidelity.md);\n"
    "                     --no-enhanced: as designed\n"
    "  --render WxH       the enhanced mode's render size, 64x64 to 7680x4320 (implies\n"
    "                     --enhanced); default: the window's size in pixels (headless 1280x1024)\n"
    "  --threads N        enhanced mode: draw on N threads (1 to 64); default: the cores, at most "
    "8\n"
    "  --save-settings    remember this run's scale, smoothing, fullscreen, vsync and\n"
    "                     enhanced mode\n"
    "  --reset-settings   forget the remembered window settings\n"
    "  --help             show this text\n"
    "\n"
    "In the window: F1 shows the keys, F2 the frame rate, F3 pauses, F12 saves a screenshot.\n"
    "Window runs remember the window's size, place and settings in\n"
    "$XDG_CONFIG_HOME/hamscape/settings.ini; options given here count for this run only.\n";

constexpr long MaxCount = 2147483647; // frames: over a year at 50 a second
constexpr long MaxThreads = 64;

// A count from least to most; false, with the complaint printed, for
// anything else (strtol would quietly clamp a huge one).
bool ParseCount(const char* option, const char* text, long least, long& out, long most = MaxCount) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-' || text[0] == '+' || text[0] == ' ') {
        std::fprintf(stderr, "hamscape: %s wants a whole number, not \"%s\"\n", option, text);
        return false;
    }
    if (errno == ERANGE || value < least || value > most) {
        std::fprintf(stderr, "hamscape: %s runs from %ld to %ld, not %s\n", option, least, most,
                     text);
        return false;
    }
    out = value;
    return true;
}

// The render size's bounds: from a thumbnail to an 8K screen.
constexpr long MinRenderSide = 64;
constexpr long MaxRenderWidth = 7680, MaxRenderHeight = 4320;

// One side of a size: digits only, within least..most.
bool ParseSide(std::string_view text, long least, long most, long& out) {
    if (text.empty() || text.size() > 5) return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < least || value > most) return false;
    out = value;
    return true;
}

// A size "WxH" within the render size's bounds; false, with the complaint
// printed, for anything else.
bool ParseSize(const char* option, const char* text, long& width, long& height) {
    const std::string_view size = text;
    const std::size_t x = size.find('x');
    long w = 0, h = 0;
    if (x == std::string_view::npos ||
        !ParseSide(size.substr(0, x), MinRenderSide, MaxRenderWidth, w) ||
        !ParseSide(size.substr(x + 1), MinRenderSide, MaxRenderHeight, h)) {
        std::fprintf(stderr,
                     "hamscape: %s wants WIDTHxHEIGHT from %ldx%ld to %ldx%ld, not \"%s\"\n",
                     option, MinRenderSide, MinRenderSide, MaxRenderWidth, MaxRenderHeight, text);
        return false;
    }
    width = w;
    height = h;
    return true;
}

// The options that take no value: the flag each one sets, and to what.
struct Switch {
    const char* Name;
    bool HostOptions::*Flag;
    bool Value;
};
constexpr Switch Switches[] = {
    {"--headless", &HostOptions::Headless, true},
    {"--smooth", &HostOptions::Smooth, true},
    {"--no-smooth", &HostOptions::Smooth, false},
    {"--fullscreen", &HostOptions::Fullscreen, true},
    {"--windowed", &HostOptions::Fullscreen, false},
    {"--no-vsync", &HostOptions::NoVsync, true},
    {"--vsync", &HostOptions::NoVsync, false},
    {"--fps", &HostOptions::Fps, true},
    {"--reset-settings", &HostOptions::ResetSettings, true},
    {"--save-settings", &HostOptions::SaveSettings, true},
    {"--enhanced", &HostOptions::Enhanced, true},
    {"--no-enhanced", &HostOptions::Enhanced, false},
};

const Switch* FindSwitch(std::string_view name) {
    for (const Switch& s : Switches)
        if (name == s.Name) return &s;
    return nullptr;
}

} // namespace

HostOptions& Options() {
    return options;
}

int HostParseOptions(int argc, char** argv, const HostOptions& base) {
    options = base;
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
        } else if (const Switch* s = FindSwitch(arg)) {
            options.*(s->Flag) = s->Value;
        } else if (arg == "--track" || arg == "--shot-dir" || arg == "--input" ||
                   arg == "--record" || arg == "--play" || arg == "--video") {
            if (!needs_value()) return 2;
            (arg == "--track"      ? options.Track
             : arg == "--shot-dir" ? options.ShotDir
             : arg == "--record"   ? options.Record
             : arg == "--play"     ? options.Play
             : arg == "--video"    ? options.Video
                                   : options.InputScript) = value;
            i++;
        } else if (arg == "--frames" || arg == "--shot-every") {
            if (!needs_value()) return 2;
            const bool frames = arg == "--frames";
            // --frames 0 would never end: no limit is the default, not a value.
            if (!ParseCount(argv[i], value, frames ? 1 : 0,
                            frames ? options.Frames : options.ShotEvery))
                return 2;
            i++;
        } else if (arg == "--render") {
            if (!needs_value()) return 2;
            if (!ParseSize(argv[i], value, options.RenderWidth, options.RenderHeight)) return 2;
            options.Enhanced = true;
            i++;
        } else if (arg == "--threads") {
            if (!needs_value() || !ParseCount(argv[i], value, 1, options.Threads, MaxThreads))
                return 2;
            i++;
        } else if (arg == "--scale") {
            if (!needs_value()) return 2;
            std::string_view mode = value;
            if (mode == "integer")
                options.Scale = ScaleMode::Integer;
            else if (mode == "aspect")
                options.Scale = ScaleMode::Aspect;
            else if (mode == "stretch")
                options.Scale = ScaleMode::Stretch;
            else {
                std::fprintf(
                    stderr, "hamscape: --scale is integer, aspect or stretch, not \"%s\"\n", value);
                return 2;
            }
            i++;
        } else {
            std::fprintf(stderr, "hamscape: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }
    // A replay being played is not recorded again: its file is the record.
    if (!options.Record.empty() && !options.Play.empty()) {
        std::fprintf(stderr, "hamscape: --record and --play do not go together (see --help)\n");
        return 2;
    }
    return -1;
}
