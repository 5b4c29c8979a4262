// keys — the table of PC key positions and their Amiga raw key codes. See
// keys.h.
//
// LIMITATIONS: see keys.h.
// DEPENDENCIES: SDL2 (scancodes, SDL_GetScancodeFromName), exec.h (types),
// raw_keys.h (the Amiga keys by name).
#include "platform/keys.h"

#include <SDL.h>

#include <array>

#include "amiga/exec.h"
#include "amiga/raw_keys.h"

namespace {

// Scancode to Amiga raw key code (0x00..0x67), by key position. The
// substitutes for keys a PC keyboard lacks come last.
struct KeyTranslation {
    SDL_Scancode scancode;
    UBYTE raw;
};
// clang-format off
constexpr KeyTranslation KeyTable[] = {
    // Main block, row by row.
    {SDL_SCANCODE_GRAVE, RawKeyGrave}, {SDL_SCANCODE_1, RawKey1}, {SDL_SCANCODE_2, RawKey2},
    {SDL_SCANCODE_3, RawKey3}, {SDL_SCANCODE_4, RawKey4}, {SDL_SCANCODE_5, RawKey5},
    {SDL_SCANCODE_6, RawKey6}, {SDL_SCANCODE_7, RawKey7}, {SDL_SCANCODE_8, RawKey8},
    {SDL_SCANCODE_9, RawKey9}, {SDL_SCANCODE_0, RawKey0}, {SDL_SCANCODE_MINUS, RawKeyMinus},
    {SDL_SCANCODE_EQUALS, RawKeyEquals}, {SDL_SCANCODE_BACKSLASH, RawKeyBackslash},
    {SDL_SCANCODE_BACKSPACE, RawKeyBackspace}, {SDL_SCANCODE_TAB, RawKeyTab},
    {SDL_SCANCODE_Q, RawKeyQ}, {SDL_SCANCODE_W, RawKeyW}, {SDL_SCANCODE_E, RawKeyE},
    {SDL_SCANCODE_R, RawKeyR}, {SDL_SCANCODE_T, RawKeyT}, {SDL_SCANCODE_Y, RawKeyY},
    {SDL_SCANCODE_U, RawKeyU}, {SDL_SCANCODE_I, RawKeyI}, {SDL_SCANCODE_O, RawKeyO},
    {SDL_SCANCODE_P, RawKeyP}, {SDL_SCANCODE_LEFTBRACKET, RawKeyLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, RawKeyRightBracket}, {SDL_SCANCODE_RETURN, RawKeyReturn},
    {SDL_SCANCODE_LCTRL, RawKeyCtrl}, {SDL_SCANCODE_CAPSLOCK, RawKeyCapsLock},
    {SDL_SCANCODE_A, RawKeyA}, {SDL_SCANCODE_S, RawKeyS}, {SDL_SCANCODE_D, RawKeyD},
    {SDL_SCANCODE_F, RawKeyF}, {SDL_SCANCODE_G, RawKeyG}, {SDL_SCANCODE_H, RawKeyH},
    {SDL_SCANCODE_J, RawKeyJ}, {SDL_SCANCODE_K, RawKeyK}, {SDL_SCANCODE_L, RawKeyL},
    {SDL_SCANCODE_SEMICOLON, RawKeySemicolon}, {SDL_SCANCODE_APOSTROPHE, RawKeyApostrophe},
    {SDL_SCANCODE_NONUSHASH, RawKeyBesideReturn}, {SDL_SCANCODE_LSHIFT, RawKeyLeftShift},
    {SDL_SCANCODE_NONUSBACKSLASH, RawKeyBesideShift}, {SDL_SCANCODE_Z, RawKeyZ},
    {SDL_SCANCODE_X, RawKeyX}, {SDL_SCANCODE_C, RawKeyC}, {SDL_SCANCODE_V, RawKeyV},
    {SDL_SCANCODE_B, RawKeyB}, {SDL_SCANCODE_N, RawKeyN}, {SDL_SCANCODE_M, RawKeyM},
    {SDL_SCANCODE_COMMA, RawKeyComma}, {SDL_SCANCODE_PERIOD, RawKeyPeriod},
    {SDL_SCANCODE_SLASH, RawKeySlash}, {SDL_SCANCODE_RSHIFT, RawKeyRightShift},
    {SDL_SCANCODE_LALT, RawKeyLeftAlt}, {SDL_SCANCODE_LGUI, RawKeyLeftAmiga},
    {SDL_SCANCODE_SPACE, RawKeySpace}, {SDL_SCANCODE_RGUI, RawKeyRightAmiga},
    {SDL_SCANCODE_RALT, RawKeyRightAlt},
    // Esc, function keys, Del, cursor keys.
    // F1, F2 and F3 are the window's own keys (HostKeyTable below).
    {SDL_SCANCODE_ESCAPE, RawKeyEsc}, {SDL_SCANCODE_F4, RawKeyF4}, {SDL_SCANCODE_F5, RawKeyF5},
    {SDL_SCANCODE_F6, RawKeyF6}, {SDL_SCANCODE_F7, RawKeyF7}, {SDL_SCANCODE_F8, RawKeyF8},
    {SDL_SCANCODE_F9, RawKeyF9}, {SDL_SCANCODE_F10, RawKeyF10}, {SDL_SCANCODE_DELETE, RawKeyDel},
    {SDL_SCANCODE_UP, RawKeyCursorUp}, {SDL_SCANCODE_DOWN, RawKeyCursorDown},
    {SDL_SCANCODE_RIGHT, RawKeyCursorRight}, {SDL_SCANCODE_LEFT, RawKeyCursorLeft},
    // Numeric pad: NumLock stands where the Amiga pad has "(".
    {SDL_SCANCODE_NUMLOCKCLEAR, RawKeyPadLeftParen}, {SDL_SCANCODE_KP_DIVIDE, RawKeyPadSlash},
    {SDL_SCANCODE_KP_MULTIPLY, RawKeyPadStar}, {SDL_SCANCODE_KP_MINUS, RawKeyPadMinus},
    {SDL_SCANCODE_KP_PLUS, RawKeyPadPlus}, {SDL_SCANCODE_KP_ENTER, RawKeyPadEnter},
    {SDL_SCANCODE_KP_7, RawKeyPad7}, {SDL_SCANCODE_KP_8, RawKeyPad8},
    {SDL_SCANCODE_KP_9, RawKeyPad9}, {SDL_SCANCODE_KP_4, RawKeyPad4},
    {SDL_SCANCODE_KP_5, RawKeyPad5}, {SDL_SCANCODE_KP_6, RawKeyPad6},
    {SDL_SCANCODE_KP_1, RawKeyPad1}, {SDL_SCANCODE_KP_2, RawKeyPad2},
    {SDL_SCANCODE_KP_3, RawKeyPad3}, {SDL_SCANCODE_KP_0, RawKeyPad0},
    {SDL_SCANCODE_KP_PERIOD, RawKeyPadPeriod},
    // Substitutes. Right Ctrl and the menu key for the Amiga's one Ctrl and
    // right Amiga; End and F11 for Help (End stands beside Delete as Help
    // stands beside Del). For keyboards without a pad: Print Screen, Scroll
    // Lock, Pause for pad 7, 8, 9 and Insert, Home, Page Up below them for
    // pad 1, 2, 3.
    {SDL_SCANCODE_RCTRL, RawKeyCtrl}, {SDL_SCANCODE_APPLICATION, RawKeyRightAmiga},
    {SDL_SCANCODE_END, RawKeyHelp}, {SDL_SCANCODE_F11, RawKeyHelp},
    {SDL_SCANCODE_PRINTSCREEN, RawKeyPad7}, {SDL_SCANCODE_SCROLLLOCK, RawKeyPad8},
    {SDL_SCANCODE_PAUSE, RawKeyPad9}, {SDL_SCANCODE_INSERT, RawKeyPad1},
    {SDL_SCANCODE_HOME, RawKeyPad2}, {SDL_SCANCODE_PAGEUP, RawKeyPad3},
};
// clang-format on

constexpr int NoKey = -1;

std::array<int, SDL_NUM_SCANCODES> BuildRawKeys() {
    std::array<int, SDL_NUM_SCANCODES> raw;
    raw.fill(NoKey);
    for (const KeyTranslation& k : KeyTable)
        raw[k.scancode] = k.raw;
    return raw;
}
const std::array<int, SDL_NUM_SCANCODES> RawKeys = BuildRawKeys();

} // namespace

int HostKeys_RawKeyForScancode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return NoKey;
    return RawKeys[static_cast<std::size_t>(scancode)];
}

int HostKeys_RawKeyForKeyName(const char* name) {
    const SDL_Scancode code = SDL_GetScancodeFromName(name);
    if (code == SDL_SCANCODE_UNKNOWN) return NoKey;
    return HostKeys_RawKeyForScancode(code);
}
