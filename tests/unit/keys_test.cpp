#include <gtest/gtest.h>

#include <set>

#include "platform/keys.h"

namespace {

// Key positions by SDL's names and the raw key codes they give.
TEST(KeyTranslation, KeysByPosition) {
    struct Case {
        const char* key;
        int raw;
    };
    // clang-format off
    const Case cases[] = {
        {"Escape", 0x45},  {"`", 0x00},        {"1", 0x01},         {"0", 0x0A},       {"-", 0x0B},
        {"=", 0x0C},       {"Q", 0x10},        {"A", 0x20},         {"Z", 0x31},       {",", 0x38},
        {".", 0x39},       {"Space", 0x40},    {"Return", 0x44},    {"Delete", 0x46},  {"Up", 0x4C},
        {"Down", 0x4D},    {"Right", 0x4E},    {"Left", 0x4F},      {"F4", 0x53},      {"F10", 0x59},
        {"Keypad 7", 0x3D}, {"Keypad 1", 0x1D}, {"Keypad 8", 0x3E},  {"Keypad 2", 0x1E}, {"Keypad 9", 0x3F},
        {"Keypad 3", 0x1F}, {"Keypad -", 0x4A}, {"Keypad +", 0x5E},  {"Keypad Enter", 0x43},
        {"Left Shift", 0x60}, {"Right Shift", 0x61}, {"CapsLock", 0x62}, {"Left Ctrl", 0x63},
        {"Right Ctrl", 0x63}, {"Left Alt", 0x64}, {"Right Alt", 0x65}, {"Left GUI", 0x66}, {"Right GUI", 0x67},
        // Substitutes for keys a PC keyboard lacks.
        {"End", 0x5F},     {"F11", 0x5F},      {"PrintScreen", 0x3D}, {"ScrollLock", 0x3E}, {"Pause", 0x3F},
        {"Insert", 0x1D},  {"Home", 0x1E},     {"PageUp", 0x1F},
        // Keys the engine never receives: the window's own keys (F1 keys,
        // F2 frame rate, F3 pause, F12 screenshot).
        {"F1", -1},        {"F2", -1},         {"F3", -1},          {"F12", -1},       {"PageDown", -1},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(HostKeys_RawKeyForKeyName(c.key), c.raw) << "key " << c.key;
}

TEST(KeyTranslation, GivesOnlyAmigaKeyCodesAndReachesEveryPolledKey) {
    std::set<int> reached;
    for (int scancode = 0; scancode < 512; scancode++) {
        const int raw = HostKeys_RawKeyForScancode(scancode);
        if (raw == -1) continue;
        EXPECT_GE(raw, 0) << "scancode " << scancode;
        EXPECT_LE(raw, 0x67) << "scancode " << scancode;
        reached.insert(raw);
    }
    // Every raw key the engine polls.
    const int polled[] = {0x45, 0x0B, 0x4A, 0x0C, 0x5E, 0x46, 0x5F, 0x59, 0x4F, 0x4E, 0x4C,
                          0x10, 0x20, 0x38, 0x39, 0x3D, 0x1D, 0x3E, 0x1E, 0x3F, 0x1F};
    for (int raw : polled)
        EXPECT_TRUE(reached.count(raw)) << "raw key 0x" << std::hex << raw;
    EXPECT_EQ(HostKeys_RawKeyForScancode(-1), -1);
    EXPECT_EQ(HostKeys_RawKeyForScancode(100000), -1);
}

} // namespace
