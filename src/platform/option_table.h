// Command-line options from one table per program. Each row names an option,
// the value it takes, its help text and the reader that stores it in the
// program's options record; the same rows parse argv and print --help, in
// table order. Used by hamscape (platform/options.cpp), hamscape-render,
// hamscape-trackgen and hamscape-picture. Depends on the standard library and
// amiga/printable.h.
#pragma once

#include "amiga/printable.h"

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// What a row's reader leaves to the parser.
enum class OptionStep {
    Next,    // the option is read: go on with the next word
    Help,    // the help option: stop reading, the program shows its help
    Refused, // the reader set error to one line saying what was wrong
};

template <class Record> struct Option {
    const char* Name;     // as typed: "--track", "-h"
    const char* Argument; // the value's name in the help ("PATH"); null: the option takes none
    // The help text; each '\n' starts a line under the first, at the help
    // column. Null: the row is not listed (an alias, or an option the group's
    // text describes). "": listed on the next row's line ("--x N, --y N").
    const char* Help;
    // Stores the option in the record. value is the word after the name, or
    // null when the option takes none or the command line ends first. Null
    // reader: a row shown in the help only, a second form of the row above.
    OptionStep (*Read)(Record& record, std::string_view name, const char* value,
                       std::string& error);
};

// A run of rows under one text of the help; a program's table is a list of groups.
template <class Record> struct OptionGroup {
    const char* Text; // printed as it stands before the rows
    int Indent;       // spaces before an option's name
    int Column;       // where the help text starts
    std::span<const Option<Record>> Rows;
};

// Printable (every control byte and "\" escaped, for words in messages)
// is declared in amiga/printable.h, the one escape for engine and host.

// The refusal of an option whose value is missing: "--track needs a value (see --help)".
OptionStep NeedsValue(std::string_view name, std::string& error);

// The help of one row, "  --track PATH       load ...", with a line end after each line.
std::string OptionHelpLines(const char* names, int indent, int column, const char* help);

// The help text of a table: each group's text, then its listed rows.
template <class Record> std::string OptionHelp(std::span<const OptionGroup<Record>> table) {
    std::string text;
    for (const OptionGroup<Record>& group : table) {
        text += group.Text;
        std::string names; // rows joined onto the next row's line
        for (const Option<Record>& row : group.Rows) {
            if (!row.Help) continue;
            names += row.Name;
            if (row.Argument) names = names + " " + row.Argument;
            if (*row.Help == '\0') {
                names += ", ";
                continue;
            }
            text += OptionHelpLines(names.c_str(), group.Indent, group.Column, row.Help);
            names.clear();
        }
    }
    return text;
}

// Reads argv (argc words, the program's name first) through the table. A
// word that names no row goes to word, the reader of the program's own
// words, when there is one and the word does not look like an option
// ("-x"); otherwise it is refused as an unknown option. Returns Next when
// every word was read, Help at the help option (the words after it are not
// read), Refused with error set at the first word that cannot be read.
template <class Record>
OptionStep ParseOptionTable(std::type_identity_t<std::span<const OptionGroup<Record>>> table,
                            int argc, const char* const* argv, Record& record, std::string& error,
                            OptionStep (*word)(Record&, const char*, std::string&) = nullptr) {
    for (int i = 1; i < argc; i++) {
        const std::string_view name = argv[i];
        const Option<Record>* found = nullptr;
        for (const OptionGroup<Record>& group : table)
            for (const Option<Record>& row : group.Rows)
                if (!found && row.Read && name == row.Name) found = &row;
        if (!found) {
            if (word && !(name.size() > 1 && name[0] == '-')) {
                if (word(record, argv[i], error) == OptionStep::Refused) return OptionStep::Refused;
                continue;
            }
            error = "unknown option " + Printable(name) + " (see --help)";
            return OptionStep::Refused;
        }
        const char* value = nullptr;
        if (found->Argument && i + 1 < argc) value = argv[++i];
        const OptionStep step = found->Read(record, name, value, error);
        if (step != OptionStep::Next) return step;
    }
    return OptionStep::Next;
}

// ParseOptionTable for a program that checks its record after reading it:
// the help option sets record.*help. False, with error set, when a word is
// refused.
template <class Record>
bool ParseToolOptions(std::type_identity_t<std::span<const OptionGroup<Record>>> table, int argc,
                      const char* const* argv, Record& record, bool Record::*help,
                      std::string& error,
                      OptionStep (*word)(Record&, const char*, std::string&) = nullptr) {
    const OptionStep step = ParseOptionTable(table, argc, argv, record, error, word);
    if (step == OptionStep::Help) record.*help = true;
    return step != OptionStep::Refused;
}

// Readers for the common kinds of option, named by the record's member they
// set: SetText<&Options::Track> stores the value, SetFlag<&Options::Smooth,
// false> clears a flag, ShowHelp<Options> ends the parse for --help.
template <class> struct OptionMember;
template <class Record, class Type> struct OptionMember<Type Record::*> { using Of = Record; };

template <auto Member>
OptionStep SetText(typename OptionMember<decltype(Member)>::Of& record, std::string_view name,
                   const char* value, std::string& error) {
    if (!value) return NeedsValue(name, error);
    record.*Member = value;
    return OptionStep::Next;
}

// Record: the options record, when the member is one of a record it is built on.
template <auto Member, bool Value = true,
          class Record = typename OptionMember<decltype(Member)>::Of>
OptionStep SetFlag(Record& record, std::string_view, const char*, std::string&) {
    record.*Member = Value;
    return OptionStep::Next;
}

template <class Record> OptionStep ShowHelp(Record&, std::string_view, const char*, std::string&) {
    return OptionStep::Help;
}

// --version: sets the flag and ends the parse as --help does; the program
// prints its version (platform/version.h) instead of its help.
template <auto Member>
OptionStep ShowVersion(typename OptionMember<decltype(Member)>::Of& record, std::string_view,
                       const char*, std::string&) {
    record.*Member = true;
    return OptionStep::Help;
}
