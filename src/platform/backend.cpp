// backend — choosing the back-end of a run.
//
// LIMITATIONS: chosen once, at start-up.
// DEPENDENCIES: options.h.
#include "platform/backend.h"

#include "platform/options.h"

namespace {
const HostBackend* started = nullptr;
} // namespace

bool HostDisplay_Start() {
    // The headless back-end only when asked for: a missing display is reported,
    // never quietly replaced.
#ifdef __EMSCRIPTEN__
    const HostBackend* window = &WebBackend; // in the browser the page's canvas is the window
#else
    const HostBackend* window = &SdlBackend;
#endif
    const HostBackend* chosen = Options().Headless ? &HeadlessBackend : window;
    if (!chosen->Start()) return false;
    started = chosen;
    return true;
}

bool HostDisplay_Stop() {
    const bool kept = started ? started->Stop() : true;
    started = nullptr;
    return kept;
}

const HostBackend* HostDisplay_Backend() {
    return started;
}
