// keys — the translation of PC key positions into Amiga raw key codes used
// by the SDL back-end (the table in keys.cpp, documented in the README).
//
// LIMITATIONS: by position only (SDL scancodes); one table, no layouts.
// DEPENDENCIES: SDL2's scancodes and key names (inside keys.cpp only).
#pragma once

// The raw key code (0x00..0x67) of an SDL scancode, or -1 for a key the
// engine never receives. Called by the SDL back-end for every key event.
int HostKeys_RawKeyForScancode(int scancode);
// The same by SDL's name of the key position ("Escape", "Keypad 7", "End");
// -1 for unknown names. For tests and documentation.
int HostKeys_RawKeyForKeyName(const char* name);
