// The screen, the window and double buffering of the display object.
#pragma once

#include "amiga/m68k.h"
#include "display/chunky_display.h"

// The call record for running 680x0 code, made by Screen_Setup and reused.
extern Caos* MyCaos;
// The 680x0 routine that makes a0 the reply port of the safe message of the
// screen buffer in a1: ten bytes of code, then two zero bytes.
extern const UBYTE PutPortInScreenBuffer68K[12];

// Opens the screen on the first bitmap, the screen buffers and the window.
// Null on success, otherwise the failure text; what was opened stays recorded
// for Screen_Cleanup. Called by C2PH_New.
const char* Screen_Setup(ChunkyDisplay* display);
// Closes what Screen_Setup opened, each part only when present.
void Screen_Cleanup(ChunkyDisplay* display);
const char* CreateScreenBuffers(ChunkyDisplay* display);
void FreeScreenBuffers(ChunkyDisplay* display);
// The display's Show operation: converts into the back bitmap, shows it,
// waits until the other one is free, then hands the window's events over.
void SwapScreenBuffers(ChunkyDisplay* display);
void SwapScreenBuffers68k(ChunkyDisplay* display, ScreenBuffer* buffer);
// Makes port the reply port of the buffer's safe message.
void PutPortInScreenBuffer(MsgPort* port, ScreenBuffer* buffer);

// The display's HandleEvents operation until its owner installs one (the
// engine installs the window events' Screen_HandleIDCMP, input/events.h):
// leaves the window's messages queued. Installed by Screen_Setup, called by
// SwapScreenBuffers68k after every swap.
void Screen_KeepEvents(ChunkyDisplay* display, ULONG signals);
