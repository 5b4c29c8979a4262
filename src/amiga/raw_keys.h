// The Amiga's raw key codes, 0x00..0x67 by key position, of the keys the
// engine and the host name. Input events carry them in ie_Code and
// IntuiMessage Code; a release is the code with IECODE_UP_PREFIX (0x80) set.
// The translation from a PC key position is platform/keys.h's.
#pragma once

#include "amiga/exec.h"

// The release flag: a key's code with it set says the key went up.
constexpr UWORD IECODE_UP_PREFIX = 0x80;

constexpr UWORD RawKeyMinus = 0x0B;  // minus, next to 0
constexpr UWORD RawKeyEquals = 0x0C; // equals / plus
constexpr UWORD RawKeyQ = 0x10;
constexpr UWORD RawKeyA = 0x20;
constexpr UWORD RawKeyComma = 0x38;
constexpr UWORD RawKeyPeriod = 0x39; // full stop
constexpr UWORD RawKeyEsc = 0x45;
constexpr UWORD RawKeyDel = 0x46;
constexpr UWORD RawKeyPadMinus = 0x4A;
constexpr UWORD RawKeyCursorUp = 0x4C;
constexpr UWORD RawKeyCursorDown = 0x4D;
constexpr UWORD RawKeyCursorRight = 0x4E;
constexpr UWORD RawKeyCursorLeft = 0x4F;
constexpr UWORD RawKeyF10 = 0x59;
constexpr UWORD RawKeyPadPlus = 0x5E;
constexpr UWORD RawKeyHelp = 0x5F;
