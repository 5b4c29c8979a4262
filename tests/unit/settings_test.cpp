// Remembered window settings: the file's round trip, damage, and how the
// command line counts over them for one run; the XDG folders they and the
// screenshots use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/screenshot.h"
#include "platform/settings.h"
#include "platform/xdg.h"
#include "unit/track_fixture.h"

namespace {

// Sets environment variables for one test and puts them back afterwards.
class Environment {
  public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied, since the pointer from getenv may not survive the setenv below.
        // An unset variable is kept as nullopt, so that it ends up unset again and not set to
        // nothing.
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Environment() {
        // Newest first matters when a test sets one name several times: the first entry holds the
        // value from before the test and so has to be put back last.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1)
                       : unsetenv(it->first.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

class SettingsFile : public ::testing::Test {
  protected:
    TempFolder folder;
    // Declared after folder and so destroyed before it: the variables are restored while the
    // folder object still exists.
    Environment env;
    void SetUp() override { env.Set("XDG_CONFIG_HOME", folder.Path().c_str()); }
    std::filesystem::path File() const { return folder.Path() / "hamscape" / "settings.ini"; }
    void WriteFile(const std::string& text) const {
        std::filesystem::create_directories(File().parent_path());
        // The temporary stream closes at the end of this statement, so the text is on file before
        // a test loads it. Opening it also empties the file of the case before.
        std::ofstream(File()) << text;
    }
};

int Parse(std::initializer_list<const char*> args, const HostOptions& base) {
    std::vector<char*> argv{const_cast<char*>("hamscape")};
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    // The parsed result is read through the global Options(); the tests take a return of -1 as an
    // accepted command line.
    return HostParseOptions(static_cast<int>(argv.size()), argv.data(), base);
}

HostSettings Sample() {
    HostSettings s;
    s.HasPosition = true;
    // A negative position is valid and must survive the round trip, unlike the negative window
    // height refused below.
    s.X = -40;
    s.Y = 25;
    s.Width = 1000;
    s.Height = 700;
    s.Scale = ScaleMode::Stretch;
    s.Smooth = true;
    s.Fullscreen = true;
    s.NoVsync = true;
    s.HintShown = true;
    s.Enhanced = true;
    s.Volume = 35;
    s.ViewSize = 7;
    return s;
}

// Compares field by field and goes on after a difference, so one run names every field that is
// wrong. A new setting has to be added here and in Sample(), or its loss goes unnoticed.
void ExpectSame(const HostSettings& a, const HostSettings& b) {
    EXPECT_EQ(a.HasPosition, b.HasPosition);
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.Scale, b.Scale);
    EXPECT_EQ(a.Smooth, b.Smooth);
    EXPECT_EQ(a.Fullscreen, b.Fullscreen);
    EXPECT_EQ(a.NoVsync, b.NoVsync);
    EXPECT_EQ(a.HintShown, b.HintShown);
    EXPECT_EQ(a.Enhanced, b.Enhanced);
    EXPECT_EQ(a.Volume, b.Volume);
    EXPECT_EQ(a.ViewSize, b.ViewSize);
}

TEST_F(SettingsFile, SaveAndLoadGiveBackEverySetting) {
    // Checked before the first save and fatal on failure: if the path did not follow
    // XDG_CONFIG_HOME, the save would land outside the test's folder.
    ASSERT_EQ(HostSettings_Path(), File().string());
    ASSERT_TRUE(HostSettings_Save(Sample()));
    ExpectSame(HostSettings_Load(), Sample());
    // The defaults too (no position, no size: the window chooses).
    ASSERT_TRUE(HostSettings_Save(HostSettings{}));
    ExpectSame(HostSettings_Load(), HostSettings{});
}

TEST_F(SettingsFile, ADamagedFileIsReportedInOneLineAndIgnored) {
    const struct {
        std::string Text;
        const char* Said;
    } cases[] = {
        {"scale = aspect\ncolour = red\n", "line 2: unknown setting \"colour\""},
        {"smooth = perhaps\n", "line 1: bad value \"perhaps\" for smooth"},
        {"window-width = 12e3\n", "bad value"},
        {"window-x = 99999999999\n", "bad value"},
        {"window-height = -5\n", "bad value"},
        {"view-size = 11\n", "line 1: bad value \"11\" for view-size"},
        {"view-size = -1\n", "bad value"},
        {"# a comment\n\nfullscreen\n", "line 3: no \"=\""},
        {"scale = \n", "bad value"},
        {"volume = 101\n", "line 1: bad value \"101\" for volume"},
        {std::string(70000, 'x'), "too large"},
    };
    for (const auto& c : cases) {
        WriteFile(c.Text);
        testing::internal::CaptureStderr();
        const HostSettings loaded = HostSettings_Load();
        const std::string said = testing::internal::GetCapturedStderr();
        ExpectSame(loaded, HostSettings{});
        EXPECT_NE(said.find(c.Said), std::string::npos) << said;
        // The first line break must also be the last character. Empty output would pass here, as
        // npos equals 0 - 1, but fails the check above.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
}

TEST_F(SettingsFile, NoFileGivesTheDefaultsSilentlyAndResetForgetsTheFile) {
    testing::internal::CaptureStderr();
    ExpectSame(HostSettings_Load(), HostSettings{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(HostSettings_Reset()) << "nothing to forget is no failure";
    ASSERT_TRUE(HostSettings_Save(Sample()));
    EXPECT_TRUE(HostSettings_Reset());
    EXPECT_FALSE(std::filesystem::exists(File()));
    ExpectSame(HostSettings_Load(), HostSettings{});
}

TEST_F(SettingsFile, ParsingKeepsWhatTheFileDoesNotName) {
    HostSettings s = Sample();
    std::string error;
    // White space around the name and value and a carriage return before the line break are
    // accepted.
    ASSERT_TRUE(HostSettings_Parse("  smooth=no  \r\n# comment\n", s, error)) << error;
    EXPECT_FALSE(s.Smooth);
    EXPECT_EQ(s.Width, 1000);
    HostSettings kept = s;
    // The good line comes first on purpose. Sample() has NoVsync set, so if "vsync = no" were
    // stored before the bad line is met, NoVsync would differ from kept.
    EXPECT_FALSE(HostSettings_Parse("vsync = no\nwhat = ever\n", s, error));
    ExpectSame(s, kept); // a damaged text changes nothing, not even its good lines
}

TEST(SettingsOverOptions, TheCommandLineCountsForOneRunAndSaveSettingsKeepsIt) {
    HostOptions base;
    HostSettings remembered = Sample(); // stretch, smooth, fullscreen, no vsync, enhanced
    // The remembered values become the base of each Parse below, so options given in one call do
    // not carry over into the next.
    HostSettings_Apply(remembered, base);
    ASSERT_EQ(
        Parse({"--windowed", "--vsync", "--no-smooth", "--scale", "aspect", "--no-enhanced"}, base),
        -1);
    EXPECT_FALSE(Options().Enhanced);
    EXPECT_FALSE(Options().Fullscreen);
    EXPECT_FALSE(Options().NoVsync);
    EXPECT_FALSE(Options().Smooth);
    EXPECT_EQ(Options().Scale, ScaleMode::Aspect);
    ExpectSame(remembered, Sample()); // not written back by the run
    ASSERT_EQ(Parse({"--fps"}, base), -1);
    EXPECT_TRUE(Options().Fullscreen) << "without options the remembered values hold";
    EXPECT_TRUE(Options().NoVsync);
    EXPECT_TRUE(Options().Fps);
    EXPECT_TRUE(Options().Enhanced);
    EXPECT_EQ(Options().Volume, 35);
    // Parsing only records the two requests. The values reach remembered through
    // HostSettings_Take, which the test calls itself.
    ASSERT_EQ(Parse({"--windowed", "--volume", "60", "--save-settings", "--reset-settings"}, base),
              -1);
    EXPECT_TRUE(Options().SaveSettings);
    EXPECT_TRUE(Options().ResetSettings);
    HostSettings_Take(Options(), remembered);
    EXPECT_FALSE(remembered.Fullscreen);
    EXPECT_EQ(remembered.Volume, 60);
    EXPECT_EQ(remembered.Width, 1000) << "the window's own size is not an option";
    // Options() is global, so the next test would otherwise start with this one's values.
    Options() = HostOptions{};
}

TEST(XdgFolders, ConfigAndPicturesFollowTheConventionAndScreenshotsNeverGoToTheCurrentFolder) {
    TempFolder folder;
    Environment env;
    const std::string home = (folder.Path() / "home").string();
    const std::string config = (folder.Path() / "config").string();
    env.Set("HOME", home.c_str());
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(HostXdg_ConfigHome(), home + "/.config");
    EXPECT_EQ(HostXdg_PicturesDir(), home + "/Pictures");
    // The XDG convention requires absolute paths, so a relative one counts as unset and the folder
    // under HOME is used.
    env.Set("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(HostXdg_ConfigHome(), home + "/.config");
    env.Set("XDG_CONFIG_HOME", config.c_str());
    std::filesystem::create_directories(config);
    std::ofstream(config + "/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                 "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                 "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // With no variable set, the folder comes from user-dirs.dirs in the config folder, with $HOME
    // expanded. The variable set next wins over that file.
    EXPECT_EQ(HostXdg_PicturesDir(), home + "/Bilder");
    env.Set("XDG_PICTURES_DIR", (folder.Path() / "pics").c_str());
    EXPECT_EQ(HostXdg_PicturesDir(), (folder.Path() / "pics").string());

    // A ShotDir left in the global options would take the place of the pictures folder.
    Options() = HostOptions{};
    EXPECT_EQ(HostScreenshot_Folder(), (folder.Path() / "pics" / "hamscape").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "pics" / "hamscape"));
    Options().ShotDir = (folder.Path() / "mine").string();
    // A folder named by the user is taken as it is, without the hamscape folder added below the
    // pictures folder.
    EXPECT_EQ(HostScreenshot_Folder(), Options().ShotDir);
    Options().ShotDir.clear();
    env.Set("XDG_PICTURES_DIR", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    // All three sources have to go: the variable, the user-dirs.dirs found through the config
    // folder, and the Pictures folder under HOME.
    env.Set("HOME", nullptr);
    EXPECT_EQ(HostScreenshot_Folder(), "") << "no pictures folder: no screenshots, never \".\"";
}

} // namespace
