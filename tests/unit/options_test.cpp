#include <gtest/gtest.h>

#include <vector>

#include "platform/options.h"

namespace {

int Parse(std::initializer_list<const char*> args) {
    std::vector<char*> argv{const_cast<char*>("hamscape")};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    return HostParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, ReadsEveryKindOfValue) {
    ASSERT_EQ(Parse({"--track", "Valley.trk", "--headless", "--frames", "12", "--shot-every", "3",
                     "--shot-dir", "shots", "--scale", "aspect", "--smooth"}),
              -1);
    EXPECT_EQ(Options().Track, "Valley.trk");
    EXPECT_TRUE(Options().Headless);
    EXPECT_EQ(Options().Frames, 12);
    EXPECT_EQ(Options().ShotEvery, 3);
    EXPECT_EQ(Options().ShotDir, "shots");
    EXPECT_EQ(Options().Scale, ScaleMode::Aspect);
    EXPECT_TRUE(Options().Smooth);
}

TEST(Options, RefusesBadInputWithStatus2) {
    EXPECT_EQ(Parse({"--frames", "ten"}), 2);
    EXPECT_EQ(Parse({"--frames", "-1"}), 2);
    EXPECT_EQ(Parse({"--track"}), 2);
    EXPECT_EQ(Parse({"--scale", "huge"}), 2);
    EXPECT_EQ(Parse({"--bogus"}), 2);
}

TEST(Options, HelpEndsWithStatus0) { EXPECT_EQ(Parse({"--help"}), 0); }

} // namespace
