// The Amiga's raw key codes, 0x00..0x67 by key position, by name: every key
// of the keyboard. Input events carry them in ie_Code and IntuiMessage Code;
// a release is the code with IECODE_UP_PREFIX (0x80) set. The translation
// from a PC key position is platform/keys.h's.
#pragma once

#include "amiga/exec.h"

// The release flag: a key's code with it set says the key went up.
constexpr UWORD IECODE_UP_PREFIX = 0x80;

// The main block, row by row.
constexpr UWORD RawKeyGrave = 0x00; // ` and ~, left of 1
constexpr UWORD RawKey1 = 0x01;
constexpr UWORD RawKey2 = 0x02;
constexpr UWORD RawKey3 = 0x03;
constexpr UWORD RawKey4 = 0x04;
constexpr UWORD RawKey5 = 0x05;
constexpr UWORD RawKey6 = 0x06;
constexpr UWORD RawKey7 = 0x07;
constexpr UWORD RawKey8 = 0x08;
constexpr UWORD RawKey9 = 0x09;
constexpr UWORD RawKey0 = 0x0A;
constexpr UWORD RawKeyMinus = 0x0B;  // minus, next to 0
constexpr UWORD RawKeyEquals = 0x0C; // equals / plus
constexpr UWORD RawKeyBackslash = 0x0D;
constexpr UWORD RawKeyQ = 0x10;
constexpr UWORD RawKeyW = 0x11;
constexpr UWORD RawKeyE = 0x12;
constexpr UWORD RawKeyR = 0x13;
constexpr UWORD RawKeyT = 0x14;
constexpr UWORD RawKeyY = 0x15;
constexpr UWORD RawKeyU = 0x16;
constexpr UWORD RawKeyI = 0x17;
constexpr UWORD RawKeyO = 0x18;
constexpr UWORD RawKeyP = 0x19;
constexpr UWORD RawKeyLeftBracket = 0x1A;
constexpr UWORD RawKeyRightBracket = 0x1B;
constexpr UWORD RawKeyA = 0x20;
constexpr UWORD RawKeyS = 0x21;
constexpr UWORD RawKeyD = 0x22;
constexpr UWORD RawKeyF = 0x23;
constexpr UWORD RawKeyG = 0x24;
constexpr UWORD RawKeyH = 0x25;
constexpr UWORD RawKeyJ = 0x26;
constexpr UWORD RawKeyK = 0x27;
constexpr UWORD RawKeyL = 0x28;
constexpr UWORD RawKeySemicolon = 0x29;
constexpr UWORD RawKeyApostrophe = 0x2A;
constexpr UWORD RawKeyBesideReturn = 0x2B; // the international key left of Return
constexpr UWORD RawKeyBesideShift = 0x30;  // the international key right of left Shift
constexpr UWORD RawKeyZ = 0x31;
constexpr UWORD RawKeyX = 0x32;
constexpr UWORD RawKeyC = 0x33;
constexpr UWORD RawKeyV = 0x34;
constexpr UWORD RawKeyB = 0x35;
constexpr UWORD RawKeyN = 0x36;
constexpr UWORD RawKeyM = 0x37;
constexpr UWORD RawKeyComma = 0x38;
constexpr UWORD RawKeyPeriod = 0x39; // full stop
constexpr UWORD RawKeySlash = 0x3A;
constexpr UWORD RawKeySpace = 0x40;
constexpr UWORD RawKeyBackspace = 0x41;
constexpr UWORD RawKeyTab = 0x42;
constexpr UWORD RawKeyReturn = 0x44;

// Esc, Del, Help, the cursor and function keys.
constexpr UWORD RawKeyEsc = 0x45;
constexpr UWORD RawKeyDel = 0x46;
constexpr UWORD RawKeyCursorUp = 0x4C;
constexpr UWORD RawKeyCursorDown = 0x4D;
constexpr UWORD RawKeyCursorRight = 0x4E;
constexpr UWORD RawKeyCursorLeft = 0x4F;
constexpr UWORD RawKeyF1 = 0x50;
constexpr UWORD RawKeyF2 = 0x51;
constexpr UWORD RawKeyF3 = 0x52;
constexpr UWORD RawKeyF4 = 0x53;
constexpr UWORD RawKeyF5 = 0x54;
constexpr UWORD RawKeyF6 = 0x55;
constexpr UWORD RawKeyF7 = 0x56;
constexpr UWORD RawKeyF8 = 0x57;
constexpr UWORD RawKeyF9 = 0x58;
constexpr UWORD RawKeyF10 = 0x59;
constexpr UWORD RawKeyHelp = 0x5F;

// The numeric pad.
constexpr UWORD RawKeyPad0 = 0x0F;
constexpr UWORD RawKeyPad1 = 0x1D;
constexpr UWORD RawKeyPad2 = 0x1E;
constexpr UWORD RawKeyPad3 = 0x1F;
constexpr UWORD RawKeyPad4 = 0x2D;
constexpr UWORD RawKeyPad5 = 0x2E;
constexpr UWORD RawKeyPad6 = 0x2F;
constexpr UWORD RawKeyPadPeriod = 0x3C;
constexpr UWORD RawKeyPad7 = 0x3D;
constexpr UWORD RawKeyPad8 = 0x3E;
constexpr UWORD RawKeyPad9 = 0x3F;
constexpr UWORD RawKeyPadEnter = 0x43;
constexpr UWORD RawKeyPadMinus = 0x4A;
constexpr UWORD RawKeyPadLeftParen = 0x5A;
constexpr UWORD RawKeyPadRightParen = 0x5B;
constexpr UWORD RawKeyPadSlash = 0x5C;
constexpr UWORD RawKeyPadStar = 0x5D;
constexpr UWORD RawKeyPadPlus = 0x5E;

// The qualifier keys.
constexpr UWORD RawKeyLeftShift = 0x60;
constexpr UWORD RawKeyRightShift = 0x61;
constexpr UWORD RawKeyCapsLock = 0x62;
constexpr UWORD RawKeyCtrl = 0x63;
constexpr UWORD RawKeyLeftAlt = 0x64;
constexpr UWORD RawKeyRightAlt = 0x65;
constexpr UWORD RawKeyLeftAmiga = 0x66;
constexpr UWORD RawKeyRightAmiga = 0x67;
