/*
 * Parses event scripts and compares the resulting events, or the error message, with tables of
 * expected ones. A script line is a frame number, an event word and its arguments, and becomes a
 * ScriptEvent with an IDCMP class, a code and a mouse motion. The text cases go through the Parse
 * helper; the folder case calls HostInputScript_Load, which takes a path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amiga/intuition.h"
#include "amiga/raw_keys.h"
#include "platform/input_script.h"
#include "unit/track_fixture.h"

namespace {

// The error is filled in only when parsing fails and is set to an empty string on success. The
// events are returned either way, which lets a test see that a refused script leaves none behind.
std::vector<ScriptEvent> Parse(const std::string& text, std::string* error = nullptr) {
    std::vector<ScriptEvent> events;
    std::string message;
    const bool ok = HostInputScript_Parse(text.data(), text.size(), events, message);
    if (error) *error = ok ? "" : message;
    return events;
}

TEST(InputScript, ReadsEveryKindOfEvent) {
    // The text mixes the accepted forms: comments on their own and after an event, a code in
    // hexadecimal and in decimal (69 is 0x45), an empty line, a tab between words, a carriage
    // return before the line's end, and a last line without a newline.
    const auto events = Parse("# comment line\n"
                              "1 key down 0x45   # Esc\n"
                              "1 key up 69\n"
                              "\n"
                              "2\tmove -3 4\n"
                              "3 button down left\n"
                              "3 button up right\n"
                              "3 button down middle\n"
                              "4 inactive\r\n"
                              "9 active");
    struct Expected {
        unsigned long frame;
        ULONG cls;
        UWORD code;
        WORD dx, dy;
    };
    // A release is the key's code with the up bit set, as the engine's input expects it: Esc,
    // 0x45, becomes 0xC5.
    const Expected expected[] = {
        {1, IDCMP_RAWKEY, RawKeyEsc, 0, 0},
        {1, IDCMP_RAWKEY, RawKeyEsc | IECODE_UP_PREFIX, 0, 0},
        {2, IDCMP_MOUSEMOVE, 0, -3, 4},
        {3, IDCMP_MOUSEBUTTONS, SELECTDOWN, 0, 0},
        {3, IDCMP_MOUSEBUTTONS, MENUUP, 0, 0},
        {3, IDCMP_MOUSEBUTTONS, MIDDLEDOWN, 0, 0},
        {4, IDCMP_INACTIVEWINDOW, 0, 0, 0},
        {9, IDCMP_ACTIVEWINDOW, 0, 0, 0},
    };
    // Must stop the test on a mismatch, because the loop uses the number of events to index the
    // expected ones.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); i++) {
        EXPECT_EQ(events[i].Frame, expected[i].frame) << "event " << i;
        EXPECT_EQ(events[i].Class, expected[i].cls) << "event " << i;
        EXPECT_EQ(events[i].Code, expected[i].code) << "event " << i;
        EXPECT_EQ(events[i].Dx, expected[i].dx) << "event " << i;
        EXPECT_EQ(events[i].Dy, expected[i].dy) << "event " << i;
    }
}

TEST(InputScript, NamesTheLineOfEachMistake) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 key down 0x80\n", "line 1: a raw key code is 0..127 (0x00..0x7F)"},
        {"1 key press 5\n", "line 1: expected: key down|up CODE"},
        {"\n\n0 active\n", "line 3: a line starts with a frame number, 1 or more"},
        {"x active\n", "line 1: a line starts with a frame number, 1 or more"},
        {"5 active\n4 inactive\n", "line 2: frame numbers must not go down"},
        {"1 move 40000 0\n", "line 1: a mouse motion is -32768..32767"},
        {"1 move 1\n", "line 1: expected: move DX DY"},
        {"1 button down thumb\n", "line 1: a button is left, right or middle"},
        {"1 active now\n", "line 1: expected: inactive or active alone"},
        {"1 jump\n", "line 1: unknown event (key, move, button, inactive, active)"},
        {"7\n", "line 1: a frame number needs an event after it"},
        {"1 key down 1 2 3\n", "line 1: too many words"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto events = Parse(c.text, &error);
        EXPECT_EQ(error, c.error) << "script: " << c.text;
        // One mistake refuses the whole script: "5 active" is a good line, yet no event is left
        // once the line after it fails.
        EXPECT_TRUE(events.empty()) << "script: " << c.text;
    }
}

// The frame number is the largest 32-bit signed value and the motions are both ends of a WORD, so
// a conversion through a narrower type or a wrong sign would change them.
TEST(InputScript, ExtremesOfTheRanges) {
    std::string error;
    const auto events = Parse("2147483647 move -32768 32767\n", &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Frame, 2147483647ul);
    EXPECT_EQ(events[0].Dx, -32768);
    EXPECT_EQ(events[0].Dy, 32767);
}

// On some systems a folder can be opened like a file and just yields no data, which would pass for
// an empty script, so it needs a refusal of its own.
TEST(InputScript, AFolderIsRefusedNotReadAsAnEmptyScript) {
    TempFolder folder;
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(HostInputScript_Load(folder.Path().c_str(), events, error));
    EXPECT_EQ(error, "a folder, not an event script");
}

} // namespace
