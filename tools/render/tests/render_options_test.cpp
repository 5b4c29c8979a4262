/*
 * Feeds command lines to ParseRenderOptions and checks the options read or the exact error line.
 * Parse() puts the program name in front, so the cases list only what a user would type. The last
 * test ties the help text to the parser by trying the options it names.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "render_options.h"

namespace {

using render_tool::ParseRenderOptions;

std::optional<render_tool::RenderOptions> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "hamscape-render");
    return ParseRenderOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(RenderOptions, ReadsTheCameraTheViewAndBothPictures) {
    std::string error;
    auto o = Parse({"--x", "-5", "--yaw", "720", "--size", "0", "--depth", "--no-background",
                    "--wide", "w.png", "--scale", "3", "T.trk", "o.png"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->Request.X, -5);
    EXPECT_EQ(o->Request.Yaw, 720);
    // An option that was not given stays empty, which keeps it apart from a given 0.
    EXPECT_FALSE(o->Request.Y.has_value());
    EXPECT_EQ(o->Request.ViewSize, 0);
    EXPECT_TRUE(o->Request.DepthView);
    EXPECT_FALSE(o->Request.Background);
    EXPECT_EQ(o->Wide, "w.png");
    EXPECT_EQ(o->Scale, 3);
    EXPECT_EQ(o->Request.Track, "T.trk");
    EXPECT_EQ(o->Out, "o.png");
}

TEST(RenderOptions, RefusesWhatTheRendererCannotTakeWithOneReason) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The first number does not fit 32 bits and is refused as not being a whole number, while 11
    // and 0 are read and then fail their range.
    const Case cases[] = {
        {{"--x", "99999999999", "T.trk", "o.png"}, "--x wants a whole number (see --help)"},
        {{"--size", "11", "T.trk", "o.png"}, "--size runs from 0 to 10"},
        {{"--scale", "0", "T.trk", "o.png"}, "--scale runs from 1 to 16"},
        {{"--size"}, "--size wants a whole number (see --help)"},
        {{"--wide"}, "--wide needs a file name (see --help)"},
        {{"", "o.png"}, "an empty name (see --help)"},
        {{"T.trk"}, "give a track and the picture to write (see --help)"},
        {{"a", "b", "c"}, "one track and one picture, please (see --help)"},
        {{"--bogus"}, "unknown option --bogus (see --help)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// The help's words name only options the parser takes.
TEST(RenderOptions, EveryOptionTheHelpNamesIsOneTheParserTakes) {
    const std::string help = render_tool::Usage();
    const std::regex option("--[a-z][a-z-]*");
    int named = 0;
    for (auto word = std::sregex_iterator(help.begin(), help.end(), option);
         word != std::sregex_iterator(); ++word, ++named) {
        std::string error;
        // The option stands alone, so parsing may well fail for a missing value or file name; only
        // "unknown option" counts against it.
        Parse({word->str().c_str()}, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
    }
    // Without this the loop would pass on a help text in which the pattern matches nothing.
    EXPECT_GT(named, 10) << help;
}

} // namespace
