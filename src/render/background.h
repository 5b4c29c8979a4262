// The background picture shown around the view.
#pragma once

#include "display/chunky_display.h"

struct BackgroundPicture {
    UBYTE* Palette;   // start of FileImage
    UBYTE* Pixels;    // FileImage + 1024
    LONG Width;
    LONG Height;
    void (*Dispose)(BackgroundPicture*);
    void (*Draw)(BackgroundPicture*, ChunkyDisplay*);
    UBYTE* FileImage; // the whole file, owned by the object
};

extern BackgroundPicture* mybg;

// Loads a picture of width × height (palette, then pixels); null when the
// file is missing, too short or there is no memory.
BackgroundPicture* Background_Create(CONST_STRPTR name, LONG width, LONG height);
