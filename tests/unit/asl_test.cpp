// The track file requester: its engine side (Asl_Setup, DoAslFileRequest,
// Asl_Cleanup) answered through --track or as a cancel, and what the host's
// requester offers in a drawer.
#include "system/asl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "amiga/asl.h"
#include "amiga/dos.h"
#include "amiga/test_hooks.h"
#include "platform/options.h"
#include "platform/requester_chooser.h"
#include "platform/requester_list.h"
#include "platform/requester_window.h"
#include "platform/text_painter.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a requester made by Asl_Setup and answers it through Options().Track: a path
// stands for the user's choice, an empty one for a cancel.
class AslTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Options() is shared by the whole process, so a copy is kept and put back in TearDown;
        // otherwise one test's track would answer the next test's requester.
        saved = Options();
        Options().Headless = true; // never a window in unit tests
        Options().Track.clear();
        // A fatal failure here skips the test's body, but TearDown still runs, so Asl_Cleanup has
        // to cope with a set-up that stopped half way.
        ASSERT_EQ(Asl_Setup(), 1);
    }
    void TearDown() override {
        Asl_Cleanup();
        HostHook_Reset();
        Options() = saved;
    }
    // The cast gives the tests fr_Drawer and fr_File. The pointer is good only between Asl_Setup
    // and Asl_Cleanup, which sets it to null.
    const FileRequester* Requester() const {
        return static_cast<const FileRequester*>(AslContext.Requester);
    }

    HostOptions saved;
};

TEST_F(AslTest, SetupOpensTheLibraryAndMakesTheRequester) {
    EXPECT_NE(AslBase, nullptr);
    EXPECT_NE(AslContext.Requester, nullptr);
    EXPECT_EQ(AslContext.Result, nullptr);
}

TEST_F(AslTest, CancelReturnsNullAndLeavesResultNull) {
    // Headless without --track: no public screen, the same as a cancel.
    EXPECT_EQ(DoAslFileRequest(nullptr, "#?.trk"), nullptr);
    EXPECT_EQ(AslContext.Result, nullptr);
    EXPECT_EQ(HostPubScreenLocks(), 0) << "the public screen must be unlocked again";
}

// The chosen file's drawer and name are joined with AddPart: a slash goes
// between them unless the drawer is empty or ends in ":" or "/".
TEST_F(AslTest, ChosenPathJoinsDrawerAndFile) {
    // track is both the answer fed in and the joined path expected back; drawer and file are the
    // two halves in between.
    struct Case {
        const char* track;
        const char* drawer;
        const char* file;
    };
    // "RData//Alps.trk" must keep both slashes in its drawer: cut to "RData/", it would be joined
    // without a further slash and come back as "RData/Alps.trk", a different place.
    const Case cases[] = {
        {"RData/Alps.trk", "RData", "Alps.trk"}, // slash inserted
        {"Alps.trk", "", "Alps.trk"},            // empty drawer: the file alone
        {"Work:Alps.trk", "Work:", "Alps.trk"},  // volume: no slash
        {"Work:RData/Alps.trk", "Work:RData", "Alps.trk"},
        {"/Alps.trk", "/", "Alps.trk"},              // the root ends in a slash
        {"/tracks/Alps.trk", "/tracks", "Alps.trk"}, // a host folder
        {"RData/Sub/desert.TRK", "RData/Sub", "desert.TRK"},
        // An empty component (the parent drawer) survives the split.
        {"RData//Alps.trk", "RData//", "Alps.trk"},
        {"Work:/Alps.trk", "Work:/", "Alps.trk"},
    };
    // All cases go through the same requester, so each request must also replace the drawer and
    // file left by the one before: "Alps.trk" has to empty the drawer that "RData/Alps.trk" set.
    for (const Case& k : cases) {
        Options().Track = k.track;
        char* result = DoAslFileRequest(nullptr, "#?.trk");
        ASSERT_NE(result, nullptr) << k.track;
        EXPECT_EQ(result, AslContext.Result) << "the path is the one kept in AslContext";
        EXPECT_STREQ(Requester()->fr_Drawer, k.drawer) << k.track;
        EXPECT_STREQ(Requester()->fr_File, k.file) << k.track;
        EXPECT_STREQ(result, k.track)
            << "drawer \"" << k.drawer << "\" and file \"" << k.file << "\"";
    }
    // The count is back at zero after the whole series, so every request gave up the lock it took.
    EXPECT_EQ(HostPubScreenLocks(), 0);
}

TEST_F(AslTest, SecondRequestReleasesTheFirstPath) {
    Options().Track = "RData/First.trk";
    // This result is not kept in a variable, because the next request releases it and the pointer
    // would dangle.
    ASSERT_NE(DoAslFileRequest(nullptr, nullptr), nullptr);
    Options().Track = "Second.trk";
    // The drawer passed in is only where the requester starts. The answer has no drawer of its
    // own, so the result is "Second.trk" and not "RData/Second.trk".
    char* second = DoAslFileRequest("RData", "#?.trk");
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second, "Second.trk");
    // A cancelled request also releases the path before it asks.
    Options().Track.clear();
    EXPECT_EQ(DoAslFileRequest(nullptr, "#?.trk"), nullptr);
    EXPECT_EQ(AslContext.Result, nullptr);
}

TEST_F(AslTest, ResultIsAWritableStringOfItsOwnLength) {
    Options().Track = "RData/Alps.trk";
    char* result = DoAslFileRequest(nullptr, "#?.trk");
    ASSERT_NE(result, nullptr);
    // "RData/Alps.trk" has 14 characters, so bytes 10 to 13 are overwritten and the closing zero
    // stays. Reading the change back through AslContext.Result shows that both pointers name one
    // buffer.
    std::memcpy(result + std::strlen(result) - 4, ".alt", 4); // what the track loader does
    EXPECT_STREQ(AslContext.Result, "RData/Alps.alt");
}

// This test stays outside the AslTest fixture, whose SetUp requires Asl_Setup to succeed.
TEST(AslSetupTest, FailsWithoutTheLibraryAndCleansUpAfterwards) {
    HostHook_SetMissing("asl.library");
    EXPECT_EQ(Asl_Setup(), 0);
    EXPECT_EQ(AslBase, nullptr);
    EXPECT_EQ(AslContext.Requester, nullptr);
    Asl_Cleanup();
    Asl_Cleanup(); // clean-up tests every field, so a second one is harmless
    EXPECT_EQ(AslContext.Result, nullptr);
    // The hook outlives the test, so without this reset later tests would find asl.library missing
    // too.
    HostHook_Reset();
}

// A path is still held when Asl_Cleanup is called, so the path, the requester and the library all
// have to be released in that one call.
TEST(AslSetupTest, CleanupReleasesEverything) {
    ASSERT_EQ(Asl_Setup(), 1);
    HostOptions saved = Options();
    Options().Track = "Alps.trk";
    ASSERT_NE(DoAslFileRequest(nullptr, nullptr), nullptr);
    Options() = saved;
    Asl_Cleanup();
    EXPECT_EQ(AslContext.Result, nullptr);
    EXPECT_EQ(AslContext.Requester, nullptr);
    EXPECT_EQ(AslBase, nullptr);
}

TEST(HostAslTest, TagListsEndAtTagDone) {
    APTR requester = AllocAslRequestTags(ASL_FileRequest, ASLFR_RejectIcons, TRUE, TAG_DONE);
    ASSERT_NE(requester, nullptr);
    FreeAslRequest(requester);
    // Any type other than ASL_FileRequest must give null instead of a requester of the wrong kind.
    EXPECT_EQ(AllocAslRequestTags(ASL_FileRequest + 1, TAG_DONE), nullptr)
        << "only file requesters exist";
    // Freeing null must be accepted.
    FreeAslRequest(nullptr);
}

// --- what the requester offers ----------------------------------------------

// A folder made current the way the engine makes "RData" current.
class RequesterDrawerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("hamscape_requester_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run that was cut short would show up in the listings, so the
        // folder starts anew.
        fs::remove_all(root);
        // Tracks exists in every test of this fixture, which is why the expected listings of the
        // top drawer contain "[Tracks]"; .hidden must never appear in them.
        fs::create_directories(root / "Tracks" / "Deep");
        fs::create_directories(root / ".hidden");
        lock = Lock(root.string().c_str(), ACCESS_READ);
        ASSERT_NE(lock, nullptr) << root;
        // From here on an empty drawer name means root. The previous directory is kept for
        // TearDown.
        previous = CurrentDir(lock);
    }
    void TearDown() override {
        // The old directory has to be current again before the lock is released, since a lock must
        // not be freed while it is the current directory.
        CurrentDir(previous);
        UnLock(lock);
        fs::remove_all(root);
    }
    // The name may lead into a sub-folder, but that folder must exist already: opening a stream
    // creates no folders, and the failure would go unnoticed here.
    void Touch(const fs::path& name, std::size_t size = 0) {
        std::ofstream(root / name) << std::string(size, 'x');
    }
    // Drawers come out in brackets and the order is kept, so comparing the result checks the
    // sorting and the kind of each entry along with the names.
    static std::vector<std::string> Names(const RequesterListing& listing) {
        std::vector<std::string> names;
        for (const RequesterEntry& e : listing.Entries)
            names.push_back((e.IsDrawer ? "[" : "") + e.Name + (e.IsDrawer ? "]" : ""));
        return names;
    }
    static std::string Tokens(const char* pattern) {
        // AmigaDOS asks for a token buffer of at least twice the pattern's length plus 2 bytes:
        // "#?.trk" has 6 characters and gets 14. The string returned keeps that full size, so
        // callers pass its c_str(), which ends at the first zero.
        std::string buffer(2 * std::strlen(pattern) + 2, '\0');
        // A negative result means a malformed pattern or too small a buffer; 0 and 1 are both
        // successes, without and with wildcards.
        EXPECT_GE(ParsePatternNoCase(pattern, buffer.data(), static_cast<LONG>(buffer.size())), 0)
            << pattern;
        return buffer;
    }

    fs::path root;
    BPTR lock = nullptr;
    BPTR previous = nullptr;
};

// The near misses each test one rule: "xtrk" lacks the dot, "notes.trk.txt" has the ending in the
// middle, "alps.trk.info" is an icon and ".secret.trk" is hidden. Drawers come first although they
// do not match the pattern, and files sort without regard to letter case.
TEST_F(RequesterDrawerTest, TrackPatternOffersTrackFilesInAnyLetterCaseAndEveryDrawer) {
    for (const char* name : {"alps.trk", "DESERT.TRK", "Moon.Trk", "alps.alt", "notes.trk.txt",
                             "trk", "xtrk", "alps.trk.info", ".secret.trk", "Zebra.tRk"})
        Touch(name, 3);
    // A match inside a sub-drawer must not show up, because a listing covers one level only.
    Touch("Tracks/inner.trk");
    std::string tokens = Tokens("#?.trk");
    RequesterListing listing = ListRequesterDrawer(AslRequesterDos, "", tokens.c_str(), true);
    EXPECT_TRUE(listing.Readable);
    std::vector<std::string> expected = {"[Tracks]", "alps.trk", "DESERT.TRK", "Moon.Trk",
                                         "Zebra.tRk"};
    EXPECT_EQ(Names(listing), expected);
    auto alps = std::find_if(listing.Entries.begin(), listing.Entries.end(),
                             [](auto& e) { return e.Name == "alps.trk"; });
    // This has to be fatal, as the next line would otherwise read through the end iterator.
    ASSERT_NE(alps, listing.Entries.end());
    EXPECT_EQ(alps->Size, 3u);
}

TEST_F(RequesterDrawerTest, IconsAreRejectedOnlyWhenAsked) {
    for (const char* name : {"a.trk", "a.trk.info", "B.INFO"})
        Touch(name);
    // "#?" matches any name, so only the icon flag can be what removes entries here.
    std::string any = Tokens("#?");
    EXPECT_EQ(Names(ListRequesterDrawer(AslRequesterDos, "", any.c_str(), true)),
              (std::vector<std::string>{"[Tracks]", "a.trk"}));
    EXPECT_EQ(Names(ListRequesterDrawer(AslRequesterDos, "", any.c_str(), false)),
              (std::vector<std::string>{"[Tracks]", "a.trk", "a.trk.info", "B.INFO"}));
}

TEST_F(RequesterDrawerTest, SubDrawersAndParentsAreNamedTheAmigaDosWay) {
    Touch("Tracks/inner.trk");
    Touch("Tracks/Deep/deep.trk");
    std::string tokens = Tokens("#?.trk");
    std::string drawer = RequesterSubDrawer("", "Tracks");
    EXPECT_EQ(drawer, "Tracks");
    EXPECT_EQ(Names(ListRequesterDrawer(AslRequesterDos, drawer, tokens.c_str(), true)),
              (std::vector<std::string>{"[Deep]", "inner.trk"}));
    drawer = RequesterSubDrawer(drawer, "Deep");
    EXPECT_EQ(drawer, "Tracks/Deep");
    EXPECT_EQ(Names(ListRequesterDrawer(AslRequesterDos, drawer, tokens.c_str(), true)),
              (std::vector<std::string>{"deep.trk"}));
    EXPECT_EQ(Names(ListRequesterDrawer(AslRequesterDos, "tracks/DEEP", tokens.c_str(), true)),
              (std::vector<std::string>{"deep.trk"}))
        << "drawer names ignore letter case";
    // An empty drawer has no name to shorten, so the parent is worked out from the host path that
    // the listing reports.
    std::string parent =
        RequesterParentDrawer("", ListRequesterDrawer(AslRequesterDos, "", nullptr, true).HostPath);
    EXPECT_EQ(fs::path(parent), root.parent_path())
        << "above the current directory drawers are host folders";
    EXPECT_EQ(fs::path(ListRequesterDrawer(AslRequesterDos, parent, nullptr, true).HostPath),
              root.parent_path());
    // An empty HostPath is how a listing tells of a drawer that does not exist.
    EXPECT_TRUE(
        ListRequesterDrawer(AslRequesterDos, "NoSuchDrawer", nullptr, true).HostPath.empty());
}

TEST(RequesterNamesTest, ParentAndSubDrawerNames) {
    struct Case {
        const char* drawer;
        const char* hostPath;
        const char* parent;
    };
    // The host path decides only where the drawer name has nothing left to cut: "" and "Work:" at
    // /h/c both lead to "/h". "Work:A" keeps its colon and becomes "Work:", and "/" is its own
    // parent, so going up ends there.
    for (Case k : {Case{"A/B", "/h/c/A/B", "A"}, Case{"A", "/h/c/A", ""}, Case{"", "/h/c", "/h"},
                   Case{"Work:", "/h/c", "/h"}, Case{"Work:A", "/h/c/A", "Work:"},
                   Case{"Work:A/B", "/h/c/A/B", "Work:A"}, Case{"/x/y", "/x/y", "/x"},
                   Case{"/x", "/x", "/"}, Case{"/", "/", "/"}})
        EXPECT_EQ(RequesterParentDrawer(k.drawer, k.hostPath), k.parent)
            << "parent of \"" << k.drawer << "\"";
    struct Sub {
        const char* drawer;
        const char* name;
        const char* joined;
    };
    // A slash is added only after a plain name; an empty drawer, a colon or a closing slash needs
    // none.
    for (Sub k : {Sub{"", "B", "B"}, Sub{"A", "B", "A/B"}, Sub{"Work:", "B", "Work:B"},
                  Sub{"/", "B", "/B"}})
        EXPECT_EQ(RequesterSubDrawer(k.drawer, k.name), k.joined)
            << "\"" << k.drawer << "\" + \"" << k.name << "\"";
}

} // namespace

namespace {

// The requester's text needs DejaVu Sans from the Debian package
// fonts-dejavu-core, which scripts/deps.sh installs.
TEST(RequesterFontTest, DejaVuSansIsFoundWhereTheDistributionPutsIt) {
    std::string regular = FindFontFile("DejaVuSans.ttf");
    ASSERT_FALSE(regular.empty()) << "DejaVuSans.ttf not found (install fonts-dejavu-core)";
    EXPECT_TRUE(fs::is_regular_file(regular)) << regular;
    EXPECT_EQ(fs::path(regular).filename(), "DejaVuSans.ttf");
    // A font that is not found gives an empty path, which callers have to test for.
    EXPECT_TRUE(FindFontFile("NoSuchFont-Anywhere.ttf").empty());
}

} // namespace

// The chooser's state as the requester window drives it, without a window.
class ChooserTest : public RequesterDrawerTest {
  protected:
    // The chooser writes the drawer it enters and the file chosen back into this request, where
    // the tests read them.
    RequesterRequest request{"", nullptr, "", false, "", &AslRequesterDos};
    ChooserState state;
    void SetUp() override {
        // The base class has to make root the current directory first, since every drawer name in
        // these tests is relative to it.
        RequesterDrawerTest::SetUp();
        state.Request = &request;
    }
    std::string SelectedName() const {
        // A negative Selected means that nothing is selected, and it must not be used as an index.
        return state.Selected < 0 ? "" : state.Listing.Entries[state.Selected].Name;
    }
};

TEST_F(ChooserTest, TypingFindsNamesAndTheSameLetterStepsOn) {
    for (const char* name : {"apple.trk", "banana.trk", "berry.trk", "blue.trk", "cherry.trk"})
        Touch(name);
    fs::create_directory(root / "Bin");
    // The list is now Bin, Tracks, apple, banana, berry, blue, cherry, at indices 0 to 6, and
    // index 2 is selected. The 10 is the number of rows in view.
    ASSERT_TRUE(Chooser_Enter(state, "", "", 10));
    EXPECT_EQ(SelectedName(), "apple.trk") << "the first file, not the drawer";
    const struct {
        const char* Typed;
        std::uint32_t At;
        const char* Selected;
    } steps[] = {
        {"b", 5000, "banana.trk"},                     // searched from the selection on
        {"b", 5100, "berry.trk"},                      // the same letter again: the next one
        {"b", 5200, "blue.trk"},   {"b", 5300, "Bin"}, // round to the start
        {"c", 9000, "cherry.trk"},                     // a second later: a new search
        {"b", 9100, "cherry.trk"},                     // "cb" matches nothing: the selection stays
    };
    // The steps share one state, so their order matters: each search starts from the selection and
    // the typed text that the step before left. The gap of 3700 before "c" drops the old text,
    // while the 100 after it does not.
    for (const auto& s : steps) {
        Chooser_TypeAhead(state, s.Typed, s.At, 10);
        EXPECT_EQ(SelectedName(), s.Selected) << "after \"" << s.Typed << "\" at " << s.At;
    }
}

TEST_F(ChooserTest, SelectionStaysInTheListAndInView) {
    // Starting at 100 gives every number three digits, so the names sort in the order of their
    // numbers.
    for (int i = 0; i < 30; i++)
        Touch("t" + std::to_string(100 + i) + ".trk");
    ASSERT_TRUE(Chooser_Enter(state, "", "", 5));
    ASSERT_EQ(Chooser_Count(state), 31) << "the fixture's drawer Tracks, then the files";
    const struct {
        // With 5 rows in view, selecting 20 moves Top just far enough, to 20 - 4 = 16. 18 is
        // already in view and moves nothing, while 3 lies above and becomes the top row. -5 and 99
        // are clamped to 0 and 30, the last index of 31 entries, whose page starts at 31 - 5 = 26.
        // Each case starts from the Top of the one before.
        int Select, Selected, Top;
    } cases[] = {{20, 20, 16}, {18, 18, 16}, {3, 3, 3}, {-5, 0, 0}, {99, 30, 26}};
    for (const auto& c : cases) {
        Chooser_Select(state, c.Select, 5);
        EXPECT_EQ(state.Selected, c.Selected) << "select " << c.Select;
        EXPECT_EQ(state.Top, c.Top) << "select " << c.Select;
    }
    // Scrolling is clamped in the same way as selecting: 40 stops at 26 and -3 at 0.
    Chooser_ScrollTo(state, 40, 5);
    EXPECT_EQ(state.Top, 26) << "never past the last full page";
    Chooser_ScrollTo(state, -3, 5);
    EXPECT_EQ(state.Top, 0);
}

TEST_F(ChooserTest, DrawersOpenTheParentComesBackAndAFileIsChosen) {
    Touch("Outer.trk");
    fs::create_directory(root / "Extra");
    Touch("Extra/Moon.trk");
    ASSERT_TRUE(Chooser_Enter(state, "", "", 10));
    // Activating a drawer enters it and leaves the outcome at Running; only activating a file ends
    // the choice.
    Chooser_Activate(state, 0, 10); // [Extra], then [Tracks], Outer.trk
    EXPECT_EQ(request.Drawer, "Extra");
    EXPECT_EQ(SelectedName(), "Moon.trk");
    Chooser_GoToParent(state, 10);
    EXPECT_EQ(request.Drawer, "");
    EXPECT_EQ(SelectedName(), "Extra") << "the drawer just left stays selected";
    EXPECT_EQ(state.Outcome, ChooserOutcome::Running);
    // Index 2 is Outer.trk, after the two drawers.
    Chooser_Activate(state, 2, 10);
    EXPECT_EQ(state.Outcome, ChooserOutcome::Chosen);
    EXPECT_EQ(request.File, "Outer.trk");
    // A failed entry returns false, so the caller can tell it from a drawer that is merely empty.
    EXPECT_FALSE(Chooser_Enter(state, "Gone", "", 10));
    EXPECT_EQ(request.Drawer, "") << "a missing drawer changes nothing";
}
