// hamscape-render: draws one frame of a track with the engine's renderers and
// writes it as a PNG, without a window.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "platform/version.h"
#include "render_frame.h"
#include "render_options.h"

namespace {

// The status 2 marks a command line that cannot be used. Failures after parsing return 1 instead,
// so a calling script can tell the two apart.
int Fail(const std::string& message) {
    std::fprintf(stderr, "hamscape-render: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<render_tool::RenderOptions> options =
        render_tool::ParseRenderOptions(argc, argv, error);
    if (!options) return Fail(error);
    // The version is tested first, so it wins when both flags are set. Both tests come before the
    // request is used, as the parser accepts --help without any file names.
    if (options->Version) {
        std::printf("hamscape-render %s\n", HamscapeVersion);
        return 0;
    }
    if (options->Help) {
        std::fputs(render_tool::Usage().c_str(), stdout);
        return 0;
    }
    const render_tool::FrameRequest& request = options->Request;
    const std::string& out = options->Out;
    const std::string& wide = options->Wide;

    std::optional<render_tool::Frame> frame = render_tool::RenderFrame(request, error);
    if (!frame) {
        std::fprintf(stderr, "hamscape-render: %s\n", error.c_str());
        return 1;
    }
    // The last number is the length of a row in bytes: 106 pixels of three bytes make 318.
    if (!WritePNG(out.c_str(), frame->Width, frame->Height, frame->Rgb.data(), frame->Width * 3,
                  &error)) {
        std::fprintf(stderr, "hamscape-render: cannot write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    // The plain picture is already on disk here, so a failure below leaves it there and still
    // returns 1.
    if (!wide.empty()) {
        int width, height;
        std::vector<std::uint8_t> rgb =
            render_tool::WidenFrame(*frame, options->Scale, width, height);
        if (!WritePNG(wide.c_str(), width, height, rgb.data(), width * 3, &error)) {
            std::fprintf(stderr, "hamscape-render: cannot write %s: %s\n", wide.c_str(),
                         error.c_str());
            return 1;
        }
    }
    // The camera comes from the frame, not the request, so defaults and the raised Z show as they
    // were drawn.
    std::printf("camera X %d Y %d Z %d yaw %d pitch %d roll %d, view size %d\n", frame->X, frame->Y,
                frame->Z, frame->Yaw, frame->Pitch, frame->Roll, request.ViewSize);
    return 0;
}
