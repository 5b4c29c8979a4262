// The fixture of the tests that run the engine on the demo tracks: a
// temporary folder whose RData/ the track builder fills with them first.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "unit/track_fixture.h"

class DemoTracks : public ::testing::Test {
  protected:
    TempFolder folder;

    void SetUp() override {
        const std::string command = std::string(TRACKGEN_EXE) + " --demo " +
                                    (folder.Path() / "RData").string() + " > " +
                                    (folder.Path() / "trackgen.log").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};
