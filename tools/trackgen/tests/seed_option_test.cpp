// The builder's --seed: digits only, within 64 bits; a sign or a number too
// large is refused with one line and status 2, never wrapped or clamped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace trackgen {
namespace {

TEST(SeedOption, RefusesNegativeAndOversizedSeeds) {
    testing::ScratchFolder folder("seed-option");
    struct Case {
        const char* seed;
        int status;
    };
    const Case cases[] = {
        {"-1", 2},
        {"+1", 2},
        {"18446744073709551616", 2}, // 2^64
        {"99999999999999999999999", 2},
        {"18446744073709551615", 0}, // 2^64 - 1
    };
    for (const Case& c : cases) {
        std::string output;
        const std::string out = (folder.Path() / "t").string();
        const int status = testing::RunTrackgen(
            std::string("--style valley --seed ") + c.seed + " --out " + out + " --name T", output);
        EXPECT_EQ(status, c.status) << c.seed << ": " << output;
        if (c.status == 2) {
            EXPECT_EQ(output, "hamscape-trackgen: --seed needs a whole number from 0 to "
                              "18446744073709551615, not \"" +
                                  std::string(c.seed) + "\"\n");
            EXPECT_FALSE(std::filesystem::exists(out + "/T.trk")) << c.seed;
        }
    }
}

} // namespace
} // namespace trackgen
