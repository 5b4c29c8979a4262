// window_events — the window's message classes and the calls that post an
// event to its port: the one stand-in header the platform's back-ends
// include (besides plain types), so that the machine beneath reaches the
// stand-ins only to deliver what the user did.
//
// LIMITATIONS: one window (intuition.h); events carry no time stamps and no
// qualifiers.
// DEPENDENCIES: exec.h (types); defined in intuition.cpp.
#pragma once

#include "amiga/exec.h"

// Message classes of a window's port.
constexpr ULONG IDCMP_MOUSEBUTTONS = 0x8;
constexpr ULONG IDCMP_MOUSEMOVE = 0x10;
constexpr ULONG IDCMP_RAWKEY = 0x400;
constexpr ULONG IDCMP_ACTIVEWINDOW = 0x40000;
constexpr ULONG IDCMP_INACTIVEWINDOW = 0x80000;
constexpr ULONG IDCMP_DELTAMOVE = 0x100000; // mouse positions as motion since the last message

// Mouse button codes (bit 7 set = released).
constexpr UWORD SELECTDOWN = 0x68;
constexpr UWORD SELECTUP = 0xE8;
constexpr UWORD MENUDOWN = 0x69;
constexpr UWORD MENUUP = 0xE9;
constexpr UWORD MIDDLEDOWN = 0x6A;
constexpr UWORD MIDDLEUP = 0xEA;

// Queues one event at the open window's port, when it takes that class: a raw
// key (code with bit 7 on release), mouse motion (dx, dy), a button code, or
// an activation change. Called by the back-ends, the replay and the controllers
// (and by tests); does nothing without a window. A replay being played lets
// only its own messages through (HostDisplay_Admit). Returns whether a message
// was queued.
bool HostIntuition_Post(ULONG idcmpClass, UWORD code, WORD dx, WORD dy);
bool HostIntuition_PostKey(UWORD code);
bool HostIntuition_PostMouseMove(WORD dx, WORD dy);
bool HostIntuition_PostButton(UWORD code);
bool HostIntuition_PostActive(bool active);
// Ends the run as Esc would: activates the window and posts an Esc press.
// Called after the last frame of --frames, by a headless run whose screenshot
// could not be written, and by a replay that went out of step.
void HostIntuition_PostEnd();
