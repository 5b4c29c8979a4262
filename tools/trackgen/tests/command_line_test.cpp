// The builder's command line read in-process: what its help names, it takes.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "command_line.h"

namespace trackgen {
namespace {

TEST(CommandLine, EveryOptionTheHelpNamesIsOneTheParserTakes) {
    const std::string help = Usage();
    const std::regex option("--[a-z][a-z-]*");
    int named = 0;
    for (auto word = std::sregex_iterator(help.begin(), help.end(), option);
         word != std::sregex_iterator(); ++word, ++named) {
        const std::string name = word->str();
        const char* argv[] = {"hamscape-trackgen", name.c_str()};
        Options o;
        std::string error;
        // The result is ignored because an option given without its value may be refused for that;
        // here only the "unknown option" message counts.
        ParseCommandLine(2, argv, o, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
    }
    // Without a minimum, a pattern that matched nothing in the help would let the loop pass
    // untested.
    EXPECT_GT(named, 20) << help;
}

} // namespace
} // namespace trackgen
