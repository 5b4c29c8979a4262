// keymap — MapRawKey with the default key map: the Amiga's US layout.
//
// LIMITATIONS: no dead keys and no Alt layer; cursor keys, function keys and
// Help give the console's CSI sequences (0x9B, then e.g. "A" or "0~").
// DEPENDENCIES: keymap.h, raw_keys.h (the keys by name).
#include "amiga/keymap.h"

#include <cstring>

#include "amiga/raw_keys.h"

namespace {

// Characters of the printable keys by raw key code 0x00..0x3F, sixteen codes
// a line: unshifted, then shifted. 0 means the code gives no character
// (0x0E, 0x1C, 0x2C, 0x3B are unused; 0x2B and 0x30 are the international
// keys, which the US layout leaves blank). 0x0F, 0x1D-0x1F, 0x2D-0x2F and
// 0x3C-0x3F are the numeric pad.
// clang-format off
constexpr char Plain[0x40 + 1] =
    "`1234567890-=\\\0" "0"
    "qwertyuiop[]\0"     "123"
    "asdfghjkl;'\0\0"    "456"
    "\0zxcvbnm,./\0"     ".789";
constexpr char Shifted[0x40 + 1] =
    "~!@#$%^&*()_+|\0"   "0"
    "QWERTYUIOP{}\0"     "123"
    "ASDFGHJKL:\"\0\0"   "456"
    "\0ZXCVBNM<>?\0"     ".789";
// clang-format on
static_assert(sizeof(Plain) == 0x41 && sizeof(Shifted) == 0x41);

// The keypad keys (never shifted) by code (0x0F and 0x1D..0x3F are above).
constexpr bool IsPadKey(unsigned code) {
    return code == 0x0F || (code >= 0x1D && code <= 0x1F) || (code >= 0x2D && code <= 0x2F) ||
           (code >= 0x3C && code <= 0x3F);
}

struct Special {
    UBYTE code;
    const char* text; // plain, then shifted (null: same as plain)
    const char* shifted;
};

// Keys beyond the printable block; 0x9B is the console's control sequence introducer.
constexpr Special Specials[] = {
    {RawKeySpace, " ", nullptr},
    {RawKeyBackspace, "\x08", nullptr},
    {RawKeyTab, "\x09", nullptr},
    {RawKeyPadEnter, "\x0D", nullptr},
    {RawKeyReturn, "\x0D", nullptr},
    {RawKeyEsc, "\x1B", nullptr},
    {RawKeyDel, "\x7F", nullptr},
    {RawKeyPadMinus, "-", nullptr},
    {RawKeyCursorUp,
     "\x9B"
     "A",
     "\x9B"
     "T"},
    {RawKeyCursorDown,
     "\x9B"
     "B",
     "\x9B"
     "S"},
    {RawKeyCursorRight,
     "\x9B"
     "C",
     "\x9B"
     " @"},
    {RawKeyCursorLeft,
     "\x9B"
     "D",
     "\x9B"
     " A"},
    {RawKeyF1,
     "\x9B"
     "0~",
     "\x9B"
     "10~"},
    {RawKeyF2,
     "\x9B"
     "1~",
     "\x9B"
     "11~"},
    {RawKeyF3,
     "\x9B"
     "2~",
     "\x9B"
     "12~"},
    {RawKeyF4,
     "\x9B"
     "3~",
     "\x9B"
     "13~"},
    {RawKeyF5,
     "\x9B"
     "4~",
     "\x9B"
     "14~"},
    {RawKeyF6,
     "\x9B"
     "5~",
     "\x9B"
     "15~"},
    {RawKeyF7,
     "\x9B"
     "6~",
     "\x9B"
     "16~"},
    {RawKeyF8,
     "\x9B"
     "7~",
     "\x9B"
     "17~"},
    {RawKeyF9,
     "\x9B"
     "8~",
     "\x9B"
     "18~"},
    {RawKeyF10,
     "\x9B"
     "9~",
     "\x9B"
     "19~"},
    {RawKeyPadLeftParen, "(", nullptr},
    {RawKeyPadRightParen, ")", nullptr},
    {RawKeyPadSlash, "/", nullptr},
    {RawKeyPadStar, "*", nullptr},
    {RawKeyPadPlus, "+", nullptr},
    {RawKeyHelp,
     "\x9B"
     "?~",
     nullptr},
};

WORD Put(const char* text, LONG length, STRPTR buffer) {
    const LONG n = static_cast<LONG>(std::strlen(text));
    if (n > length) return -1;
    std::memcpy(buffer, text, static_cast<std::size_t>(n));
    return static_cast<WORD>(n);
}

} // namespace

WORD MapRawKey(const InputEvent* event, STRPTR buffer, LONG length, const KeyMap*) {
    if (event->ie_Class != IECLASS_RAWKEY || (event->ie_Code & 0x80)) return 0;
    const unsigned code = event->ie_Code & 0x7F;
    const UWORD q = event->ie_Qualifier;
    const bool shift = q & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT);

    if (code < 0x40) {
        char c = (shift && !IsPadKey(code)) ? Shifted[code] : Plain[code];
        if (c == 0) return 0;
        if ((q & IEQUALIFIER_CAPSLOCK) && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if ((q & IEQUALIFIER_CONTROL) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            c = static_cast<char>(c & 0x1F);
        const char text[2] = {c, 0};
        return Put(text, length, buffer);
    }
    for (const Special& s : Specials) {
        if (s.code == code) return Put(shift && s.shifted ? s.shifted : s.text, length, buffer);
    }
    return 0;
}
