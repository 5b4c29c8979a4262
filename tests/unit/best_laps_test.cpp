// The best lap's file: what is written reads back, and every damage to it is
// refused rather than read past or half used.
#include <gtest/gtest.h>

#include <string>

#include "platform/best_laps.h"

namespace {

LapRecording written, read;

TEST(BestLaps, AFileReadsBackAndDamageIsRefused) {
    written.LapTicks = 24260;
    written.GateCount = 3;
    written.GateTicks[1] = 1040;
    written.GateTicks[2] = 2080;
    written.SampleCount = 2;
    written.Samples[0] = {20, 0x123456, 0xFFFFFF, 2879};
    written.Samples[1] = {40, 0, 7, 0};
    const std::string text = HostBestLaps_Format(written);
    ASSERT_TRUE(HostBestLaps_Parse(text.data(), text.size(), read)) << text;
    EXPECT_EQ(read.LapTicks, written.LapTicks);
    EXPECT_EQ(read.GateTicks[2], 2080u);
    EXPECT_EQ(read.SampleCount, 2);
    EXPECT_EQ(read.Samples[0].X, 0x123456);
    EXPECT_EQ(read.Samples[0].Heading, 2879);

    struct Case {
        const char* what;
        std::string from, to; // the first from in the text becomes to
    } cases[] = {
        {"another magic", "hamscape lap 1", "hamscape lap 2"},
        {"a lap of no time", "time 24260", "time 0"},
        {"a gate after the lap's end", "g 2080", "g 24261"},
        {"more gates than a track has", "gates 3", "gates 1025"},
        {"more samples than listed", "samples 2", "samples 3"},
        {"a sample off the map", "s 20 1193046", "s 20 16777216"},
        {"a heading of a whole turn", " 2879\n", " 2880\n"},
        {"no end line", "end\n", ""},
        {"more after the end", "end\n", "end\ns 1 1 1 1\n"},
    };
    for (const Case& c : cases) {
        std::string damaged = text;
        const std::size_t at = damaged.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        damaged.replace(at, c.from.size(), c.to);
        EXPECT_FALSE(HostBestLaps_Parse(damaged.data(), damaged.size(), read)) << c.what;
    }
    // Cut anywhere, it is refused.
    for (std::size_t cut = 0; cut + 4 < text.size(); cut += 7)
        EXPECT_FALSE(HostBestLaps_Parse(text.data(), cut, read)) << "cut at " << cut;
}

} // namespace
