/*
 * Runs the AmigaDOS-style calls against real files in a temporary folder, and the name, pattern
 * and delay calls on plain strings and a virtual clock. The file tests share a fixture that fills
 * the folder and compares the number of open handles before and after; tests that use relative
 * names enter the folder first, since those names are looked up from the current directory.
 * Patterns take two steps: a parse writes tokens into a buffer, then names are matched against the
 * tokens, so a match means something only after a parse that did not return -1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "amiga/dos.h"
#include "amiga/fault.h"
#include "amiga/test_hooks.h"
#include "amiga/timer.h"
#include "platform/clock.h"
#include "unit/track_fixture.h"

namespace {

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

class Dos : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.Write("RData/OSD.cbm", Text("glyphs"));
        folder.Write("RData/Cars/Car1.lcc", Text("car"));
        folder.Write("RData/Valley.TRK", Text("0123456789"));
        // A baseline rather than an expected zero, so handles already open before the test do not
        // count against it.
        files = HostHook_OpenFiles();
    }
    void TearDown() override { EXPECT_EQ(HostHook_OpenFiles(), files) << "every handle closed"; }

    std::string ReadAll(const char* name) {
        BPTR file = Open(name, MODE_OLDFILE);
        if (!file) return "<none>";
        char buffer[64] = {};
        LONG got = Read(file, buffer, sizeof buffer);
        Close(file);
        return std::string(buffer, got > 0 ? got : 0);
    }

    TempFolder folder;
    long files = 0;
};

TEST_F(Dos, EveryPathComponentIsMatchedWithoutRegardToCase) {
    InFolder here(folder.Path());
    ASSERT_TRUE(here.Ok());
    struct Case {
        const char* name;
        const char* content;
    };
    // An empty component between slashes climbs one drawer: RData/Cars//osd.cbm enters Cars, goes
    // back up to RData and finds OSD.cbm there. Work: leads to the current folder. RData alone
    // exists but is a drawer, so it does not open.
    const Case cases[] = {
        {"RData/OSD.cbm", "glyphs"},        {"rdata/OSD.cbm", "glyphs"},
        {"RDATA/osd.CBM", "glyphs"},        {"rdata/cars/car1.lcc", "car"},
        {"RData/valley.trk", "0123456789"}, {"Work:rdata/osd.cbm", "glyphs"},
        {"RData/Cars//osd.cbm", "glyphs"},  {"rdata/missing.cbm", "<none>"},
        {"nodata/osd.cbm", "<none>"},       {"RData", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.name), c.content) << c.name;
}

TEST_F(Dos, SeekingToTheEndThenTheStartYieldsTheLength) {
    InFolder here(folder.Path() / "RData");
    BPTR file = Open("valley.trk", MODE_OLDFILE);
    ASSERT_NE(file, nullptr);
    // Seek returns the old position, so the length takes two calls: the move to the end returns 0,
    // and the move back returns the 10 it left.
    EXPECT_EQ(Seek(file, 0, OFFSET_END), 0) << "the position before the move";
    EXPECT_EQ(Seek(file, 0, OFFSET_BEGINNING), 10);
    // Moves from 0 to 4, so reading three bytes gives 456 and leaves the position at 7; of the
    // eight bytes asked for next, three remain.
    EXPECT_EQ(Seek(file, 4, OFFSET_CURRENT), 0);
    char buffer[8] = {};
    EXPECT_EQ(Read(file, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_EQ(Read(file, buffer, 8), 3) << "a read stops at the end";
    EXPECT_EQ(Read(file, buffer, 8), 0);
    EXPECT_EQ(Seek(file, 0, 42), -1) << "unknown mode";
    Close(file);
    EXPECT_EQ(Open("valley.trk", MODE_NEWFILE), nullptr) << "files are read-only";
    EXPECT_EQ(Open("Cars", MODE_OLDFILE), nullptr) << "a drawer is not a file";
}

TEST_F(Dos, CurrentDirYieldsThePreviousDirectoryAndRelativeNamesFollowIt) {
    InFolder here(folder.Path());
    BPTR rdata = Lock("rdata", ACCESS_READ);
    ASSERT_NE(rdata, nullptr);
    EXPECT_EQ(Lock("nowhere", ACCESS_READ), nullptr);
    // The directory that was current is kept so that it can be put back at the end; until then
    // relative names start inside RData.
    BPTR top = CurrentDir(rdata);
    EXPECT_EQ(ReadAll("osd.cbm"), "glyphs");
    // The path carries the spelling on disk, not the "rdata" that was locked.
    EXPECT_EQ(std::string(HostCurrentDirPath()), (folder.Path() / "RData").string());
    BPTR cars = Lock("CARS", ACCESS_READ);
    EXPECT_EQ(CurrentDir(cars), rdata);
    EXPECT_EQ(ReadAll("car1.lcc"), "car");
    EXPECT_EQ(ReadAll("/osd.cbm"), "<none>") << "a leading slash is a host absolute path";
    char resolved[512];
    EXPECT_TRUE(HostResolvePath("CAR1.LCC", resolved, sizeof resolved));
    EXPECT_EQ(std::string(resolved), (folder.Path() / "RData" / "Cars" / "Car1.lcc").string());
    EXPECT_FALSE(HostResolvePath("CAR1.LCC", resolved, 4)) << "too small a buffer";
    // The first directory becomes current again before the locks go, so neither is released while
    // it is the current directory.
    EXPECT_EQ(CurrentDir(top), cars);
    UnLock(cars);
    UnLock(rdata);
}

// The names are absolute, so no folder is entered, and the fault text begins with the name exactly
// as it was passed. The device case needs a host that has /dev/zero.
TEST_F(Dos, OpeningWhatIsNoFileSaysWhatItIs) {
    std::filesystem::create_directories(folder.Path() / "RData" / "Drawer");
    const struct {
        std::string name, fault;
    } cases[] = {
        {(folder.Path() / "RData" / "Drawer").string(), " is a folder, not a file"},
        {"/dev/zero", " is a device, not a file"},
    };
    for (const auto& c : cases) {
        // Drops any fault left by an earlier open, so the text compared below belongs to this one.
        HostFault_Clear();
        EXPECT_EQ(Open(c.name.c_str(), MODE_OLDFILE), nullptr) << c.name;
        EXPECT_EQ(HostFault_Text(), c.name + c.fault);
    }
}

// The size counts the closing zero: RData/Valley.trk has 5 + 1 + 10 = 16 characters, so 17 bytes
// are enough and 16 are refused with the drawer left as it was. No slash is added after a colon,
// after a slash or to an empty drawer, and a file name with its own volume replaces the drawer.
TEST(DosNames, AddPartJoinsDrawerAndName) {
    struct Case {
        const char* drawer;
        const char* file;
        ULONG size;
        bool ok;
        const char* result;
    };
    const Case cases[] = {
        {"RData", "Valley.trk", 64, true, "RData/Valley.trk"},
        {"", "Valley.trk", 64, true, "Valley.trk"},
        {"Work:", "Valley.trk", 64, true, "Work:Valley.trk"},
        {"RData/", "Valley.trk", 64, true, "RData/Valley.trk"},
        {"RData", "Work:x", 64, true, "Work:x"},
        {"RData", "Valley.trk", 17, true, "RData/Valley.trk"},
        {"RData", "Valley.trk", 16, false, "RData"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.drawer);
        EXPECT_EQ(AddPart(buffer, c.file, c.size) != 0, c.ok) << c.drawer << " + " << c.file;
        EXPECT_STREQ(buffer, c.result) << c.drawer << " + " << c.file << " in " << c.size;
    }
}

TEST(DosPatterns, TheWildcardFamilyMatchesWholeNamesWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // # repeats the element after it zero or more times and ? takes one character, so #? takes any
    // text. A quote makes the next character literal, % stands for nothing, ~ inverts what
    // follows, and * is an ordinary character here. The whole name must be used up: #(ab) fails on
    // "aba" because one "a" is left over.
    const Case cases[] = {
        {"#?.trk", "Valley.trk", true},
        {"#?.trk", "VALLEY.TRK", true},
        {"#?.trk", ".trk", true},
        {"#?.trk", "Valley.trk2", false},
        {"#?.trk", "Valley.tr", false},
        {"#?.TRK", "a.trk", true},
        {"?", "a", true},
        {"?", "", false},
        {"?", "ab", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"#a", "", true},
        {"#a", "aaaa", true},
        {"#a", "aab", false},
        {"b#ab", "bAAb", true},
        {"#(ab)", "ababAB", true},
        {"#(ab)", "aba", false},
        {"(a|bc)d", "bcd", true},
        {"(a|bc)d", "ad", true},
        {"(a|bc)d", "bd", false},
        {"x(a|)y", "xy", true},
        {"[abc]x", "Bx", true},
        {"[abc]x", "dx", false},
        {"[a-z]1", "Q1", true},
        {"[a-z]1", "01", false},
        {"[~a-c]", "d", true},
        {"[~a-c]", "b", false},
        {"[-a]", "-", true},
        {"~(#?.info)", "disk.info", false},
        {"~(#?.info)", "disk", true},
        {"~a", "", true},
        {"~a", "a", false},
        {"~a", "bb", true},
        {"'#?", "#?", true},
        {"'#?", "ab", false},
        {"a'?", "a?", true},
        {"a%b", "ab", true},
        {"*.trk", "*.trk", true},
        {"*.trk", "a.trk", false},
        {"#?#?#?x", "aaaaaaaaaaaaaaaaaaay", false},
        {"#[0-9].lcc", "2024.LCC", true},
        {"a|b", "b", true},
    };
    for (const Case& c : cases) {
        char tokens[128];
        ASSERT_GE(ParsePatternNoCase(c.pattern, tokens, sizeof tokens), 0) << c.pattern;
        EXPECT_EQ(MatchPatternNoCase(tokens, c.name) != 0, c.matches)
            << "\"" << c.pattern << "\" against \"" << c.name << "\"";
    }
}

TEST(DosPatterns, ParsingReportsWildcardsAndRefusesBadPatterns) {
    struct Case {
        const char* pattern;
        LONG result;
    };
    // The result is 1 with wildcards, 0 for a plain name and -1 for a malformed pattern. In a'?
    // the quote turns the ? into a literal, hence 0; a lone # fails because it has nothing to
    // repeat.
    const Case cases[] = {
        {"Valley.trk", 0}, {"#?.trk", 1}, {"a'?", 0},  {"(a|b)", 1}, {"[ab]", 1}, {"~a", 1},
        {"(ab", -1},       {"ab)", -1},   {"[ab", -1}, {"a'", -1},   {"#", -1},   {"(#)", -1},
    };
    for (const Case& c : cases) {
        char tokens[64];
        EXPECT_EQ(ParsePatternNoCase(c.pattern, tokens, sizeof tokens), c.result) << c.pattern;
    }
}

TEST(DosPatterns, TwiceTheLengthPlusTwoIsAlwaysRoom) {
    const char* patterns[] = {"#?.trk", "'\x01'\x02", "[a-z]#(x|y)", "\x01\x02\x03", ""};
    for (const char* pattern : patterns) {
        LONG size = static_cast<LONG>(2 * std::strlen(pattern) + 2);
        std::string tokens(size, '\xFF');
        EXPECT_GE(ParsePatternNoCase(pattern, tokens.data(), size), 0) << pattern;
        // One byte has room for the empty pattern alone, so any other pattern must be refused
        // instead of running past the size.
        EXPECT_EQ(ParsePatternNoCase(pattern, tokens.data(), 1), pattern[0] ? -1 : 0) << pattern;
    }
    // Eight bytes are exactly 2 × 3 + 2 for this pattern of quote, control character and x.
    char tokens[8];
    ASSERT_EQ(ParsePatternNoCase("'\x01x", tokens, sizeof tokens), 0);
    EXPECT_TRUE(MatchPatternNoCase(tokens, "\x01X")) << "control characters are literals";
}

// Nested repeats backtrack exponentially: libFuzzer found "##############&"
// taking seconds on a short name; this one would take far longer. The match
// now gives up as no match instead, and ordinary patterns still match long
// names.
TEST(DosPatterns, APathologicalPatternEndsAsNoMatch) {
    const std::string pattern = std::string(20, '#') + "&", name = std::string(40, '#');
    std::string tokens(2 * pattern.size() + 2, '\0');
    ASSERT_EQ(ParsePatternNoCase(pattern.c_str(), tokens.data(), LONG(tokens.size())), 1);
    EXPECT_FALSE(MatchPatternNoCase(tokens.data(), name.c_str()));
    // The same nested repeats still match when the name consists of the repeated character, so the
    // limit on backtracking does not refuse such patterns outright.
    EXPECT_TRUE(MatchPatternNoCase(tokens.data(),
                                   "&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&"));
    std::string star(2 * 6 + 2, '\0');
    ASSERT_EQ(ParsePatternNoCase("#?.trk", star.data(), LONG(star.size())), 1);
    // A name of 254 characters makes the single #? try many end positions, which has to stay
    // within the limit.
    EXPECT_TRUE(MatchPatternNoCase(star.data(), (std::string(250, 'a') + ".TRK").c_str()));
}

TEST(DosDelay, OneTickIsAFiftiethOfASecond) {
    // On the virtual clock the delay can be measured exactly; the real clock is put back before
    // the check so later tests do not inherit it.
    HostClock_UseVirtual(true);
    EClockVal before, after;
    ReadEClock(&before);
    Delay(50 * 3 + 1);
    ReadEClock(&after);
    HostClock_UseVirtual(false);
    // 151 ticks are three seconds and one fiftieth: 3 × 709379 + 14187 = 2142324 clock units, the
    // fraction dropped.
    EXPECT_EQ(after.ev_lo - before.ev_lo, 3 * 709379u + 709379u / 50);
}

} // namespace
