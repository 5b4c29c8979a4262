// Text from a file or an argument echoed by the real programs: control bytes
// in it show escaped (\xNN), never raw, and a NUL does not cut the line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/replay_file.h"
#include "platform/settings.h"
#include "unit/track_fixture.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as printed, so a raw ESC or NUL would still be there to find.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// Creates the parent folders, which the settings test needs for its hamscape/ folder. The string
// is written by its length, so a NUL inside it reaches the file.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

const std::string kEsc = "\x1B[2J";

TEST(ControlBytes, EveryEchoShowsThemEscaped) {
    // In shown, a doubled backslash in the source stands for one printed backslash: the test looks
    // for the four characters \x1B, not for the byte.
    struct Case {
        const char* what;
        void (*prepare)(const fs::path& folder);
        std::string command; // run in the folder; {hamscape} and {trackgen} stand for the programs
        std::string shown;   // what the echo must hold
    };
    // One object file serves four cases: its first line has an unknown DefType, and the DefSprite
    // block holds an unknown token. Both must be reported in the same run.
    auto objects = [](const fs::path& f) {
        WriteText(f / "RData" / "Valley.obs",
                  "Def\x1B[2Jx 1\nDefSprite Tr\x1B[2J\nFi\x1B[2J 1\nEnd\n");
    };
    const Case cases[] = {
        {"engine: an unknown DefType", objects,
         "{hamscape} --headless --track Valley.trk --frames 1", "Unknown DefType: Def\\x1B[2Jx"},
        {"engine: an unknown token", objects, "{hamscape} --headless --track Valley.trk --frames 1",
         "Unknown token: Fi\\x1B[2J"},
        {"--check: an unknown DefType", objects, "{trackgen} --check RData/Valley.trk",
         "Unknown DefType: Def\\x1B[2Jx"},
        {"--check: an unknown token", objects, "{trackgen} --check RData/Valley.trk",
         "Unknown token: Fi\\x1B[2J"},
        {"the builder refuses a name holding ESC", [](const fs::path&) {},
         "{trackgen} --style canyon --out Other --name $'V\\x1B[2J'",
         "--name needs a name without control bytes, not \"V\\x1B[2J\""},
        {"a replay's track holding ESC",
         [](const fs::path& f) {
             // The replay names a track that is not in the built set, so the name has to come back
             // in what the engine prints.
             Replay replay;
             replay.Format = ReplayFormatDesigned;
             replay.Program = "test";
             replay.Track = "Valley\x1B[2J.trk";
             WriteText(f / "run.replay", HostReplay_Format(replay));
         },
         "{hamscape} --headless --play run.replay", "Valley\\x1B[2J.trk"},
    };
    // Built once and copied per case; a leftover from an earlier run is cleared first.
    const fs::path built = fs::path(HAMSCAPE_BINARY_DIR) / "control-bytes-built";
    fs::remove_all(built);
    ASSERT_EQ(
        std::system((std::string(TRACKGEN_EXE) + " --style valley --seed 7 --name Valley --out '" +
                     (built / "RData").string() + "' > /dev/null")
                        .c_str()),
        0);
    for (const Case& c : cases) {
        TempFolder folder;
        fs::copy(built, folder.Path(), fs::copy_options::recursive);
        // Runs after the copy, so the object file written here replaces the built one.
        c.prepare(folder.Path());
        std::string command = c.command;
        // Puts the real program paths in place of the markers. Only the first occurrence of each
        // is replaced, which is enough for commands that name one program once.
        for (const auto& [name, program] :
             {std::pair<std::string, std::string>{"{hamscape}", HAMSCAPE_EXE},
              {"{trackgen}", TRACKGEN_EXE}})
            if (std::size_t at = command.find(name); at != std::string::npos)
                command.replace(at, name.size(), program);
        const fs::path out = folder.Path() / "output.txt";
        // The command goes through bash because the $'...' quoting in the --name case turns \x1B
        // into a real ESC byte there. The exit status is not judged, only the text of both
        // streams.
        std::system(("cd '" + folder.Path().string() + "' && bash -c \"" + command + "\" > '" +
                     out.string() + "' 2>&1")
                        .c_str());
        const std::string output = ReadText(out);
        EXPECT_NE(output.find(c.shown), std::string::npos) << c.what << ": expected\n"
                                                           << c.shown << "\ngot\n"
                                                           << output;
        // Checks the whole output, so a raw ESC in any other message fails the case too.
        EXPECT_EQ(output.find('\x1B'), std::string::npos) << c.what << ": a raw ESC in\n" << output;
    }
    fs::remove_all(built);
}

// Only a window run reads the settings file: its "damaged" line is read
// here from the loader itself.
TEST(ControlBytes, TheSettingsFileDamagedLineShowsThemEscaped) {
    TempFolder folder;
    // The length of 14 is given because the text holds a NUL; without it the string would end
    // after "vi".
    WriteText(folder.Path() / "hamscape" / "settings.ini", std::string("vi\0ew\x1B[2J = 3\n", 14));
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string before = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    ::testing::internal::CaptureStderr();
    HostSettings_Load();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // A variable that was not set before is removed again, not left as an empty string.
    if (saved)
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // The name must continue after \x00, which shows that the NUL did not end it early.
    EXPECT_NE(said.find("unknown setting \"vi\\x00ew\\x1B[2J\""), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1B'), std::string::npos) << said;
    // The closing newline shows that the message was printed to its end.
    EXPECT_EQ(said.back(), '\n') << said;
}

} // namespace
