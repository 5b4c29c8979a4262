// Parsing the builder's options: the table of its options, each with its
// reader, which also gives --help, and the checks of what goes together.
#include "command_line.h"

#include <algorithm>

#include "check.h"
#include "grid.h"
#include "platform/option_table.h"
#include "platform/whole_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trackgen {

namespace {

// The help text is kept in three parts so that Table can set rows of options between them. Rows
// without help text of their own, such as --demo and --seed, are described in these parts.
constexpr const char* Modes =
    "usage:\n"
    "  hamscape-trackgen --demo DIR\n"
    "      writes one demo track per style and the shared files into DIR\n"
    "  hamscape-trackgen --style STYLE [--seed N] --out DIR [--name NAME]\n"
    "      builds a procedural track DIR/NAME.trk (styles: valley, canyon, alpine, islands)\n"
    "  hamscape-trackgen --height FILE [--colour FILE] [--style STYLE] --out DIR --name NAME\n"
    "      imports a heightmap and optionally a colour map: any raster GDAL reads (GeoTIFF,\n"
    "      SRTM .hgt, Esri ASCII grid, PNG, JPEG...), at most 20000 samples a side and\n"
    "      40 million in all; both are resampled to 512 x 512; a colour heightmap is\n"
    "      taken by its luminance; without a colour map the colours come from the heights\n";
constexpr const char* OtherModes =
    "      No-data cells are filled from their neighbours. Imports that take longer than a\n"
    "      second show a progress line on standard error.\n"
    "  hamscape-trackgen --check DIR/NAME.trk\n"
    "      checks a whole track set; prints each fault and exits with 1 when there is one\n"
    "  hamscape-trackgen --recover DIR\n"
    "      finishes or rolls back a build of DIR that was interrupted (every build does this "
    "first)\n"
    "  hamscape-trackgen --version\n"
    "      prints the version\n"
    "options:\n";
constexpr const char* Closing =
    "A track build also writes the shared files (WaveMap.lcc, Background.lcc, OSD.cbm,\n"
    "Cars/Car1.lcc) into the track folder when they are missing. A DIR inside a folder named\n"
    "RData is a drawer of that track folder: names are written relative to RData, as the\n"
    "engine looks them up. A build replaces a set of files whole: after a failure, or a kill\n"
    "at any moment, the folder holds the old set or the new one (see --recover).\n"
    "Exit status: 0 done, 1 --check found faults, 2 any failure (one line on standard error).\n";

// Numbers separated by commas, exactly count of them, all finite.
std::optional<std::vector<double>> Numbers(const char* text, std::size_t count) {
    // Each pass reads one number and then expects either the end or a comma. "10,20" gives two
    // values; "10," is refused because nothing follows the comma, and "10 " because a space is
    // neither.
    std::vector<double> values;
    const char* p = text;
    while (true) {
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // strtod leaves end at p when it read nothing. It also accepts "inf" and "nan" and turns
        // an overflow such as 1e999 into infinity, so the finite test is needed as well.
        if (end == p || !std::isfinite(v)) return std::nullopt;
        values.push_back(v);
        if (*end == '\0') break;
        if (*end != ',') return std::nullopt;
        p = end + 1;
    }
    // Counted after reading, so too many values are refused just like too few.
    if (values.size() != count) return std::nullopt;
    return values;
}

// The refusal of a value that is not what the option wants.
OptionStep Wants(std::string_view name, std::string_view wants, const char* text,
                 std::string& error) {
    // With name "--water" and the value 300 the message reads: --water needs a whole number from 0
    // to 255, not "300". The result is always Refused, so a reader can set the error and leave in
    // a single return.
    error =
        std::string(name) + " needs " + std::string(wants) + ", not \"" + Printable(text) + "\"";
    return OptionStep::Refused;
}

OptionStep ReadSeed(Options& o, std::string_view name, const char* value, std::string& error) {
    // A null value means that none came with the option. The readers here test this first, before
    // anything reads the text.
    if (!value) return NeedsValue(name, error);
    // Digits only, within 64 bits: a huge seed is refused, not clamped.
    const HostWholeNumber<std::uint64_t> seed = HostWholeNumber_Read<std::uint64_t>(value);
    if (!seed.Value) {
        // The limit in the message is taken from the type itself, so it stays right if the seed's
        // type is changed in all three places.
        const std::string most = std::to_string(std::numeric_limits<std::uint64_t>::max());
        return Wants(name, "a whole number from 0 to " + most, value, error);
    }
    o.seed = *seed.Value;
    return OptionStep::Next;
}

// The highest terrain height step.
constexpr int kHighest = 255;

// A height from 0 to kHighest into target; white space first and a sign are
// allowed (" 7", "-0", "+7"), as strtol read it.
OptionStep ReadHeight(std::string_view name, const char* value, int& target, std::string& error) {
    if (!value) return NeedsValue(name, error);
    // The sign is read before the range is applied, so "-0" passes as 0 while "-1" and "256" are
    // refused.
    const HostWholeNumber<int> height =
        HostWholeNumber_Read(value, 0, kHighest, {.Space = true, .Minus = true, .Plus = true});
    if (!height.Value)
        return Wants(name, "a whole number from 0 to " + std::to_string(kHighest), value, error);
    // Written only on success: a refused value leaves target as it was.
    target = *height.Value;
    return OptionStep::Next;
}

OptionStep ReadSeamless(Options& o, std::string_view name, const char* value, std::string& error) {
    // Zero to kHighest is also the range for the number of samples to cross-fade, so the height
    // reader serves here unchanged.
    return ReadHeight(name, value, o.seamless, error);
}

OptionStep ReadWater(Options& o, std::string_view name, const char* value, std::string& error) {
    // ReadHeight needs an int to write to, so the value goes through a local and reaches o.water
    // only when the step is Next. Until then o.water keeps its earlier state, which lets 0 be told
    // apart from a refused value.
    int water = 0;
    const OptionStep step = ReadHeight(name, value, water, error);
    if (step == OptionStep::Next) o.water = water;
    return step;
}

// A track name becomes file names and is printed: no control bytes.
OptionStep ReadName(Options& o, std::string_view name, const char* value, std::string& error) {
    if (!value) return NeedsValue(name, error);
    const std::string_view text = value;
    // The cast to unsigned matters where char is signed: bytes from 0x80 up, as in UTF-8 names,
    // would otherwise be negative, count as below 0x20 and be refused.
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return Wants(name, "a name without control bytes", value, error);
    o.name = value;
    return OptionStep::Next;
}

OptionStep ReadWindow(Options& o, std::string_view name, const char* value, std::string& error) {
    if (!value) return NeedsValue(name, error);
    // The result is stored before it is tested, so a refused window leaves o.window empty, even if
    // an earlier one had been read.
    o.window = ParseWindow(value);
    if (!o.window)
        return Wants(name, "LEFT,TOP,RIGHT,BOTTOM or px:COLUMN,ROW,WIDTH,HEIGHT", value, error);
    return OptionStep::Next;
}

OptionStep ReadMetresPerStep(Options& o, std::string_view name, const char* value,
                             std::string& error) {
    if (!value) return NeedsValue(name, error);
    auto v = Numbers(value, 1);
    // Asking Numbers for exactly one value also refuses a decimal comma: "2,5" reads as two
    // numbers. Zero and negative steps are refused here.
    if (!v || (*v)[0] <= 0) return Wants(name, "a number of metres above 0", value, error);
    o.metresPerStep = (*v)[0];
    return OptionStep::Next;
}

OptionStep ReadHeightRange(Options& o, std::string_view name, const char* value,
                           std::string& error) {
    if (!value) return NeedsValue(name, error);
    auto v = Numbers(value, 2);
    // Written as not above, so equal ends are refused too: they would leave no span to spread over
    // 0..255. Negative ends are fine: "-50,1200" passes.
    if (!v || !((*v)[1] > (*v)[0]))
        return Wants(name, "LOW,HIGH with HIGH above LOW", value, error);
    o.heightRange = std::pair{(*v)[0], (*v)[1]};
    return OptionStep::Next;
}

OptionStep ReadStart(Options& o, std::string_view name, const char* value, std::string& error) {
    if (!value) return NeedsValue(name, error);
    auto v = Numbers(value, 3);
    // X and Y must lie on the grid, from 0 to below kGridSize. The angle has no range of its own,
    // so -90 and 450 both pass; Numbers has already refused anything that is not finite.
    if (!v || (*v)[0] < 0 || (*v)[0] >= kGridSize || (*v)[1] < 0 || (*v)[1] >= kGridSize)
        return Wants(name, "X,Y,ANGLE with X and Y from 0 to " + std::to_string(kGridSize - 1),
                     value, error);
    o.start = std::array{(*v)[0], (*v)[1], (*v)[2]};
    return OptionStep::Next;
}

using Row = Option<Options>;
// The building modes, which the text above the rows describes, and the import's options.
constexpr Row ImportRows[] = {
    {"--demo", "DIR", nullptr, SetText<&Options::demo>},
    {"--style", "STYLE", nullptr, SetText<&Options::style>},
    {"--seed", "N", nullptr, ReadSeed},
    {"--out", "DIR", nullptr, SetText<&Options::out>},
    {"--name", "NAME", nullptr, ReadName},
    {"--height", "FILE", nullptr, SetText<&Options::height>},
    {"--colour", "FILE", nullptr, SetText<&Options::colour>},
    {"--color", "FILE", nullptr, SetText<&Options::colour>},
    {"--window", "L,T,R,B", "cuts a region, in the data's own coordinates", ReadWindow},
    {"--window", "px:C,R,W,H", "cuts a region, in pixels (column, row, width, height)", nullptr},
    {"--metres-per-step", "M", "one height step is M metres, from the lowest point",
     ReadMetresPerStep},
    {"--height-range", "LO,HI", "values LO..HI become heights 0..255", ReadHeightRange},
    {"--stretch", nullptr,
     "spreads the heights over 0..255 (the default for\n"
     "elevation data; grey pictures map 0..white otherwise)",
     SetFlag<&Options::stretch>},
    {"--water", "H", "everything below height H becomes a flat water surface", ReadWater},
    {"--seamless", "N", "cross-fades N samples across the edges so the map tiles", ReadSeamless},
    {"--start", "X,Y,ANGLE",
     "the car's start in grid samples (the --preview picture's\n"
     "pixels) and degrees (0 along +X, 90 along +Y); by\n"
     "default the longest flat straight reachable from the centre",
     ReadStart},
};
// The checking and recovering modes, and the options of every build.
constexpr Row BuildRows[] = {
    {"--check", "DIR/NAME.trk", nullptr, SetText<&Options::check>},
    {"--recover", "DIR", nullptr, SetText<&Options::recover>},
    {"--preview", "FILE.png", "also writes a top-down picture of the colour map",
     SetText<&Options::preview>},
    {"--view", "FILE.png", "also writes a rough picture of the start view (320 x 256)",
     SetText<&Options::view>},
    {"--force-shared", nullptr, "rewrites the shared files even when they exist",
     SetFlag<&Options::forceShared>},
    {"--no-enhanced-files", nullptr,
     "writes the designed files only: a smaller, faster set\n"
     "for the designed engine (no look file, 4 x sky, sprites, car)",
     SetFlag<&Options::noEnhanced>},
    {"--version", nullptr, nullptr, ShowVersion<&Options::version>},
    {"--help", nullptr, nullptr, ShowHelp<Options>},
    {"-h", nullptr, nullptr, ShowHelp<Options>},
};

// Both the parser and the help use this one table, so a new option needs a row here and no second
// list. --color shares its target with --colour. --window has two rows: the first holds the
// reader, the second has none and adds the help for the pixel form.
constexpr OptionGroup<Options> Table[] = {
    {Modes, 6, 28, ImportRows}, {OtherModes, 2, 23, BuildRows}, {Closing, 0, 0, {}}};

} // namespace

std::string Usage() {
    return OptionHelp<Options>(Table);
}

bool ParseCommandLine(int argc, const char* const* argv, Options& o, std::string& error) {
    // On failure error has been filled on the way, by the readers through Wants or NeedsValue
    // among others, and o may be partly set.
    if (!ParseToolOptions(Table, argc, argv, o, &Options::help, error)) return false;
    // Help is honoured before the combinations are checked, so --help together with --stretch and
    // no --height still succeeds.
    if (o.help) return true;
    // What only an import uses, and the vertical scales that exclude each other.
    if (!o.height && (o.window || o.metresPerStep || o.heightRange || o.start || o.stretch)) {
        // This test comes before the next one, so --stretch with --height-range but no --height
        // gets this message. --water and --seamless are not part of it and pass without --height.
        error = "--window, --metres-per-step, --height-range, --stretch and --start need --height";
        return false;
    }
    // Each scale given counts as 1, so a sum above 1 means that at least two were asked for:
    // --stretch with --height-range gives 2 and is refused, while none at all is allowed.
    if ((o.metresPerStep ? 1 : 0) + (o.heightRange ? 1 : 0) + (o.stretch ? 1 : 0) > 1) {
        error = "choose one of --metres-per-step, --height-range and --stretch";
        return false;
    }
    return true;
}

} // namespace trackgen
