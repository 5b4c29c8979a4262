// The headless event script parser over any bytes: it must never read past
// the text, and whatever it accepts must be events it can deliver (frames
// 1 or more, never going down; known classes; key codes within 0..255).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "amiga/intuition.h"
#include "platform/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly size bytes, so that a read past the text is caught.
    std::vector<char> text(data, data + size);
    std::vector<ScriptEvent> events;
    std::string error;
    const bool ok = HostInputScript_Parse(text.data(), text.size(), events, error);
    if (!ok && (error.empty() || !events.empty())) std::abort();
    unsigned long last = 1;
    for (const ScriptEvent& e : events) {
        if (e.Frame < last) std::abort();
        last = e.Frame;
        switch (e.Class) {
        case IDCMP_RAWKEY:
            if (e.Code > 0xFF) std::abort();
            break;
        case IDCMP_MOUSEBUTTONS:
            if ((e.Code & 0x7F) < SELECTDOWN || (e.Code & 0x7F) > MIDDLEDOWN) std::abort();
            break;
        case IDCMP_MOUSEMOVE:
        case IDCMP_ACTIVEWINDOW:
        case IDCMP_INACTIVEWINDOW:
            break;
        default:
            std::abort();
        }
    }
    return 0;
}
