/*
 * Checks how SDL's keys become Amiga raw key codes. One test looks up named keys, the other walks
 * through the scancodes to see that the codes stay in range and that the keys the engine polls can
 * all be reached from a PC keyboard. A result of -1 means that the engine gets no code for the
 * key.
 */
#include <gtest/gtest.h>

#include <set>

#include "amiga/raw_keys.h"
#include "platform/keys.h"

namespace {

// Key positions by SDL's names and the raw key codes they give.
TEST(KeyTranslation, KeysByPosition) {
    // raw is an int so that it can hold -1 beside the key codes. Several names may share one code:
    // both Ctrl keys give RawKeyCtrl, and End and F11 both give RawKeyHelp.
    struct Case {
        const char* key;
        int raw;
    };
    // clang-format off
    const Case cases[] = {
        {"Escape", RawKeyEsc}, {"`", RawKeyGrave}, {"1", RawKey1}, {"0", RawKey0},
        {"-", RawKeyMinus}, {"=", RawKeyEquals}, {"Q", RawKeyQ}, {"A", RawKeyA}, {"Z", RawKeyZ},
        {",", RawKeyComma}, {".", RawKeyPeriod}, {"Space", RawKeySpace}, {"Return", RawKeyReturn},
        {"Delete", RawKeyDel}, {"Up", RawKeyCursorUp}, {"Down", RawKeyCursorDown},
        {"Right", RawKeyCursorRight}, {"Left", RawKeyCursorLeft}, {"F4", RawKeyF4},
        {"F10", RawKeyF10}, {"Keypad 7", RawKeyPad7}, {"Keypad 1", RawKeyPad1},
        {"Keypad 8", RawKeyPad8}, {"Keypad 2", RawKeyPad2}, {"Keypad 9", RawKeyPad9},
        {"Keypad 3", RawKeyPad3}, {"Keypad -", RawKeyPadMinus}, {"Keypad +", RawKeyPadPlus},
        {"Keypad Enter", RawKeyPadEnter}, {"Left Shift", RawKeyLeftShift},
        {"Right Shift", RawKeyRightShift}, {"CapsLock", RawKeyCapsLock}, {"Left Ctrl", RawKeyCtrl},
        {"Right Ctrl", RawKeyCtrl}, {"Left Alt", RawKeyLeftAlt}, {"Right Alt", RawKeyRightAlt},
        {"Left GUI", RawKeyLeftAmiga}, {"Right GUI", RawKeyRightAmiga},
        // Substitutes for keys a PC keyboard lacks.
        {"End", RawKeyHelp}, {"F11", RawKeyHelp}, {"PrintScreen", RawKeyPad7},
        {"ScrollLock", RawKeyPad8}, {"Pause", RawKeyPad9}, {"Insert", RawKeyPad1},
        {"Home", RawKeyPad2}, {"PageUp", RawKeyPad3},
        // Keys the engine never receives: the window's own keys (F1 keys,
        // F2 frame rate, F3 pause, F12 screenshot).
        {"F1", -1}, {"F2", -1}, {"F3", -1}, {"F12", -1}, {"PageDown", -1},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(HostKeys_RawKeyForKeyName(c.key), c.raw) << "key " << c.key;
}

TEST(KeyTranslation, GivesOnlyAmigaKeyCodesAndReachesEveryPolledKey) {
    std::set<int> reached;
    // SDL numbers its scancodes below 512, so the loop covers the whole range.
    for (int scancode = 0; scancode < 512; scancode++) {
        const int raw = HostKeys_RawKeyForScancode(scancode);
        if (raw == -1) continue;
        EXPECT_GE(raw, 0) << "scancode " << scancode;
        // Codes must stay clear of 0x80, the bit that marks a release; a larger one would be taken
        // for a key going up.
        EXPECT_LE(raw, 0x67) << "scancode " << scancode;
        reached.insert(raw);
    }
    // Every raw key the engine polls.
    const int polled[] = {
        RawKeyEsc,  RawKeyMinus, RawKeyPadMinus,   RawKeyEquals,      RawKeyPadPlus,  RawKeyDel,
        RawKeyHelp, RawKeyF10,   RawKeyCursorLeft, RawKeyCursorRight, RawKeyCursorUp, RawKeyQ,
        RawKeyA,    RawKeyComma, RawKeyPeriod,     RawKeyPad7,        RawKeyPad1,     RawKeyPad8,
        RawKeyPad2, RawKeyPad9,  RawKeyPad3};
    // A code missing from the set would leave an engine action that no key can trigger. A key
    // newly polled by the engine belongs in the list above, or this check does not cover it.
    for (int raw : polled)
        EXPECT_TRUE(reached.count(raw)) << "raw key 0x" << std::hex << raw;
    // Values on both sides of the scancode range must give -1 and not be used as an index.
    EXPECT_EQ(HostKeys_RawKeyForScancode(-1), -1);
    EXPECT_EQ(HostKeys_RawKeyForScancode(100000), -1);
}

} // namespace
