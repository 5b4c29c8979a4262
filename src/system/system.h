// Libraries, memory and messages: the thin layer over the host that every
// subsystem uses.
#pragma once

#include "amiga/exec.h"
#include "amiga/powerup.h"

extern Library* IntuitionBase;
extern Library* GfxBase;

// Opens intuition.library then graphics.library (version 39); on failure
// prints "Can't open %s\n" and returns 0. 1 on success.
LONG OpenLibs();
void CloseLibs();

// Large blocks (file images, palettes, buffers, bitmaps). Kinds: 0 any,
// 0x10000 cleared, 0x10001 public and cleared, 0x10002 display and cleared.
APTR Alloc(ULONG size, ULONG kind);
void Free(APTR block);
// Length asked for when the block was allocated.
ULONG BlockSize(const void* block);

// Shows text in a modal requester titled "Kelderin!" with the button
// "Continue", then echoes it to standard output (ProgressMessage).
void ErrorRequest(CONST_STRPTR text);
// Prints text and a newline when started from a shell.
void ProgressMessage(CONST_STRPTR text);
