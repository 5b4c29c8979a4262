// backend — where the emulated screen goes and where the window's events come
// from: an SDL2 window, or nothing at all (headless). The back-ends are
// records of slots; one is chosen at start-up from the options, the headless
// one only when asked for (--headless), never as a fallback.
//
// LIMITATIONS: one display, one window. The back-end sees only the decoded
// RGB picture, never the bitmaps.
// DEPENDENCIES: exec.h; the SDL back-end needs SDL2 and a desktop session.
#pragma once

#include "amiga/exec.h"

struct HostBackend {
    const char* Name;
    // At program start: false when this back-end cannot run; it has then
    // printed one line saying why and what to do instead.
    bool (*Start)();
    // At program end: false when the run lost what it was asked to keep
    // (a screenshot that could not be written); it has then printed why.
    bool (*Stop)();
    // When the screen opens (OpenScreenTagList) and closes.
    bool (*OpenDisplay)(LONG width, LONG height);
    void (*CloseDisplay)();
    // Every shown frame: the picture, width × height RGB triples, no gap
    // between rows; owned by the caller.
    void (*Present)(const UBYTE* rgb, LONG width, LONG height);
    // After every shown frame: posts what happened since the last call to the
    // window (HostIntuition_Post...) without waiting.
    void (*PumpEvents)();
    // When the window's port is empty and the engine waits on it: blocks until
    // at least one event has been posted (true), or false when none can come.
    bool (*WaitEvents)();
    // The window's pointer image became invisible (false) or standard (true).
    void (*SetPointerVisible)(bool visible);
    // After Start, before OpenDisplay: the size in pixels of the window this
    // back-end would open for a screen of width × height. The enhanced mode's
    // default render size.
    void (*WindowSize)(LONG width, LONG height, LONG* windowWidth, LONG* windowHeight);
};

extern const HostBackend SdlBackend;
extern const HostBackend HeadlessBackend;
// The page's canvas, in the browser's build only (backend_web.cpp).
extern const HostBackend WebBackend;
// The browser's build only: called by the start-up code as the program ends
// with status, so that the page's record (window.hamscape) shows it.
void HostWeb_Ended(int status);

// Chooses the back-end for this run's options and starts it. Called by the
// start-up code before the engine runs; false means the program should end
// (the reason has been printed).
bool HostDisplay_Start();
// Stops the started back-end. Called by the start-up code after the engine;
// false when the run lost what it was asked to keep (the reason has been
// printed), so the program ends with a failure.
bool HostDisplay_Stop();
// The started back-end, or null (as in unit tests, where screens open with no
// back-end: nothing is presented and no events come but those posted).
const HostBackend* HostDisplay_Backend();
