// The replay reader over any bytes: it must never read past the text, and
// what it accepts must be a replay it wrote (formatting it again gives the
// same bytes, and reading that gives the same steps).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly size bytes, so that a read past the text is caught.
    std::vector<char> text(data, data + size);
    Replay replay;
    std::string error;
    if (!HostReplay_Parse(text.data(), text.size(), replay, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string again = HostReplay_Format(replay);
    if (again != std::string(text.begin(), text.end())) std::abort();
    Replay second;
    if (!HostReplay_Parse(again.data(), again.size(), second, error)) std::abort();
    if (second.Steps.size() != replay.Steps.size() || second.Track != replay.Track ||
        second.TrackHash != replay.TrackHash)
        std::abort();
    return 0;
}
