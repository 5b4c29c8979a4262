// What the window tells the user: the title by state, the key overlay's
// lines by state, the frame-rate meter.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/guide.h"

namespace {

// The title grows from the program's name by the track, if there is one, and then by a note or the
// state's words. A note takes the place of the state, as the screenshot case in state 3 shows.
// States outside 1 to 3, here 0, 7 and -1, add no words.
TEST(GuideTitle, NamesTrackStatePauseAndNote) {
    const struct {
        const char* Track;
        std::int32_t State;
        bool Paused;
        const char* Note;
        const char* Title;
    } cases[] = {
        {"Valley", 1, false, "", "hamscape - Valley - driving"},
        {"Valley", 2, false, "", "hamscape - Valley - depth view"},
        {"Valley", 3, false, "", "hamscape - Valley - flying"},
        {"Valley", 0, false, "", "hamscape - Valley"},
        {"", 0, false, "", "hamscape"},
        {"Valley", 3, true, "", "hamscape - Valley - flying - paused (F3 or a click goes on)"},
        {"Valley", 3, false, "screenshot /p/hamscape-0001.png",
         "hamscape - Valley - screenshot /p/hamscape-0001.png"},
        {"Valley", 7, false, "", "hamscape - Valley"},
        {"Valley", -1, false, "", "hamscape - Valley"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostGuide_Title(c.Track, c.State, c.Paused, c.Note), c.Title);
}

// The folder part goes, and then one extension, in either case of letters: "/t/x.trk.trk" becomes
// "x.trk". A name that is nothing but the extension is kept, since cutting it would leave an empty
// track.
TEST(GuideTitle, TrackIsTheFileNameWithoutDrawerAndExtension) {
    const struct {
        const char* File;
        const char* Track;
    } cases[] = {{"Valley.trk", "Valley"},
                 {"Extra/Moon.TRK", "Moon"},
                 {"/t/x.trk.trk", "x.trk"},
                 {"plain", "plain"},
                 {".trk", ".trk"}};
    for (const auto& c : cases) {
        HostGuide_SetTrack(c.File);
        EXPECT_EQ(HostGuide_Track(), c.Track) << c.File;
    }
    // The track name is kept between calls, so it is emptied again for the tests that follow.
    HostGuide_SetTrack("");
}

// Collects the key texts of a state as a set, so comparisons do not depend on the order of the
// lines. Lines whose Keys is null are passed over, because a std::string must not be built from a
// null pointer.
std::set<std::string> Keys(std::int32_t state) {
    std::set<std::string> keys;
    for (const KeyLine& line : HostGuide_StateKeys(state))
        if (line.Keys) keys.insert(line.Keys);
    return keys;
}

TEST(GuideKeys, EachStateListsTheKeysItPolls) {
    EXPECT_TRUE(Keys(1).count("Q / A") == 0 && Keys(1).count(", / .") == 0)
        << "driving has no climb or slide keys";
    EXPECT_EQ(Keys(1), Keys(2)) << "the depth view drives as state 1 does";
    EXPECT_EQ(Keys(1).count("T"), 1u) << "the time trial's key is polled while driving";
    EXPECT_EQ(Keys(3).count("T"), 0u);
    EXPECT_EQ(Keys(3).count("Q / A"), 1u);
    EXPECT_EQ(Keys(3).count(", / ."), 1u);
    EXPECT_TRUE(Keys(0).empty());
    // Every state: colour balance, the state keys, Esc and the window's keys.
    std::set<std::string> common;
    for (const KeyLine& line : HostGuide_CommonKeys())
        if (line.Keys) common.insert(line.Keys);
    for (const char* key : {"pad 7 / pad 1", "pad 8 / pad 2", "pad 9 / pad 3", "Delete",
                            "End or F11 (Help)", "F10", "Esc", "F1", "F2", "F3", "F12"})
        EXPECT_EQ(common.count(key), 1u) << key;
    // Looks at the lines themselves and not at Keys(), so lines without a key text must have an
    // action too.
    for (std::int32_t state : {1, 2, 3})
        for (const KeyLine& line : HostGuide_StateKeys(state))
            EXPECT_NE(std::string(line.Action), "") << "state " << state;
}

TEST(GuideFrameMeter, RateAndTimeOverTheLastPresents) {
    FrameMeter meter;
    EXPECT_EQ(FrameMeter_Fps(meter), 0);
    FrameMeter_Add(meter, 1000);
    EXPECT_EQ(FrameMeter_Fps(meter), 0) << "one present is no interval";
    // With the present at 1000 this makes eleven presents and ten intervals: 200 ms / 10 is 20 ms
    // a frame, and 1000 / 20 is 50 frames a second.
    for (int i = 1; i <= 10; i++)
        FrameMeter_Add(meter, 1000 + 20 * i);
    EXPECT_DOUBLE_EQ(FrameMeter_FrameMs(meter), 20);
    EXPECT_DOUBLE_EQ(FrameMeter_Fps(meter), 50);
    EXPECT_EQ(FrameMeter_Text(meter), "50.0 fps  20.0 ms");
    // More presents than it holds: only the last ones count, across the
    // millisecond clock's wrap.
    FrameMeter late;
    // The first Capacity presents are 40 ms apart and the others 10 ms, so an old interval still
    // counted would move the mean away from 10. The clock starts 256 ms below the 32-bit wrap, and
    // the unsigned sum wraps by itself.
    for (int i = 0; i < 3 * FrameMeter::Capacity; i++)
        FrameMeter_Add(late, 0xFFFFFF00u + static_cast<std::uint32_t>(
                                               i < FrameMeter::Capacity ? 40 * i : 10 * i));
    EXPECT_DOUBLE_EQ(FrameMeter_FrameMs(late), 10);
}

} // namespace

namespace {

// The first-start hint names F1 and the keys of the view's size, as the key
// overlay gives them: the first view is only part of the window.
TEST(GuideHint, NamesTheKeysAndTheViewSizeKeys) {
    const std::string hint = HostGuide_Hint();
    std::string viewKeys;
    // The line for the view's size is found by the words "the view" in its action; if several
    // match, the last one counts. Rewording that action makes the ASSERT below fail.
    for (const KeyLine& line : HostGuide_CommonKeys())
        if (line.Keys && std::string(line.Action).find("the view") != std::string::npos)
            viewKeys = line.Keys;
    ASSERT_FALSE(viewKeys.empty());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // hint begins with these words.
    EXPECT_EQ(hint.rfind("F1: keys", 0), 0u) << hint;
    EXPECT_NE(hint.find(viewKeys + ": view size"), std::string::npos) << hint;
}

} // namespace
