// backend — where the emulated screen goes and where the window's events come
// from: an SDL2 window, nothing at all (headless), or the do-nothing back-end
// of tests. The back-ends are records of slots; one is chosen at start-up from
// the options, the headless one only when asked for (--headless), never as a
// fallback. The display stand-in (intuition.cpp) reaches the chosen back-end
// only through the HostDisplay_ calls below, which carry the host's policy for
// every shown frame (replay, video capture, the frame limit).
//
// LIMITATIONS: one display, one window. The back-end sees only the decoded
// RGB picture, never the bitmaps.
// DEPENDENCIES: exec.h, graphics.h (types); options.h, replay.h, video_file.h,
// screenshot.h, window_events.h (the frame limit ends the run) in backend.cpp;
// the SDL back-end needs SDL2 and a desktop session.
#pragma once

#include "amiga/exec.h"
#include "amiga/graphics.h"

// A back-end: every slot is set (the do-nothing back-end shows which ones may
// do nothing). The slots are called only from the HostDisplay_ calls below and
// from the start-up code, all on the engine's task.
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
    // window (window_events.h) without waiting.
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
// The do-nothing back-end: every display opens, nothing is presented, no event
// comes but those posted by hand, a window is the screen's size. The back-end
// of a program before one is started, and of the unit tests.
extern const HostBackend NoBackend;
// The page's canvas, in the browser's build only (backend_web.cpp).
extern const HostBackend WebBackend;
// The browser's build only: called by the start-up code as the program ends
// with status, so that the page's record (window.hamscape) shows it.
void HostWeb_Ended(int status);

// Chooses the back-end for this run's options and starts it; while a replay
// plays or records, the display uses it wrapped by the replay
// (HostReplay_Wrap). Called by the start-up code before the engine runs, after
// HostReplay_Start; false means the program should end (the reason has been
// printed).
bool HostDisplay_Start();
// Stops the started back-end and goes back to the do-nothing one. Called by
// the start-up code after the engine; false when the run lost what it was asked
// to keep (the reason has been printed), so the program ends with a failure.
bool HostDisplay_Stop();
// The back-end the display uses: the started one (wrapped by a replay), or
// NoBackend.
const HostBackend& HostDisplay_Backend();

// One shown frame: the picture and what it was decoded from. Everything stays
// the display's and is valid until the next frame or until the display closes.
struct HostFrame {
    const UBYTE* Rgb; // Width × Height RGB triples, no gap between rows
    LONG Width;
    LONG Height;
    const BitMap* Shown;  // the bitmap on display
    const ULONG* Colours; // its 256 colour registers, 0x00RRGGBB
    ULONG Modes;          // HAM_KEY or TRUECOLOUR_KEY
};

// The display stand-in's calls, in the order of a run. The screen opens
// (OpenScreenTagList) and closes (CloseScreen); false when the back-end
// cannot open it. Opening starts the count of shown frames.
bool HostDisplay_Open(LONG width, LONG height);
void HostDisplay_Close();
// Shows one frame (ChangeScreenBuffer, once a frame): presents the picture,
// hands it to the video capture, pumps the window's events, and after the
// last frame of --frames N ends the run as Esc would. While a replay records
// or plays, the frame is one of its steps.
void HostDisplay_Show(const HostFrame& frame);
// The engine waits on its empty window port: blocks until an event has been
// posted (true), or false when none can come.
bool HostDisplay_WaitEvents();
// The window's pointer became invisible (false) or standard (true).
void HostDisplay_SetPointerVisible(bool visible);
// Whether a message about to be posted to the window goes through (called by
// HostIntuition_Post for every message): while a replay plays, only its own.
bool HostDisplay_Admit(ULONG idcmpClass, UWORD code, WORD dx, WORD dy);
// Frames shown since the display opened.
unsigned long HostDisplay_FramesShown();
// Writes the screenshot pair of the frame last shown: <base>.png (the picture)
// and <base>.iff (the shown bitmap as an ILBM; a true-colour screen has the
// PNG only). False when nothing is shown or a file cannot be written. Called
// by the screenshot key and the benchmarks.
bool HostDisplay_Screenshot(const char* base);
