/*
 * Runs HostParseOptions on made-up command lines and checks its status, the global Options() it
 * fills and what it prints. A status of -1 means that the options were taken and the program may
 * go on, 0 that the request was answered by printing, and 2 that the input was refused. Successive
 * calls are expected to start again from the defaults, so a test can parse several lines in a row.
 * After a refusal the tables check only the status and the message, not the stored options.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/version.h"

namespace {

int Parse(std::initializer_list<const char*> args) {
    // The first entry stands for the program name, which a parser of main's arguments does not
    // read as an option. The const_casts only fit the char* type of argv; the strings are literals
    // and must not be written to.
    std::vector<char*> argv{const_cast<char*>("hamscape")};
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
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

TEST(Options, ReadsTheReplayAndVideoFiles) {
    ASSERT_EQ(Parse({"--record", "run.replay", "--video", "run.mp4"}), -1);
    EXPECT_EQ(Options().Record, "run.replay");
    EXPECT_EQ(Options().Video, "run.mp4");
    ASSERT_EQ(Parse({"--play", "run.replay"}), -1);
    EXPECT_EQ(Options().Play, "run.replay");
    // Playing and recording exclude each other, even with different files.
    EXPECT_EQ(Parse({"--play", "a.replay", "--record", "b.replay"}), 2);
    EXPECT_EQ(Parse({"--video"}), 2);
    ASSERT_EQ(Parse({"--audio", "run.wav", "--mute", "--volume", "30"}), -1);
    EXPECT_EQ(Options().Audio, "run.wav");
    EXPECT_TRUE(Options().Mute);
    EXPECT_EQ(Options().Volume, 30);
    // A third parse without the sound options: the mute and the volume of 30 from the line before
    // must not survive it.
    ASSERT_EQ(Parse({"--track", "Valley.trk"}), -1);
    EXPECT_FALSE(Options().Mute) << "sound is on by default";
    EXPECT_EQ(Options().Volume, 80);
}

TEST(Options, TimeTrialAndAutopilotAreOffUnlessGiven) {
    ASSERT_EQ(Parse({"--headless"}), -1);
    EXPECT_FALSE(Options().TimeTrial);
    EXPECT_FALSE(Options().Autopilot);
    ASSERT_EQ(Parse({"--time-trial", "--autopilot"}), -1);
    EXPECT_TRUE(Options().TimeTrial);
    EXPECT_TRUE(Options().Autopilot);
}

TEST(Options, RefusesBadInputWithStatus2) {
    EXPECT_EQ(Parse({"--frames", "ten"}), 2);
    // A negative count is refused as a value; it is not taken for another option.
    EXPECT_EQ(Parse({"--frames", "-1"}), 2);
    EXPECT_EQ(Parse({"--track"}), 2);
    EXPECT_EQ(Parse({"--scale", "huge"}), 2);
    EXPECT_EQ(Parse({"--bogus"}), 2);
}

TEST(Options, RefusesCountsThatNeverEndOrWouldBeClamped) {
    struct Case {
        const char* option;
        const char* value;
        int status;
    };
    // Each range is tried at its edges: 1 to 2147483647 for frames, 1 to 64 for threads, 0 to 100
    // for volume. A number too large is refused, not cut down to the limit. The plus sign and the
    // leading space are here because the C library's number functions would let both through.
    const Case cases[] = {
        {"--frames", "0", 2}, // would run for ever
        {"--frames", "1", -1},         {"--frames", "2147483647", -1},
        {"--frames", "2147483648", 2}, {"--frames", "99999999999999999999", 2},
        {"--frames", "+5", 2},         {"--frames", " 5", 2},
        {"--shot-every", "0", -1},     {"--shot-every", "2147483648", 2},
        {"--shot-every", "-3", 2},     {"--threads", "0", 2},
        {"--threads", "1", -1},        {"--threads", "64", -1},
        {"--threads", "65", 2},        {"--threads", "four", 2},
        {"--volume", "0", -1},         {"--volume", "100", -1},
        {"--volume", "101", 2},        {"--volume", "-1", 2},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Parse({c.option, c.value}), c.status) << c.option << " " << c.value;
        const std::string printed = testing::internal::GetCapturedStderr();
        // A refusal has to start with the program's name and the option at fault, hence position 0
        // and not merely "found". An accepted value prints nothing.
        if (c.status == 2)
            EXPECT_EQ(printed.find("hamscape: " + std::string(c.option)), 0u) << printed;
        else
            EXPECT_EQ(printed, "");
    }
}

TEST(Options, EnhancedModeAndRenderSize) {
    struct Case {
        std::vector<const char*> args;
        int status;
        bool enhanced;
        long width, height;
    };
    // A size alone turns the enhanced mode on, and 0 × 0 means that none was given. Widths run
    // from 64 to 7680 and heights reach up to 4320: 63, 7681 and 4321 are each one step outside.
    // The separator is a small x, with bare digits on both sides and nothing after them.
    const Case cases[] = {
        {{}, -1, false, 0, 0},
        {{"--enhanced"}, -1, true, 0, 0},
        {{"--render", "1920x1080"}, -1, true, 1920, 1080}, // a size is the enhanced mode's
        {{"--enhanced", "--render", "64x64"}, -1, true, 64, 64},
        {{"--render", "7680x4320"}, -1, true, 7680, 4320},
        {{"--render", "63x64"}, 2, false, 0, 0},
        {{"--render", "640x4321"}, 2, false, 0, 0},
        {{"--render", "7681x480"}, 2, false, 0, 0},
        {{"--render", "640"}, 2, false, 0, 0},
        {{"--render", "640x"}, 2, false, 0, 0},
        {{"--render", "x480"}, 2, false, 0, 0},
        {{"--render", "640X480"}, 2, false, 0, 0},
        {{"--render", "+640x480"}, 2, false, 0, 0},
        {{"--render", "640x480x2"}, 2, false, 0, 0},
        {{"--render", "99999999999x480"}, 2, false, 0, 0},
        {{"--render"}, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Built by hand because the Parse helper takes an initializer list, while the cases keep
        // their arguments in vectors.
        std::vector<char*> argv{const_cast<char*>("hamscape")};
        std::string shown;
        for (const char* a : c.args) {
            argv.push_back(const_cast<char*>(a));
            shown += std::string(" ") + a;
        }
        testing::internal::CaptureStderr();
        const int status = HostParseOptions(static_cast<int>(argv.size()), argv.data());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << shown;
        if (c.status == 2) {
            EXPECT_EQ(printed.find("hamscape: --render"), 0u) << shown << ": " << printed;
            // The false and zeros in the refused rows are fillers and are not compared.
            continue;
        }
        EXPECT_EQ(printed, "") << shown;
        EXPECT_EQ(Options().Enhanced, c.enhanced) << shown;
        EXPECT_EQ(Options().RenderWidth, c.width) << shown;
        EXPECT_EQ(Options().RenderHeight, c.height) << shown;
    }
}

TEST(Options, ThreadsCountsOnlyWhenGiven) {
    ASSERT_EQ(Parse({}), -1);
    // As "--threads 0" is refused, a stored 0 can only mean that the option was not given.
    EXPECT_EQ(Options().Threads, 0) << "the default: as many as the cores";
    ASSERT_EQ(Parse({"--threads", "3"}), -1);
    EXPECT_EQ(Options().Threads, 3);
}

// The options that shape the start's messages and pictures: a bare track
// name, --quiet, --version and the scales of videos and screenshots.
TEST(Options, TrackNamesQuietVersionAndPictureScales) {
    struct Case {
        std::vector<const char*> args;
        int status;
        std::string track;
        bool quiet;
        long videoScale, shotScale;
        const char* printed; // on stdout
    };
    // Must outlive the table, whose rows keep the pointer from c_str().
    const std::string version = std::string("hamscape ") + HamscapeVersion + "\n";
    // A track name without the ending gets ".trk" added. The ending is matched with its dot and
    // without regard to case, so "Alps.TRK" stays as it is and "trk" becomes "trk.trk". The video
    // scale is 0 unless given, yet a given 0 is refused; 8 is the largest taken. "--version"
    // answers at once, so the unknown option after it is not reached.
    const Case cases[] = {
        {{"--track", "Canyon"}, -1, "Canyon.trk", false, 0, 1, ""},
        {{"--track", "Extra/Moon"}, -1, "Extra/Moon.trk", false, 0, 1, ""},
        {{"--track", "Alps.TRK"}, -1, "Alps.TRK", false, 0, 1, ""},
        {{"--track", "trk"}, -1, "trk.trk", false, 0, 1, ""},
        {{"--quiet"}, -1, "", true, 0, 1, ""},
        {{"--video-scale", "2", "--shot-scale", "3"}, -1, "", false, 2, 3, ""},
        {{"--video-scale", "8"}, -1, "", false, 8, 1, ""},
        {{"--video-scale", "0"}, 2, "", false, 0, 1, ""},
        {{"--video-scale", "9"}, 2, "", false, 0, 1, ""},
        {{"--shot-scale", "0"}, 2, "", false, 0, 1, ""},
        {{"--shot-scale", "two"}, 2, "", false, 0, 1, ""},
        {{"--version"}, 0, "", false, 0, 1, version.c_str()},
        {{"--version", "--bogus"}, 0, "", false, 0, 1, version.c_str()},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("hamscape")};
        std::string shown;
        for (const char* a : c.args) {
            argv.push_back(const_cast<char*>(a));
            shown += std::string(" ") + a;
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = HostParseOptions(static_cast<int>(argv.size()), argv.data());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << shown;
        EXPECT_EQ(status, c.status) << shown;
        if (c.status == 2) {
            EXPECT_EQ(errors.find("hamscape: " + std::string(c.args[0])), 0u) << errors;
            continue;
        }
        EXPECT_EQ(errors, "") << shown;
        // With status 0 the program would end, so the stored options do not matter.
        if (c.status == 0) continue;
        EXPECT_EQ(Options().Track, c.track) << shown;
        EXPECT_EQ(Options().Quiet, c.quiet) << shown;
        EXPECT_EQ(Options().VideoScale, c.videoScale) << shown;
        EXPECT_EQ(Options().ShotScale, c.shotScale) << shown;
    }
}

TEST(Options, HelpEndsWithStatus0) {
    EXPECT_EQ(Parse({"--help"}), 0);
}

// The help's words, the table's rows and the free text between them alike,
// name only options the parser takes.
TEST(Options, EveryOptionTheHelpNamesIsOneTheParserTakes) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(Parse({"--help"}), 0);
    // Kept in a named string because the iterators below point into it; the same holds for the
    // regex.
    const std::string help = testing::internal::GetCapturedStdout();
    const std::regex option("--[a-z][a-z-]*");
    int named = 0;
    for (auto word = std::sregex_iterator(help.begin(), help.end(), option);
         word != std::sregex_iterator(); ++word, ++named) {
        const std::string name = word->str();
        testing::internal::CaptureStderr();
        // The option is tried alone, so one that needs a value may well be refused with status 2.
        // That is accepted: only the message about an unknown option fails the test.
        Parse({name.c_str()});
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("unknown option"), std::string::npos) << printed;
    }
    // Guards against a loop that found nothing and so passed. Repeated mentions count each time,
    // so this is a number of mentions and not of different options.
    EXPECT_GT(named, 20) << help;
}

} // namespace
