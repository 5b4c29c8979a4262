/*
 * Checks the key table of InputContext and the translation of raw keys into text. StoreKey records
 * presses and releases as they arrive; CheckKey reports them when polled and clears the press
 * latch. Its result has two bits: 1 for a key that is down now and 2 for a press since the last
 * check, so 3 is a new press still held. In mapping mode StoreKey also appends the key's
 * characters to Text, and the last test calls MapRawKey directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amiga/keymap.h"
#include "input/input_setup.h"

namespace {

struct InputFixture : ::testing::Test {
    InputContext* in = nullptr;
    void SetUp() override {
        in = Input_Create();
        ASSERT_NE(in, nullptr);
    }
    void TearDown() override { in->Dispose(in); }
};

constexpr UWORD Up = 0x80; // release flag of a raw key event

// Events between checks, and what each CheckKey of the key returns.
struct KeyStory {
    // framesOfEvents needs an entry for each check, even an empty one, because the loop indexes it
    // by the number of checks.
    const char* name;
    std::vector<std::vector<UWORD>> framesOfEvents; // events before each check
    std::vector<UBYTE> checks;
};

TEST_F(InputFixture, KeyTableTransitionsAndRepeats) {
    const UWORD k = 0x4C;
    const KeyStory stories[] = {
        {"press and release between checks", {{k, UWORD(k | Up)}, {}}, {2, 0}},
        {"held over frames", {{k}, {}, {}, {UWORD(k | Up)}}, {3, 1, 1, 0}},
        {"keyboard repeats are not presses", {{k}, {k, k}, {k}}, {3, 1, 1}},
        {"release without press", {{UWORD(k | Up)}}, {0}},
        {"released, then pressed again before the check", {{k}, {UWORD(k | Up), k}}, {3, 3}},
        {"pressed twice between checks", {{k, UWORD(k | Up), k, UWORD(k | Up)}}, {2}},
        {"release after a reported hold", {{k}, {UWORD(k | Up)}, {}}, {3, 0, 0}},
    };
    for (const KeyStory& s : stories) {
        // Some stories end with the key down, and the next one has to start with it up.
        in->Flush(in);
        for (size_t i = 0; i < s.checks.size(); i++) {
            // All events of a step go in before the one check, so several presses merge into a
            // single latch.
            for (UWORD code : s.framesOfEvents[i])
                in->StoreKey(in, code);
            EXPECT_EQ(in->CheckKey(in, k), s.checks[i]) << s.name << ", check " << i + 1;
        }
    }
}

// Flush also forgets that the key is down. The keyboard's repeat then looks like a first press and
// gives 3, where without the flush it would give no new latch.
TEST_F(InputFixture, FlushForgetsAHeldKeyUntilItsNextPressOrRepeat) {
    in->StoreKey(in, 0x45);
    in->MouseX = 5;
    in->MouseButtons = 3;
    in->Flush(in);
    EXPECT_EQ(in->CheckKey(in, 0x45), 0);
    EXPECT_EQ(in->MouseX, 0);
    EXPECT_EQ(in->MouseButtons, 0u);
    in->StoreKey(in, 0x45); // a keyboard repeat of the key still held
    EXPECT_EQ(in->CheckKey(in, 0x45), 3);
}

TEST_F(InputFixture, KeysAreIndependent) {
    in->StoreKey(in, 0x4E);
    in->StoreKey(in, 0x4F);
    in->StoreKey(in, 0x4E | Up);
    EXPECT_EQ(in->CheckKey(in, 0x4E), 2);
    EXPECT_EQ(in->CheckKey(in, 0x4F), 3);
    EXPECT_EQ(in->CheckKey(in, 0x4C), 0);
}

TEST_F(InputFixture, MappingOffLeavesTextEmpty) {
    in->StoreKey(in, 0x20);
    EXPECT_STREQ(in->Text, "");
    EXPECT_EQ(in->MappingMode, 0);
}

TEST_F(InputFixture, MappingShiftedKeyAppendsItsShiftedCharacter) {
    in->SetMappingMode(in, 1);
    // Shift is tracked through its own key events, so the first A comes out as a capital and the
    // one after the release does not.
    in->StoreKey(in, 0x60); // left Shift
    in->StoreKey(in, 0x20); // A
    in->StoreKey(in, 0x20 | Up);
    in->StoreKey(in, 0x60 | Up);
    in->StoreKey(in, 0x20);
    EXPECT_STREQ(in->Text, "Aa");
    in->StoreKey(in, 0x60);
    EXPECT_EQ(in->CheckKey(in, 0x60), 1)
        << "a qualifier is never reported as a press while mapping";
    // The presses of 0x20 above were never polled, so the latch is still set, and the key is down:
    // 2 + 1.
    EXPECT_EQ(in->CheckKey(in, 0x20), 3) << "the key itself still latches";
}

TEST_F(InputFixture, MappingStopsAt42Characters) {
    in->SetMappingMode(in, 1);
    for (int i = 0; i < 50; i++) {
        in->StoreKey(in, 0x01); // 1
        in->StoreKey(in, 0x01 | Up);
    }
    // Characters that find no room are dropped, and what is already in Text stays.
    EXPECT_EQ(std::string(in->Text), std::string(42, '1'));
}

TEST_F(InputFixture, MappingThatDoesNotFitIsDroppedWhole) {
    in->SetMappingMode(in, 1);
    for (int i = 0; i < 41; i++) {
        in->StoreKey(in, 0x10); // q
        in->StoreKey(in, 0x10 | Up);
    }
    // 41 + 2 is over the limit of 42, and half a control sequence would be useless, so neither
    // character goes in.
    in->StoreKey(in, 0x4C); // cursor up: two characters, one place left
    EXPECT_EQ(std::string(in->Text), std::string(41, 'q'));
    in->StoreKey(in, 0x4C | Up);
    // The refused key must not close the buffer: a single character still fits into the last
    // place.
    in->StoreKey(in, 0x10);
    EXPECT_EQ(std::string(in->Text), std::string(42, 'q'));
}

TEST(MapRawKey, DefaultKeyMap) {
    struct Case {
        UWORD code;
        UWORD qualifier;
        const char* text;
    };
    // The cursor and function key texts are split after \x9B because a hex escape takes every hex
    // digit that follows; joined, the A or the 0 would become part of the number.
    const Case cases[] = {
        {0x20, 0, "a"},
        {0x20, IEQUALIFIER_RSHIFT, "A"},
        {0x20, IEQUALIFIER_CAPSLOCK, "A"},
        {0x20, IEQUALIFIER_CONTROL, "\x01"},
        {0x01, IEQUALIFIER_LSHIFT, "!"},
        {0x0C, 0, "="},
        {0x3D, IEQUALIFIER_LSHIFT, "7"}, // the pad ignores Shift
        {0x40, 0, " "},
        {0x44, 0, "\r"},
        {0x4C, 0,
         "\x9B"
         "A"},
        {0x50, 0,
         "\x9B"
         "0~"},
        {0x5F, 0,
         "\x9B"
         "?~"},
        {0x60, 0, ""},        // Shift alone
        {0x20 | 0x80, 0, ""}, // a release
    };
    for (const Case& c : cases) {
        InputEvent event{};
        event.ie_Class = IECLASS_RAWKEY;
        event.ie_Code = c.code;
        event.ie_Qualifier = c.qualifier;
        char buffer[8] = {};
        const WORD n = MapRawKey(&event, buffer, sizeof buffer, nullptr);
        // A negative count becomes length 0, as converting it to size_t would ask for an enormous
        // string.
        EXPECT_EQ(std::string(buffer, n > 0 ? size_t(n) : 0), c.text)
            << "code 0x" << std::hex << c.code;
    }
    InputEvent event{};
    event.ie_Class = IECLASS_RAWKEY;
    event.ie_Code = 0x59; // F10: three characters
    char buffer[2];
    // Text that does not fit gives -1, not a shortened copy.
    EXPECT_EQ(MapRawKey(&event, buffer, 2, nullptr), -1);
}

} // namespace
