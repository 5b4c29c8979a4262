// The command line of hamscape-picture.
#include "picture_options.h"

#include <limits>
#include <string_view>

#include "amiga/printable.h"
#include "platform/option_table.h"
#include "platform/whole_number.h"

namespace picture_tool {

namespace {

// The readers' upper bound, so that what they accept fits the int fields of PictureOptions.
constexpr int MaxCount = std::numeric_limits<int>::max();

constexpr const char* Heading =
    "usage: hamscape-picture OUT.png [options] FILE.lcc:WIDTH[xFRAMEHEIGHT] ...\n"
    "Lays the frames of picture files (.lcc: a 1024-byte palette, then one index per pixel) side\n"
    "by side into one PNG, for the documentation's pictures. Each file is WIDTH pixels wide; its\n"
    "rows are cut into frames FRAMEHEIGHT rows high (0 or left out: all of them). Frames go left\n"
    "to right, bottom-aligned in their row.\n"
    "\n";
constexpr const char* Closing =
    "\nExit status: 0 done, 1 a picture cannot be read or written, 2 a bad command line.\n";

OptionStep ReadColumns(PictureOptions& o, std::string_view name, const char* value,
                       std::string& error) {
    // There is no value when --columns is the last word of the command line.
    if (!value) return NeedsValue(name, error);
    // The least is 1, so the 0 that means all in one row comes from leaving the option out and
    // cannot be typed.
    const HostWholeNumber<int> columns = HostWholeNumber_Read(value, 1, MaxCount);
    if (!columns.Value) {
        error = std::string(name) + " needs a whole number from 1 to " + std::to_string(MaxCount) +
                ", not \"" + Printable(value) + "\"";
        return OptionStep::Refused;
    }
    o.Columns = *columns.Value;
    return OptionStep::Next;
}

// FILE.lcc:WIDTH[xFRAMEHEIGHT]: the last ':' starts the size.
OptionStep ReadFile(PictureOptions& o, std::string_view word, std::string& error) {
    // Searching from the end keeps a colon in the path: C:/Skies/Sky.lcc:1024 splits before 1024,
    // not after the C.
    const std::size_t colon = word.rfind(':');
    if (colon == std::string_view::npos) {
        error = "no :WIDTH after " + Printable(word);
        return OptionStep::Refused;
    }
    const std::string_view size = word.substr(colon + 1);
    // Looked for in the size alone, so an x in the path does no harm. Without one, x is npos and
    // substr(0, x) takes the whole size as the width.
    const std::size_t x = size.find('x');
    const HostWholeNumber<int> width = HostWholeNumber_Read(size.substr(0, x), 1, MaxCount);
    // A height left out counts as a valid 0, the same as a written 0. After an x there must be a
    // number: in "8x" the height is an empty text and is refused.
    const HostWholeNumber<int> height = x == std::string_view::npos
                                            ? HostWholeNumber<int>{0}
                                            : HostWholeNumber_Read(size.substr(x + 1), 0, MaxCount);
    if (!width.Value || !height.Value) {
        error = "bad width in " + Printable(word);
        return OptionStep::Refused;
    }
    o.Files.push_back(
        {std::string(word.substr(0, colon)), *width.Value, *height.Value, std::string(word)});
    return OptionStep::Next;
}

// The sheet to write, then the pictures.
OptionStep ReadWord(PictureOptions& o, const char* word, std::string& error) {
    // An empty Out means that the sheet has not been named yet. That is why an empty word is
    // refused: stored as the name, it would make the next word count as the sheet again.
    if (o.Out.empty()) {
        if (!*word) {
            error = "an empty name (see --help)";
            return OptionStep::Refused;
        }
        o.Out = word;
        return OptionStep::Next;
    }
    return ReadFile(o, word, error);
}

using Row = Option<PictureOptions>;
constexpr Row Rows[] = {
    {"--columns", "N", "N frames to a row; default: all in one row", ReadColumns},
    {"--transparent", nullptr, "show index 0 as a light grey checkerboard, as sprites treat it",
     SetFlag<&PictureOptions::Transparent>},
    {"--version", nullptr, "show the version", ShowVersion<&PictureOptions::Version>},
    {"--help", nullptr, "show this text", ShowHelp<PictureOptions>},
    {"-h", nullptr, nullptr, ShowHelp<PictureOptions>},
};

// Parsing and the help text both work from this table, so an option added to Rows is read and
// described from one entry.
constexpr OptionGroup<PictureOptions> Table[] = {{Heading, 2, 19, Rows}, {Closing, 0, 0, {}}};

} // namespace

std::string Usage() {
    return OptionHelp<PictureOptions>(Table);
}

std::optional<PictureOptions> ParsePictureOptions(int argc, const char* const* argv,
                                                  std::string& error) {
    PictureOptions o;
    if (!ParseToolOptions(Table, argc, argv, o, &PictureOptions::Help, error, ReadWord))
        return std::nullopt;
    // With --help there need be no files. Otherwise this also catches a missing sheet, since the
    // first plain word goes to Out: "o.png" alone names a sheet but no picture.
    if (!o.Help && o.Files.empty()) {
        error = "give the sheet to write and the pictures to lay out (see --help)";
        return std::nullopt;
    }
    return o;
}

} // namespace picture_tool
