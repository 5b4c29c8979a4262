// The command line of hamscape-render.
#include "render_options.h"

#include <charconv>
#include <string_view>

namespace render_tool {

const char* const Usage =
    "usage: hamscape-render [options] TRACK.trk OUT.png\n"
    "Draws one frame of the track (sky, terrain, scenery, optionally the depth picture) into the\n"
    "engine's 106 x 256 chunky buffer and writes it as a PNG of that size.\n"
    "\n"
    "  --x N, --y N      camera position in world units (16384 a map cell);\n"
    "                    default: the track's start point\n"
    "  --z N             camera height (8192 a height step); default 0, which the\n"
    "                    terrain renderer raises to 40 steps above the ground below\n"
    "  --yaw A           heading in angle units (2880 a turn); default: the start heading\n"
    "  --pitch A         positive looks down; default 0\n"
    "  --roll A          positive raises the left side; default 0\n"
    "  --size S          view size 0 (whole display) .. 10; default 4, as the engine starts\n"
    "  --depth           show the depth buffer instead of the picture (engine state 2)\n"
    "  --no-background   leave the border black instead of painting Background.lcc\n"
    "  --wide FILE.png   also write the frame as the screen shows it: each chunky pixel\n"
    "                    three pixels wide (318 x 256)\n"
    "  --scale N         scale the --wide picture by N in both directions; default 1\n"
    "  --help            show this text\n";

namespace {

// A whole number that fits 32 bits; from_chars refuses a huge one.
bool ParseInt(std::string_view text, std::int32_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<RenderOptions> ParseRenderOptions(int argc, const char* const* argv,
                                                std::string& error) {
    RenderOptions o;
    std::string positional[2];
    int positionals = 0;
    struct IntOption {
        const char* Name;
        std::optional<std::int32_t>* Value;
    };
    const IntOption camera[] = {{"--x", &o.Request.X},         {"--y", &o.Request.Y},
                                {"--z", &o.Request.Z},         {"--yaw", &o.Request.Yaw},
                                {"--pitch", &o.Request.Pitch}, {"--roll", &o.Request.Roll}};
    auto fail = [&](std::string message) -> std::optional<RenderOptions> {
        error = std::move(message);
        return std::nullopt;
    };

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help") {
            o.Help = true;
            return o;
        }
        if (arg == "--depth") {
            o.Request.DepthView = true;
            continue;
        }
        if (arg == "--no-background") {
            o.Request.Background = false;
            continue;
        }
        std::optional<std::int32_t>* target = nullptr;
        for (const IntOption& option : camera)
            if (arg == option.Name) target = option.Value;
        if (target || arg == "--size" || arg == "--scale") {
            std::int32_t number;
            if (!value || !ParseInt(value, number))
                return fail(std::string(arg) + " wants a whole number (see --help)");
            ++i;
            if (target)
                *target = number;
            else if (arg == "--size" && (number < 0 || number > 10))
                return fail("--size runs from 0 to 10");
            else if (arg == "--scale" && (number < 1 || number > 16))
                return fail("--scale runs from 1 to 16");
            else
                (arg == "--size" ? o.Request.ViewSize : o.Scale) = number;
            continue;
        }
        if (arg == "--wide") {
            if (!value) return fail("--wide needs a file name (see --help)");
            o.Wide = value;
            ++i;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-')
            return fail("unknown option " + std::string(arg) + " (see --help)");
        if (arg.empty()) return fail("an empty name (see --help)");
        if (positionals == 2) return fail("one track and one picture, please (see --help)");
        positional[positionals++] = std::string(arg);
    }
    if (positionals != 2) return fail("give a track and the picture to write (see --help)");
    o.Request.Track = positional[0];
    o.Out = positional[1];
    return o;
}

} // namespace render_tool
