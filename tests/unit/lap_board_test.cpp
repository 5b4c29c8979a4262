// The time trial's board: its lines for the board the game posts, and its
// stamp into a video frame, which changes the top right corner only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amiga/laps.h"
#include "platform/lap_board.h"
#include "platform/text_painter.h"

namespace {

// Joins the lines into one string, with each line's flags spelled out and a "|" after it, so that
// one literal checks the text, the flags and the order. An empty board gives an empty string.
std::string Text(const std::vector<BoardLine>& lines) {
    std::string all;
    for (const BoardLine& line : lines)
        all += line.Text + (line.Ahead ? " [ahead]" : "") + (line.Behind ? " [behind]" : "") + "|";
    return all;
}

TEST(LapBoard, LinesFollowTheTrial) {
    struct Case {
        const char* what;
        void (*set)(TimeTrialRecord& t);
        ULONG best;
        const char* lines;
    } cases[] = {
        {"off", [](TimeTrialRecord& t) { t.Running = false; }, 0, ""},
        {"on the way to the start line", [](TimeTrialRecord& t) { t.Lap = 0; }, 0,
         "time trial: to the start line|"},
        {"the first lap, a gate passed",
         [](TimeTrialRecord& t) {
             // Times count 1024 ticks to the second: a lap of 2048 reads 0:02.000 and a split of
             // 1024 reads 0:01.000.
             t.Lap = 1, t.LapTicks = 2048, t.SplitGate = 1, t.Split = 1024, t.SplitTicks = 1024;
         },
         0, "lap 1  0:02.000|gate 1  0:01.000|"},
        {"ahead of the best lap",
         [](TimeTrialRecord& t) {
             // A split against the best lap is signed: -215 / 1024 s is shown as -0.210 and marks
             // the line as ahead.
             t.Lap = 2, t.LapTicks = 2048, t.LastLap = 24576, t.SplitGate = 3, t.Split = -215,
             t.SplitTicks = 1024, t.SplitAgainstBest = true;
         },
         24576, "lap 2  0:02.000|last 0:24.000|best 0:24.000|gate 3  -0.210 ahead [ahead]|"},
        {"a split gone after 3 s, a gate missed",
         [](TimeTrialRecord& t) {
             // The lap stands at 5 s. The split was taken at 1 s, 4 s ago, so its line is gone;
             // the gate was missed at 4 s, 1 s ago, so that line still shows. LastLap is 0, which
             // leaves out the "last" line.
             t.Lap = 2, t.LapTicks = 5 * 1024, t.SplitGate = 3, t.Split = 215, t.SplitTicks = 1024,
             t.SplitAgainstBest = true, t.MissedGate = 4, t.MissedTicks = 4 * 1024;
         },
         24576, "lap 2  0:05.000|best 0:24.000|missed gate 4 [behind]|"},
    };
    for (const Case& c : cases) {
        LapBoard board;
        // Set before the case runs, so that the first case can switch it off again.
        board.Trial.Running = true;
        c.set(board.Trial);
        board.BestLap = c.best;
        HostLapBoard_Set(board);
        EXPECT_EQ(Text(HostLapBoard_Lines()), c.lines) << c.what;
    }
    // The host keeps the board between calls; an empty one stops the last case from reaching later
    // tests.
    HostLapBoard_Set(LapBoard{});
}

TEST(LapBoard, TheStampChangesTheTopRightCornerOnly) {
    if (FindFontFile("DejaVuSans-Bold.ttf").empty() && FindFontFile("DejaVuSans.ttf").empty())
        GTEST_SKIP() << "no DejaVu Sans font";
    constexpr LONG W = 320, H = 256;
    const std::vector<UBYTE> grey(W * H * 3, 0x80);
    std::vector<UBYTE> frame = grey;
    LapBoard board;
    HostLapBoard_Set(board);
    HostLapBoard_Stamp(frame.data(), W, H);
    EXPECT_EQ(frame, grey) << "the trial is off: nothing is stamped";
    board.Trial.Running = true;
    board.Trial.Lap = 1;
    HostLapBoard_Set(board);
    HostLapBoard_Stamp(frame.data(), W, H);
    int left = W, bottom = -1, changed = 0;
    for (LONG y = 0; y < H; y++)
        for (LONG x = 0; x < W; x++)
            if (frame[3 * (y * W + x)] != 0x80) {
                changed++;
                left = std::min<int>(left, x), bottom = std::max<int>(bottom, y);
            }
    // With nothing changed, left stays 320 and bottom stays -1, which would pass both bounds
    // below; this count rules that out.
    EXPECT_GT(changed, 100);
    EXPECT_GE(left, W / 2) << "the board reaches into the left half";
    EXPECT_LT(bottom, H / 4) << "the board reaches below the top quarter";
    HostLapBoard_Close();
    HostLapBoard_Set(LapBoard{});
}

} // namespace
