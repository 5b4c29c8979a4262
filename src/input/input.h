// The input object: key table and mouse state collected between two frames.
#pragma once

#include "amiga/exec.h"

struct InputContext {
    // Operations, called through the object, each taking it first.
    void (*StoreKey)(InputContext*, UWORD code);
    UBYTE (*CheckKey)(InputContext*, UWORD key);
    void (*Flush)(InputContext*);
    void (*Dispose)(InputContext*);
    void (*SetMappingMode)(InputContext*, WORD mode);

    LONG MouseX; // motion since the reader last zeroed it
    LONG MouseY;
    ULONG MouseButtons; // bit 0 left, bit 1 right, bit 2 middle
    UBYTE Keys[128];    // per raw key: bit 0 down now, bit 1 pressed since last check
    char Text[128];     // mapped characters, zero-terminated (at most 42)
    WORD MappingMode;
};

// The one input object; null before Input_Create and after disposal.
extern InputContext* myic;
