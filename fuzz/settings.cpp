// The settings file's reader over any bytes: a refused text names a line and
// changes nothing; an accepted one holds only values the window can use, and
// writing it out and reading it back gives the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/settings.h"

namespace {

bool Same(const HostSettings& a, const HostSettings& b) {
    return a.HasPosition == b.HasPosition && (!a.HasPosition || (a.X == b.X && a.Y == b.Y)) &&
           a.Width == b.Width && a.Height == b.Height && a.Scale == b.Scale &&
           a.Smooth == b.Smooth && a.Fullscreen == b.Fullscreen && a.NoVsync == b.NoVsync &&
           a.HintShown == b.HintShown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    HostSettings settings;
    std::string error;
    if (!HostSettings_Parse(text, settings, error)) {
        if (error.rfind("line ", 0) != 0 || !Same(settings, HostSettings{})) std::abort();
        return 0;
    }
    if (settings.Width < 0 || settings.Height < 0 ||
        static_cast<int>(settings.Scale) > static_cast<int>(ScaleMode::Stretch))
        std::abort();
    HostSettings again;
    if (!HostSettings_Parse(HostSettings_Format(settings), again, error) || !Same(settings, again))
        std::abort();
    return 0;
}
