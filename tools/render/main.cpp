// hamscape-render: draws one frame of a track with the engine's renderers and
// writes it as a PNG, without a window.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/png_writer.h"
#include "render_frame.h"

namespace {

constexpr const char* Usage =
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

bool ParseInt(std::string_view text, std::int32_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "hamscape-render: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    render_tool::FrameRequest request;
    std::string out, wide;
    std::int32_t scale = 1;
    std::string positional[2];
    int positionals = 0;

    struct IntOption {
        const char* Name;
        std::optional<std::int32_t>* Value;
    };
    const IntOption camera[] = {{"--x", &request.X},         {"--y", &request.Y},
                                {"--z", &request.Z},         {"--yaw", &request.Yaw},
                                {"--pitch", &request.Pitch}, {"--roll", &request.Roll}};

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (arg == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (arg == "--depth") {
            request.DepthView = true;
            continue;
        }
        if (arg == "--no-background") {
            request.Background = false;
            continue;
        }
        bool matched = false;
        for (const IntOption& option : camera) {
            if (arg != option.Name) continue;
            const char* text = value(arg);
            std::int32_t number;
            if (!text || !ParseInt(text, number))
                return Fail(std::string(option.Name) + " wants a whole number (see --help)");
            *option.Value = number;
            matched = true;
        }
        if (matched) continue;
        if (arg == "--size" || arg == "--scale") {
            const char* text = value(arg);
            std::int32_t number;
            if (!text || !ParseInt(text, number))
                return Fail(std::string(arg) + " wants a whole number (see --help)");
            if (arg == "--size")
                request.ViewSize = number;
            else
                scale = number;
            if (arg == "--scale" && (number < 1 || number > 16))
                return Fail("--scale runs from 1 to 16");
            continue;
        }
        if (arg == "--wide") {
            const char* text = value(arg);
            if (!text) return Fail("--wide needs a file name (see --help)");
            wide = text;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-')
            return Fail("unknown option " + std::string(arg) + " (see --help)");
        if (positionals == 2) return Fail("one track and one picture, please (see --help)");
        positional[positionals++] = std::string(arg);
    }
    if (positionals != 2) {
        std::fputs(Usage, stderr);
        return 2;
    }
    request.Track = positional[0];
    out = positional[1];

    std::string error;
    std::optional<render_tool::Frame> frame = render_tool::RenderFrame(request, error);
    if (!frame) {
        std::fprintf(stderr, "hamscape-render: %s\n", error.c_str());
        return 1;
    }
    if (!WritePNG(out.c_str(), frame->Width, frame->Height, frame->Rgb.data(), frame->Width * 3)) {
        std::fprintf(stderr, "hamscape-render: cannot write %s\n", out.c_str());
        return 1;
    }
    if (!wide.empty()) {
        int width, height;
        std::vector<std::uint8_t> rgb = render_tool::WidenFrame(*frame, scale, width, height);
        if (!WritePNG(wide.c_str(), width, height, rgb.data(), width * 3)) {
            std::fprintf(stderr, "hamscape-render: cannot write %s\n", wide.c_str());
            return 1;
        }
    }
    std::printf("camera X %d Y %d Z %d yaw %d pitch %d roll %d, view size %d\n", frame->X, frame->Y,
                frame->Z, frame->Yaw, frame->Pitch, frame->Roll, request.ViewSize);
    return 0;
}
