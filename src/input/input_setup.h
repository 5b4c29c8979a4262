// Setting up the input object and the key map library.
#pragma once

#include "input/input.h"

// The key map library; null while closed.
extern Library* KeymapBase;

// Opens "keymap.library"; 1 on success, 0 otherwise.
LONG Input_Setup();
void Input_Cleanup();
// A new, flushed input object, or null.
InputContext* Input_Create();
// Maps a key press to characters appended to Text (mapping mode only).
void Input_HandleKeyMapping(InputContext* input, UWORD code);
