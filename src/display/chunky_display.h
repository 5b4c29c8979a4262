// The chunky display object: the 24-bit frame buffer every renderer draws
// into, its geometry and view rectangle, and the operations that show it.
#pragma once

#include "amiga/exec.h"
#include "amiga/graphics.h"

struct Screen;
struct Window;
struct ScreenBuffer;

struct ChunkyDisplay {
    // Read by every drawing routine; the view fields are written by SetDisplaySize.
    LONG Width;         // chunky width in RGB pixels (106 for a 320-pixel screen)
    LONG Height;        // rows (256)
    LONG BytesPerRow;   // bytes from one chunky row to the next (320)
    LONG Modulo;        // bytes at the end of each row that belong to no pixel (2)
    LONG BytesPerPixel; // always 3: red, green, blue
    LONG ViewTop;       // first view row (inclusive)
    LONG ViewBottom;    // end view row (exclusive)
    LONG ViewLeft;      // first view column in RGB pixels (inclusive)
    LONG ViewRight;     // end view column (exclusive)
    UBYTE* Pixels;      // BytesPerRow × Height bytes

    ULONG SignalMask; // signal mask of the window's port

    // Operations, each taking the object first.
    void (*Show)(ChunkyDisplay*);
    void (*Dispose)(ChunkyDisplay*);
    void (*HidePointer)(ChunkyDisplay*);
    void (*ShowPointer)(ChunkyDisplay*);
    void (*HandleEvents)(ChunkyDisplay*, ULONG);

    // The display module's own state.
    LONG BackBuffer;
    LONG FrontBuffer;
    BitMap BitMaps[2];
    UBYTE* TargetPlanes;
    ULONG PlaneSize;
    LONG PlanarWidth;
    LONG PlanarHeight;
    ULONG ChunkySkip;
    ULONG PlaneSkip;
    LONG XScale;
    LONG YScale;
    struct Screen* Screen; // the intuition screen
    MsgPort* DBufPort;
    ScreenBuffer* ScreenBuffers[2];
    LONG PendingSwaps;
    struct Window* Window; // the window on the screen
    UBYTE* BlankPointer;
};

// The one display object; null before creation and after disposal.
extern ChunkyDisplay* mycb;
