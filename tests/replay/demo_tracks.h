// The fixture of the tests that run the engine on the demo tracks: a
// temporary folder whose RData/ the track builder fills with them first, and
// a headless run of the engine there as the program's start-up code does it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "amiga/timer.h"
#include "engine/main.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/view.h"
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

    // Runs the engine headless on track, driven by the event script, with a
    // screenshot every `every` frames into a fresh folder/shots: the set-up,
    // then body (which opens the display and runs the main loop, and reads
    // what it needs before the clean-up), then the clean-up. The options are
    // the defaults again afterwards.
    template <class Body>
    void RunHeadless(const std::string& track, const std::string& script, unsigned long every,
                     Body body) {
        namespace fs = std::filesystem;
        std::ofstream(folder.Path() / "script.txt") << script;
        fs::remove_all(folder.Path() / "shots");
        fs::create_directory(folder.Path() / "shots");
        Options() = HostOptions{};
        Options().Headless = true;
        Options().Track = track;
        Options().InputScript = (folder.Path() / "script.txt").string();
        Options().ShotDir = (folder.Path() / "shots").string();
        Options().ShotEvery = every;
        ViewSpec = ViewRecord{};
        DisplaySize = 4;
        InFolder here(folder.Path());
        EXPECT_TRUE(here.Ok());
        HostClock_UseVirtual(true);
        EXPECT_TRUE(HostDisplay_Start());
        if (Main_Setup()) body();
        Main_Cleanup();
        HostDisplay_Stop();
        HostClock_UseVirtual(false);
        Options() = HostOptions{};
    }
};
