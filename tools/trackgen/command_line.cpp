// Parsing the builder's options: a table of the options that take a text,
// the numeric ones each with its own reader, and the checks of what goes
// together.
#include "command_line.h"

#include "check.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace trackgen {

const char* const kUsage =
    "usage:\n"
    "  hamscape-trackgen --demo DIR\n"
    "      writes one demo track per style and the shared files into DIR\n"
    "  hamscape-trackgen --style STYLE [--seed N] --out DIR [--name NAME]\n"
    "      builds a procedural track DIR/NAME.trk (styles: valley, canyon, alpine, islands)\n"
    "  hamscape-trackgen --height FILE [--colour FILE] [--style STYLE] --out DIR --name NAME\n"
    "      imports a heightmap and optionally a colour map: any raster GDAL reads (GeoTIFF,\n"
    "      SRTM .hgt, Esri ASCII grid, PNG, JPEG...), at most 20000 samples a side and\n"
    "      40 million in all; both are resampled to 512 x 512; a colour heightmap is\n"
    "      taken by its luminance; without a colour map the colours come from the heights\n"
    "      --window L,T,R,B      cuts a region, in the data's own coordinates\n"
    "      --window px:C,R,W,H   cuts a region, in pixels (column, row, width, height)\n"
    "      --metres-per-step M   one height step is M metres, from the lowest point\n"
    "      --height-range LO,HI  values LO..HI become heights 0..255\n"
    "      --stretch             spreads the heights over 0..255 (the default for\n"
    "                            elevation data; grey pictures map 0..white otherwise)\n"
    "      --water H             everything below height H becomes a flat water surface\n"
    "      --seamless N          cross-fades N samples across the edges so the map tiles\n"
    "      --start X,Y,ANGLE     the car's start in grid samples (the --preview picture's\n"
    "                            pixels) and degrees (0 along +X, 90 along +Y); by\n"
    "                            default the longest flat straight reachable from the centre\n"
    "      No-data cells are filled from their neighbours. Imports that take longer than a\n"
    "      second show a progress line on standard error.\n"
    "  hamscape-trackgen --check DIR/NAME.trk\n"
    "      checks a whole track set; prints each fault and exits with 1 when there is one\n"
    "  hamscape-trackgen --recover DIR\n"
    "      finishes or rolls back a build of DIR that was interrupted (every build does this "
    "first)\n"
    "options:\n"
    "  --preview FILE.png   also writes a top-down picture of the colour map\n"
    "  --view FILE.png      also writes a rough picture of the start view (320 x 256)\n"
    "  --force-shared       rewrites the shared files even when they exist\n"
    "A track build also writes the shared files (WaveMap.lcc, Background.lcc, OSD.cbm,\n"
    "Cars/Car1.lcc) into the track folder when they are missing. A DIR inside a folder named\n"
    "RData is a drawer of that track folder: names are written relative to RData, as the\n"
    "engine looks them up. A build replaces a set of files whole: after a failure, or a kill\n"
    "at any moment, the folder holds the old set or the new one (see --recover).\n"
    "Exit status: 0 done, 1 --check found faults, 2 any failure (one line on standard error).\n";

namespace {

// Numbers separated by commas, exactly count of them, all finite.
std::optional<std::vector<double>> Numbers(const std::string& text, std::size_t count) {
    std::vector<double> values;
    const char* p = text.c_str();
    while (true) {
        char* end = nullptr;
        double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v)) return std::nullopt;
        values.push_back(v);
        if (*end == '\0') break;
        if (*end != ',') return std::nullopt;
        p = end + 1;
    }
    if (values.size() != count) return std::nullopt;
    return values;
}

// Options that take a text, and where it goes.
struct TextOption {
    const char* name;
    std::optional<std::string> Options::*slot;
};
constexpr TextOption kTextOptions[] = {
    {"--demo", &Options::demo},       {"--style", &Options::style},
    {"--out", &Options::out},         {"--name", &Options::name},
    {"--height", &Options::height},   {"--colour", &Options::colour},
    {"--color", &Options::colour},    {"--check", &Options::check},
    {"--preview", &Options::preview}, {"--view", &Options::view},
    {"--recover", &Options::recover},
};

// Reads the value of a numeric option; false with error set.
bool ReadValue(std::string_view name, const std::string& text, Options& o, std::string& error) {
    auto fail = [&](const char* wants) {
        error = std::string(name) + " needs " + wants + ", not \"" + Printable(text) + "\"";
        return false;
    };
    if (name == "--seed") {
        // Digits only, within 64 bits: strtoull would clamp a huge seed silently.
        const char* last = text.data() + text.size();
        auto [end, problem] = std::from_chars(text.data(), last, o.seed);
        if (text.empty() || problem != std::errc() || end != last)
            return fail("a whole number from 0 to 18446744073709551615");
        return true;
    }
    if (name == "--seamless" || name == "--water") {
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end || v < 0 || v > 255) return fail("a whole number from 0 to 255");
        if (name == "--water")
            o.water = static_cast<int>(v);
        else
            o.seamless = static_cast<int>(v);
        return true;
    }
    if (name == "--window") {
        o.window = ParseWindow(text);
        if (!o.window) return fail("LEFT,TOP,RIGHT,BOTTOM or px:COLUMN,ROW,WIDTH,HEIGHT");
        return true;
    }
    if (name == "--metres-per-step") {
        auto v = Numbers(text, 1);
        if (!v || (*v)[0] <= 0) return fail("a number of metres above 0");
        o.metresPerStep = (*v)[0];
        return true;
    }
    if (name == "--height-range") {
        auto v = Numbers(text, 2);
        if (!v || !((*v)[1] > (*v)[0])) return fail("LOW,HIGH with HIGH above LOW");
        o.heightRange = std::pair{(*v)[0], (*v)[1]};
        return true;
    }
    // --start
    auto v = Numbers(text, 3);
    if (!v || (*v)[0] < 0 || (*v)[0] >= 512 || (*v)[1] < 0 || (*v)[1] >= 512)
        return fail("X,Y,ANGLE with X and Y from 0 to 511");
    o.start = std::array{(*v)[0], (*v)[1], (*v)[2]};
    return true;
}

constexpr std::string_view kNumericOptions[] = {"--seed",   "--seamless",        "--water",
                                                "--window", "--metres-per-step", "--height-range",
                                                "--start"};

} // namespace

bool ParseCommandLine(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; i++) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        }
        if (a == "--stretch") {
            o.stretch = true;
            continue;
        }
        if (a == "--force-shared") {
            o.forceShared = true;
            continue;
        }
        const TextOption* text = nullptr;
        for (const TextOption& t : kTextOptions)
            if (a == t.name) text = &t;
        bool numeric = false;
        for (std::string_view n : kNumericOptions)
            numeric |= a == n;
        if (!text && !numeric) {
            error = "unknown option \"" + Printable(a) + "\" (see --help)";
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(a) + " needs a value";
            return false;
        }
        std::string value = argv[++i];
        if (text)
            o.*(text->slot) = value;
        else if (!ReadValue(a, value, o, error))
            return false;
    }
    // What only an import uses, and the vertical scales that exclude each other.
    if (!o.height && (o.window || o.metresPerStep || o.heightRange || o.start || o.stretch)) {
        error = "--window, --metres-per-step, --height-range, --stretch and --start need --height";
        return false;
    }
    if ((o.metresPerStep ? 1 : 0) + (o.heightRange ? 1 : 0) + (o.stretch ? 1 : 0) > 1) {
        error = "choose one of --metres-per-step, --height-range and --stretch";
        return false;
    }
    return true;
}

} // namespace trackgen
