/*
 * Tests the input context's key table, its collected text and the key map behind it. StoreKey
 * takes key codes as they arrive, and CheckKey is asked later, as the engine does between frames.
 * Its answer has two bits, 1 for held now and 2 for pressed since the last check, and asking
 * clears the second, so the order of the calls decides the result. With the mapping mode on,
 * StoreKey also adds the key's characters to Text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amiga/keymap.h"
#include "amiga/raw_keys.h"
#include "input/input_setup.h"

namespace {

// A new context for each test, so that held keys, collected text and the mapping mode do not carry
// over.
struct InputFixture : ::testing::Test {
    InputContext* in = nullptr;
    void SetUp() override {
        in = Input_Create();
        ASSERT_NE(in, nullptr);
    }
    void TearDown() override { in->Dispose(in); }
};

constexpr UWORD Up = IECODE_UP_PREFIX; // a release

// Events between checks, and what each CheckKey of the key returns.
struct KeyStory {
    // Events and checks go in pairs: the codes at index i are stored just before check i.
    // framesOfEvents therefore needs at least as many entries as checks, even if some are empty.
    const char* name;
    std::vector<std::vector<UWORD>> framesOfEvents; // events before each check
    std::vector<UBYTE> checks;
};

// A tap between two checks gives 2, as the key is up again but its press was not yet seen. A held
// key gives 3 once and then 1. A second down code for a key already down is a repeat and does not
// set the press bit again.
TEST_F(InputFixture, KeyTableTransitionsAndRepeats) {
    const UWORD k = RawKeyCursorUp;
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
        // The stories share one key and one context, so the table has to be emptied between them.
        in->Flush(in);
        for (size_t i = 0; i < s.checks.size(); i++) {
            for (UWORD code : s.framesOfEvents[i])
                in->StoreKey(in, code);
            EXPECT_EQ(in->CheckKey(in, k), s.checks[i]) << s.name << ", check " << i + 1;
        }
    }
}

// Flush marks the key as up although the user still holds it. The next repeat then looks like a
// first press, which is why it gives 3 and not 1.
TEST_F(InputFixture, FlushForgetsAHeldKeyUntilItsNextPressOrRepeat) {
    in->StoreKey(in, RawKeyEsc);
    in->MouseX = 5;
    in->MouseButtons = 3;
    in->Flush(in);
    EXPECT_EQ(in->CheckKey(in, RawKeyEsc), 0);
    EXPECT_EQ(in->MouseX, 0);
    EXPECT_EQ(in->MouseButtons, 0u);
    in->StoreKey(in, RawKeyEsc); // a keyboard repeat of the key still held
    EXPECT_EQ(in->CheckKey(in, RawKeyEsc), 3);
}

TEST_F(InputFixture, KeysAreIndependent) {
    in->StoreKey(in, RawKeyCursorRight);
    in->StoreKey(in, RawKeyCursorLeft);
    in->StoreKey(in, RawKeyCursorRight | Up);
    EXPECT_EQ(in->CheckKey(in, RawKeyCursorRight), 2);
    EXPECT_EQ(in->CheckKey(in, RawKeyCursorLeft), 3);
    EXPECT_EQ(in->CheckKey(in, RawKeyCursorUp), 0);
}

// Mapping is off in a new context until SetMappingMode turns it on.
TEST_F(InputFixture, MappingOffLeavesTextEmpty) {
    in->StoreKey(in, RawKeyA);
    EXPECT_STREQ(in->Text, "");
    EXPECT_EQ(in->MappingMode, 0);
}

TEST_F(InputFixture, MappingShiftedKeyAppendsItsShiftedCharacter) {
    in->SetMappingMode(in, 1);
    // Shift goes down before the first A and up before the second, so the text is "Aa"; a
    // qualifier adds no character of its own.
    in->StoreKey(in, RawKeyLeftShift);
    in->StoreKey(in, RawKeyA);
    in->StoreKey(in, RawKeyA | Up);
    in->StoreKey(in, RawKeyLeftShift | Up);
    in->StoreKey(in, RawKeyA);
    EXPECT_STREQ(in->Text, "Aa");
    // Held now but without the press bit gives 1, where another key would give 3.
    in->StoreKey(in, RawKeyLeftShift);
    EXPECT_EQ(in->CheckKey(in, RawKeyLeftShift), 1)
        << "a qualifier is never reported as a press while mapping";
    EXPECT_EQ(in->CheckKey(in, RawKeyA), 3) << "the key itself still latches";
}

TEST_F(InputFixture, MappingStopsAt42Characters) {
    in->SetMappingMode(in, 1);
    // Fifty characters are offered; the last eight are dropped and Text keeps its first 42.
    for (int i = 0; i < 50; i++) {
        in->StoreKey(in, RawKey1);
        in->StoreKey(in, RawKey1 | Up);
    }
    EXPECT_EQ(std::string(in->Text), std::string(42, '1'));
}

TEST_F(InputFixture, MappingThatDoesNotFitIsDroppedWhole) {
    in->SetMappingMode(in, 1);
    for (int i = 0; i < 41; i++) {
        in->StoreKey(in, RawKeyQ);
        in->StoreKey(in, RawKeyQ | Up);
    }
    // Cursor up maps to 0x9B and "A". With 41 of 42 places used, storing just the first would
    // leave a broken sequence, so neither goes in, and the q after it still finds the last place.
    in->StoreKey(in, RawKeyCursorUp); // two characters, one place left
    EXPECT_EQ(std::string(in->Text), std::string(41, 'q'));
    in->StoreKey(in, RawKeyCursorUp | Up);
    in->StoreKey(in, RawKeyQ);
    EXPECT_EQ(std::string(in->Text), std::string(42, 'q'));
}

TEST(MapRawKey, DefaultKeyMap) {
    struct Case {
        UWORD code;
        UWORD qualifier;
        const char* text;
    };
    const Case cases[] = {
        {RawKeyA, 0, "a"},
        {RawKeyA, IEQUALIFIER_RSHIFT, "A"},
        {RawKeyA, IEQUALIFIER_CAPSLOCK, "A"},
        {RawKeyA, IEQUALIFIER_CONTROL, "\x01"},
        {RawKey1, IEQUALIFIER_LSHIFT, "!"},
        {RawKeyEquals, 0, "="},
        {RawKeyPad7, IEQUALIFIER_LSHIFT, "7"}, // the pad ignores Shift
        {RawKeySpace, 0, " "},
        {RawKeyReturn, 0, "\r"},
        {RawKeyCursorUp, 0,
         "\x9B"
         "A"},
        {RawKeyF1, 0,
         "\x9B"
         "0~"},
        {RawKeyHelp, 0,
         "\x9B"
         "?~"},
        {RawKeyLeftShift, 0, ""}, // Shift alone
        {RawKeyA | Up, 0, ""},    // a release
    };
    for (const Case& c : cases) {
        InputEvent event{};
        event.ie_Class = IECLASS_RAWKEY;
        event.ie_Code = c.code;
        event.ie_Qualifier = c.qualifier;
        char buffer[8] = {};
        const WORD n = MapRawKey(&event, buffer, sizeof buffer, nullptr);
        // The text is cut by the returned count and not by a terminator. The test for n > 0 keeps
        // a -1 from turning into a huge length.
        EXPECT_EQ(std::string(buffer, n > 0 ? size_t(n) : 0), c.text)
            << "code 0x" << std::hex << c.code;
    }
    InputEvent event{};
    event.ie_Class = IECLASS_RAWKEY;
    event.ie_Code = RawKeyF10; // three characters
    char buffer[2];
    // A text longer than the buffer gives -1, which sets it apart from the 0 of a key without
    // characters.
    EXPECT_EQ(MapRawKey(&event, buffer, 2, nullptr), -1);
}

} // namespace
