// keymap — our stand-in for keymap.library: MapRawKey with the default key
// map (the Amiga's US layout).
//
// LIMITATIONS: one key map, no dead keys (the event's dead-key history is
// accepted and ignored); Alt gives the same characters as without it.
// DEPENDENCIES: exec.h.
#pragma once

#include "amiga/exec.h"

constexpr UBYTE IECLASS_RAWKEY = 0x01;

// Qualifier bits of an input event.
constexpr UWORD IEQUALIFIER_LSHIFT = 0x01;
constexpr UWORD IEQUALIFIER_RSHIFT = 0x02;
constexpr UWORD IEQUALIFIER_CAPSLOCK = 0x04;
constexpr UWORD IEQUALIFIER_CONTROL = 0x08;
constexpr UWORD IEQUALIFIER_LALT = 0x10;
constexpr UWORD IEQUALIFIER_RALT = 0x20;
constexpr UWORD IEQUALIFIER_LCOMMAND = 0x40;
constexpr UWORD IEQUALIFIER_RCOMMAND = 0x80;

struct InputEvent {
    InputEvent* ie_NextEvent;
    UBYTE ie_Class;
    UBYTE ie_SubClass;
    UWORD ie_Code;      // raw key code, bit 7 set on release
    UWORD ie_Qualifier; // IEQUALIFIER_* bits
    // The two key presses mapped before this one, for dead-key sequences.
    UBYTE ie_prev1DownCode;
    UBYTE ie_prev1DownQual;
    UBYTE ie_prev2DownCode;
    UBYTE ie_prev2DownQual;
};

struct KeyMap; // only the default key map exists

// Turns a raw key event into characters in buffer (not zero-terminated):
// returns their count, 0 for a release or a key without characters, -1 when
// they do not fit in length bytes. keymap null means the default key map.
// Called by the input object's key mapping, per key press.
WORD MapRawKey(const InputEvent* event, STRPTR buffer, LONG length, const KeyMap* keymap);
