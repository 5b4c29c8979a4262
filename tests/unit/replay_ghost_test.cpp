// The replay's ghost line: a run with a ghost is written as version 3 and
// names it; the line is refused in older versions and as a zero hash.
#include <gtest/gtest.h>

#include <string>

#include "platform/replay_file.h"

namespace {

TEST(ReplayGhost, ARunWithAGhostNamesItInVersion3) {
    Replay run;
    run.Program = "hamscape 0.16";
    run.Track = "Valley.trk";
    run.TrackHash = 0x06c23480b867b8b1;
    run.Steps = {{ReplayStep::Clock, 153}, {ReplayStep::Frame}};
    const std::string designed = HostReplay_Format(run);
    EXPECT_EQ(designed.rfind("hamscape replay 1\n", 0), 0u) << "no ghost: as before";
    EXPECT_EQ(designed.find("ghost"), std::string::npos);
    run.Ghost = 0x683fb07868e6d8f4;
    const std::string text = HostReplay_Format(run);
    EXPECT_EQ(text.rfind("hamscape replay 3\n", 0), 0u);
    EXPECT_NE(text.find("\ntrack-hash 06c23480b867b8b1\nghost 683fb07868e6d8f4\nsteps\n"),
              std::string::npos)
        << text;
    Replay read;
    std::string error;
    ASSERT_TRUE(HostReplay_Parse(text.data(), text.size(), read, error)) << error;
    EXPECT_EQ(read.Ghost, run.Ghost);
    EXPECT_EQ(read.Steps.size(), 2u);
    // Refused: a ghost line in version 1, and a ghost of hash 0.
    struct Case {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"a ghost in version 1", "hamscape replay 3", "hamscape replay 1"},
        {"a ghost of hash 0", "ghost 683fb07868e6d8f4", "ghost 0000000000000000"},
    };
    for (const Case& c : cases) {
        std::string bad = text;
        bad.replace(bad.find(c.from), c.from.size(), c.to);
        // A fresh check line, so only the head is at fault.
        bad = bad.substr(0, bad.rfind("end "));
        Replay probe;
        std::string body = bad;
        std::uint64_t hash = 0xCBF29CE484222325ull;
        for (unsigned char ch : body)
            hash = (hash ^ ch) * 0x100000001B3ull;
        char end[32];
        std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(hash));
        body += end;
        EXPECT_FALSE(HostReplay_Parse(body.data(), body.size(), probe, error)) << c.what;
    }
}

} // namespace
