// no_window — what a headless-only build (HAMSCAPE_HEADLESS_ONLY: the arm64
// cross build, the browser's engine) has in place of the window, the
// requester window, the message box, video files, the sound device and the
// time trial's board: a window back-end that refuses to start and says how to
// run instead, no desktop (outside the browser), and a --video that is refused
// at start.
//
// LIMITATIONS: no window, no requester window, no message box, no video files,
// no sound device, no board over the picture and no game controllers outside
// the browser.
// DEPENDENCIES: options.h; the calls it defines in place of the real ones:
// backend.h, lap_board.h, message_box.h, requester_window.h, sound_device.h,
// video_file.h.
#include <cstdio>

#include "platform/backend.h"
#include "platform/lap_board.h"
#include "platform/message_box.h"
#include "platform/options.h"
#include "platform/requester_window.h"
#include "platform/sound_device.h"
#include "platform/video_file.h"

#ifndef __EMSCRIPTEN__ // the browser's page is its desktop (backend_web.cpp)
bool HostDesktop_Named() {
    return false;
}

bool HostDesktop_Reachable() {
    return false;
}

void HostMessageBox_Show(const char*, const char*, const char*) {}

RequesterOutcome RunRequesterWindow(RequesterRequest&) {
    return RequesterOutcome::NoWindow;
}
#endif

bool HostVideoFile_Start() {
    if (Options().Video.empty()) return true;
    std::fprintf(stderr, "hamscape: --video %s: this build writes no video files\n",
                 Options().Video.c_str());
    return false;
}

bool HostVideoFile_Stop() {
    return true;
}

bool HostVideoFile_Recording() {
    return false;
}

void HostVideoFile_Frame(const UBYTE*, LONG, LONG) {}

void HostVideoFile_Sound(const float*, long) {}

// No sound device: a window run (the browser's) is silent; --audio still
// writes its file.
bool HostSoundDevice_Open(int, long, std::string& why) {
    why = "this build plays no sound";
    return false;
}

void HostSoundDevice_Queue(const std::int16_t*, long, long) {}

void HostSoundDevice_Close() {}

// No board over the picture: headless runs print the trial's lines instead.
void HostLapBoard_Set(const LapBoard&) {}

#ifndef __EMSCRIPTEN__
namespace {

bool Refuse() {
    std::fprintf(stderr, "hamscape: this build has no window; run it with --headless\n");
    return false;
}

HostBackend Refusing() {
    HostBackend b = NoBackend;
    b.Name = "none";
    b.Start = Refuse;
    return b;
}

} // namespace

// The window's back-end: the do-nothing one, refusing to start.
const HostBackend SdlBackend = Refusing();
#endif
