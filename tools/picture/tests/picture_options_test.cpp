/*
 * Hands command lines to the parser as a shell would split them and checks the options that come
 * out or the exact message of a refusal. No picture file is opened, so the names need not exist. A
 * last test asks for the help text and looks in it for the options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_options.h"

namespace {

using picture_tool::ParsePictureOptions;

// Puts the program name in front, where argv has it. The list is taken by value, so the caller's
// table of cases stays as it was.
std::optional<picture_tool::PictureOptions> Parse(std::vector<const char*> args,
                                                  std::string& error) {
    args.insert(args.begin(), "hamscape-picture");
    return ParsePictureOptions(static_cast<int>(args.size()), args.data(), error);
}

// The command lines of scripts/make-doc-pictures.sh.
TEST(PictureOptions, ReadsTheSheetTheFilesAndTheirLayout) {
    std::string error;
    // Options may stand between the sheet and the pictures, and the value 10 must not be taken for
    // a file.
    auto o = Parse({"cars.png", "--columns", "10", "--transparent", "RData/Cars/Car1.lcc:128x64",
                    "C:/Skies/Sky.lcc:1024"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->Out, "cars.png");
    EXPECT_EQ(o->Columns, 10);
    EXPECT_TRUE(o->Transparent);
    ASSERT_EQ(o->Files.size(), 2u);
    EXPECT_EQ(o->Files[0].Path, "RData/Cars/Car1.lcc");
    EXPECT_EQ(o->Files[0].Width, 128);
    EXPECT_EQ(o->Files[0].FrameHeight, 64);
    EXPECT_EQ(o->Files[1].Path, "C:/Skies/Sky.lcc") << "the last ':' starts the size";
    EXPECT_EQ(o->Files[1].Width, 1024);
    EXPECT_EQ(o->Files[1].FrameHeight, 0) << "no frame height: the whole file is one frame";
}

TEST(PictureOptions, RefusesABadNumberOrLayoutWithOneReason) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // Messages are compared whole, so a change of wording in the parser has to be made here too. A
    // count out of range ("0") and a malformed one ("3x") share a message, as do all the bad sizes
    // from "0" to "-8".
    const Case cases[] = {
        {{"o.png", "--columns", "0", "a.lcc:8"},
         "--columns needs a whole number from 1 to 2147483647, not \"0\""},
        {{"o.png", "--columns", "3x", "a.lcc:8"},
         "--columns needs a whole number from 1 to 2147483647, not \"3x\""},
        {{"o.png", "--columns"}, "--columns needs a value (see --help)"},
        {{"o.png", "a.lcc"}, "no :WIDTH after a.lcc"},
        {{"o.png", "a.lcc:0"}, "bad width in a.lcc:0"},
        {{"o.png", "a.lcc:8x"}, "bad width in a.lcc:8x"},
        {{"o.png", "a.lcc:8y4"}, "bad width in a.lcc:8y4"},
        {{"o.png", "a.lcc:-8"}, "bad width in a.lcc:-8"},
        {{"o.png"}, "give the sheet to write and the pictures to lay out (see --help)"},
        {{"", "a.lcc:8"}, "an empty name (see --help)"},
        {{"o.png", "--bogus", "a.lcc:8"}, "unknown option --bogus (see --help)"},
    };
    for (const Case& c : cases) {
        // New for each case, so a message left from the one before cannot pass.
        std::string error;
        EXPECT_FALSE(Parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(PictureOptions, HelpListsEveryOption) {
    std::string error;
    // Accepted without a sheet or pictures, which any other command line that reads files has to
    // give.
    auto o = Parse({"--help"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->Help);
    const std::string help = picture_tool::Usage();
    // "--columns N" includes the name of the value, so the help has to show that as well.
    for (const char* option : {"--columns N", "--transparent", "--version", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option << " in\n" << help;
}

} // namespace
