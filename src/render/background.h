// The background picture shown around the view: one object, mybg, made by
// the main set-up and painted over the whole display when it starts and
// whenever the view shrinks (engine/keys.cpp).
#pragma once

#include "display/chunky_display.h"

struct BackgroundPicture {
    UBYTE* Palette; // start of FileImage
    UBYTE* Pixels;  // FileImage + 1024
    LONG Width;
    LONG Height;
    void (*Dispose)(BackgroundPicture*);
    void (*Draw)(BackgroundPicture*, ChunkyDisplay*);
    UBYTE* FileImage; // the whole file, owned by the object
};

extern BackgroundPicture* mybg;

// Loads a picture of width × height (palette, then pixels) with LoadFile;
// null when the file is missing, too short or there is no memory. Called once
// by the main set-up; the caller owns the object and releases it through its
// Dispose.
BackgroundPicture* Background_Create(CONST_STRPTR name, LONG width, LONG height);
// The Draw slot: paints the picture, scaled, over the display's whole chunky
// buffer (in the enhanced mode, over the designed screen's area of it, the
// rest left as it is), ignoring the viewport.
void Background_Draw(BackgroundPicture* object, ChunkyDisplay* display);
// The Dispose slot: releases the file image and the object; null does nothing.
void Background_Dispose(BackgroundPicture* object);
