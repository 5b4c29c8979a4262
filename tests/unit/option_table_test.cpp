/*
 * Checks the option-table parser and its help text on one small table. Parse puts a program name
 * in front of the arguments and runs ParseOptionTable, which picks a row by the argument's name
 * and lets that row's reader store into a Record; plain words go to ReadWord when it is passed in.
 * A reader returns Next to go on, or Refused with a line in error. OptionHelp prints from the same
 * table, so its rows are chosen to exercise both reading and layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/option_table.h"

namespace {

struct Record {
    std::string Name, Words;
    bool Loud = false;
    int Count = 0;
};

// A null value means that the arguments ended after the option; NeedsValue then fills in the error
// and supplies the step to return.
OptionStep ReadCount(Record& r, std::string_view name, const char* value, std::string& error) {
    if (!value) return NeedsValue(name, error);
    if (std::string_view(value) != "1" && std::string_view(value) != "2") {
        error = std::string(name) + " is 1 or 2";
        return OptionStep::Refused;
    }
    // Only "1" or "2" gets this far, so a single digit is enough: '2' - '0' = 2.
    r.Count = *value - '0';
    return OptionStep::Next;
}

OptionStep ReadWord(Record& r, const char* word, std::string& error) {
    if (!*word) {
        error = "an empty word";
        return OptionStep::Refused;
    }
    r.Words += std::string(word) + ";";
    return OptionStep::Next;
}

// The second --count has no reader and exists only for the help, so its name is read by the row
// above it. --quiet and --help are the reverse: without a help text they are read but not listed.
// --quiet writes false to the same field that --loud sets, so the later of the two wins.
constexpr Option<Record> Rows[] = {
    {"--name", "TEXT", "", SetText<&Record::Name>},
    {"--count", "N", "what it does,\nover two lines", ReadCount},
    {"--count", "one|two", "a second form, shown only", nullptr},
    {"--loud", nullptr, "be loud", SetFlag<&Record::Loud>},
    {"--quiet", nullptr, nullptr, SetFlag<&Record::Loud, false>},
    {"--a-very-long-option", "VALUE", "still one space", SetFlag<&Record::Loud>},
    {"--help", nullptr, nullptr, ShowHelp<Record>},
};
// Rows are indented by 2 and their help starts at column 16. The second group has no rows and adds
// only its text.
constexpr OptionGroup<Record> Table[] = {{"head\n", 2, 16, Rows}, {"tail\n", 0, 0, {}}};

struct Parsed {
    OptionStep Step;
    Record Got;
    std::string Error;
};

// args is taken by value because the program name is inserted at its front, where main's arguments
// would have it.
Parsed Parse(std::vector<const char*> args, bool words) {
    args.insert(args.begin(), "program");
    Parsed p{OptionStep::Next, {}, {}};
    p.Step = ParseOptionTable(Table, static_cast<int>(args.size()), args.data(), p.Got, p.Error,
                              words ? ReadWord : nullptr);
    return p;
}

TEST(OptionTable, ReadsEachRowAndRefusesWithOneLine) {
    struct Case {
        std::vector<const char*> args;
        bool words;
        OptionStep step;
        const char* name;
        bool loud;
        int count;
        const char* wordsRead;
        const char* error;
    };
    // An option that needs a value takes the next argument whatever it looks like, so "--name
    // --loud" stores "--loud" and leaves Loud false. A lone "-" counts as a word, "-x" as an
    // unknown option. A line feed in a bad name is shown as \x0A, which keeps the error on one
    // line.
    const Case cases[] = {
        {{"--name", "x", "--loud", "--count", "2"}, false, OptionStep::Next, "x", true, 2, "", ""},
        {{"--loud", "--quiet"}, false, OptionStep::Next, "", false, 0, "", ""},
        {{"--name", "--loud"}, false, OptionStep::Next, "--loud", false, 0, "", ""},
        {{"--name"},
         false,
         OptionStep::Refused,
         "",
         false,
         0,
         "",
         "--name needs a value (see --help)"},
        {{"--count", "3"}, false, OptionStep::Refused, "", false, 0, "", "--count is 1 or 2"},
        {{"--count"},
         false,
         OptionStep::Refused,
         "",
         false,
         0,
         "",
         "--count needs a value (see --help)"},
        // The help-only row reads nothing; the first row of the name does.
        {{"--count", "one"}, false, OptionStep::Refused, "", false, 0, "", "--count is 1 or 2"},
        {{"--bad\nname"},
         false,
         OptionStep::Refused,
         "",
         false,
         0,
         "",
         "unknown option --bad\\x0Aname (see --help)"},
        {{"word"},
         false,
         OptionStep::Refused,
         "",
         false,
         0,
         "",
         "unknown option word (see --help)"},
        {{"a", "--loud", "-", "b"}, true, OptionStep::Next, "", true, 0, "a;-;b;", ""},
        {{"a", "-x"},
         true,
         OptionStep::Refused,
         "",
         false,
         0,
         "a;",
         "unknown option -x (see --help)"},
        {{"a", ""}, true, OptionStep::Refused, "", false, 0, "a;", "an empty word"},
        // Help stops at once: what follows is not read, not even a bad word.
        {{"--loud", "--help", "--count", "9"}, false, OptionStep::Help, "", true, 0, "", ""},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args, c.words);
        const std::string shown = c.args.empty() ? "" : c.args[0];
        EXPECT_EQ(p.Step, c.step) << shown;
        EXPECT_EQ(p.Error, c.error) << shown;
        // A refusal does not undo what was read before it: with "a" and "-x" the Words still hold
        // "a;". The other fields are not compared in this case.
        if (c.step == OptionStep::Refused) {
            EXPECT_EQ(p.Got.Words, c.wordsRead) << shown;
            continue;
        }
        EXPECT_EQ(p.Got.Name, c.name) << shown;
        EXPECT_EQ(p.Got.Loud, c.loud) << shown;
        EXPECT_EQ(p.Got.Count, c.count) << shown;
        EXPECT_EQ(p.Got.Words, c.wordsRead) << shown;
    }
}

// "  --loud" is 8 characters long, so 8 spaces fill it up to column 16, and the second line of a
// help text is indented by the same 16. A form that already reaches past the column is followed by
// one space. The --name row shares its line with the first --count.
TEST(OptionTable, HelpListsTheRowsInTableOrderUnderEachGroupsText) {
    EXPECT_EQ(OptionHelp<Record>(Table), "head\n"
                                         "  --name TEXT, --count N what it does,\n"
                                         "                over two lines\n"
                                         "  --count one|two a second form, shown only\n"
                                         "  --loud        be loud\n"
                                         "  --a-very-long-option VALUE still one space\n"
                                         "tail\n");
}

} // namespace
