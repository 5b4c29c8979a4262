// hamscape-render's option parser over any command lines: the input's zero
// bytes separate the arguments (at most 16). It must either refuse with a
// reason or give a request the renderer can take: a view size 0..10, a scale
// 1..16, a track and a picture named.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/fields.h"
#include "render_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args = fuzz::SplitFields(data, size, 16);
    std::vector<const char*> argv{"hamscape-render"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::string error;
    const auto options =
        render_tool::ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), error);
    if (!options) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (options->Help) return 0;
    const render_tool::RenderOptions& o = *options;
    if (o.Request.ViewSize < 0 || o.Request.ViewSize > 10 || o.Scale < 1 || o.Scale > 16)
        std::abort();
    if (o.Request.Track.empty() || o.Out.empty()) std::abort();
    return 0;
}
