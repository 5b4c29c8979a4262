// Start-up options of the hamscape program.
#include "platform/options.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/option_table.h"
#include "platform/version.h"
#include "platform/whole_number.h"

namespace {

// Holds the options of a run and fills them from the command line. HostParseOptions copies its
// base record into the one below, then lets ParseOptionTable walk argv against Table, whose rows
// name a reader or setter for each option. The readers check their value against the bounds named
// here and write the field, or put a complaint in error and refuse. The help texts are built from
// the same bounds, so help and checks agree. Other code reads the result through Options(), which
// holds plain defaults until the parse has run.
HostOptions options;

constexpr const char* Heading =
    "usage: hamscape [options]\n"
    "Run in a folder that holds RData/. Without --track, a file requester asks for the track.\n"
    "\n";
// The keys and the settings path are plain text here, tied to no code in this file: a key that
// changes elsewhere has to be changed here by hand.
constexpr const char* Closing =
    "\n"
    "In the window: F1 shows the keys, F2 the frame rate, F3 pauses, F12 saves a screenshot,\n"
    "Page Down turns the sound off and on.\n"
    "Window runs remember the window's size, place and settings in\n"
    "$XDG_CONFIG_HOME/hamscape/settings.ini; options given here count for this run only.\n";

// The bounds of a counted option, which its reader checks and its help names.
struct Count {
    // Both ends are allowed values: VolumeCount's 0 and 100 are silence and the full level.
    long Least, Most;
};
constexpr long MaxCount = 2147483647; // frames: over a year at 50 a second
constexpr long MaxThreads = 64;
constexpr Count FramesCount = {1, MaxCount}; // --frames 0 would never end: no limit is no option
// Unlike --frames, 0 is allowed here: it means no screenshots, the same as leaving the option out.
constexpr Count ShotEveryCount = {0, MaxCount};
constexpr Count VolumeCount = {0, MaxVolume};
// Starts at 1 because Threads == 0 stands for "use the cores"; that value comes only from leaving
// the option out.
constexpr Count ThreadsCount = {1, MaxThreads};
// Shared by --video-scale and --shot-scale. As with the threads, VideoScale's 0 (the largest that
// fits) cannot be asked for by number.
constexpr Count PictureScaleCount = {1, MaxPictureScale};

// "1 to 64", as the help and the refusals say a count's bounds.
std::string Bounds(Count count) {
    return std::to_string(count.Least) + " to " + std::to_string(count.Most);
}

// A count within its bounds; refused, with the complaint in error, for
// anything else: a sign or a space first, or a number beyond any long. (As
// strtol read it, other white space first is skipped.)
OptionStep ParseCount(std::string_view option, const char* text, Count count, long& out,
                      std::string& error) {
    // Must come before the line below, which reads text[0]. An empty string passes, as its first
    // character is the closing zero.
    if (!text) return NeedsValue(option, error);
    // The reader is told to let spaces and signs through, so they are caught here. This makes
    // "--volume -5" a value that is not a whole number, rather than one outside 0 to 100.
    const bool signOrSpace = text[0] == '-' || text[0] == '+' || text[0] == ' ';
    const HostWholeNumber<long> number =
        HostWholeNumber_Read(std::string_view(text), count.Least, count.Most,
                             {.Space = true, .Minus = true, .Plus = true});
    const std::string name(option);
    // out is written only on success; after a refusal the field keeps its default or remembered
    // value.
    if (number.Value && !signOrSpace) {
        out = *number.Value;
        return OptionStep::Next;
    }
    // Two complaints: "--threads 65" gets "--threads runs from 1 to 64, not 65", while "--threads
    // many" gets "--threads wants a whole number, not "many"".
    if (number.OutOfRange && !signOrSpace)
        error = name + " runs from " + Bounds(count) + ", not " + text;
    else
        error = name + " wants a whole number, not \"" + text + "\"";
    return OptionStep::Refused;
}

// This reader and its like give ParseCount the one signature the table's rows take; each only
// pairs a field with its bounds, so a new counted option needs a Count, a reader and a row.
OptionStep ReadFrames(HostOptions& o, std::string_view name, const char* value,
                      std::string& error) {
    return ParseCount(name, value, FramesCount, o.Frames, error);
}

OptionStep ReadShotEvery(HostOptions& o, std::string_view name, const char* value,
                         std::string& error) {
    return ParseCount(name, value, ShotEveryCount, o.ShotEvery, error);
}

// Volume lies in the remembered part of the record, so a value given here replaces the one that
// came in with base.
OptionStep ReadVolume(HostOptions& o, std::string_view name, const char* value,
                      std::string& error) {
    return ParseCount(name, value, VolumeCount, o.Volume, error);
}

OptionStep ReadThreads(HostOptions& o, std::string_view name, const char* value,
                       std::string& error) {
    return ParseCount(name, value, ThreadsCount, o.Threads, error);
}

// One side of a size: at most five digits, within least..most.
bool ParseSide(std::string_view text, long least, long most, long& out) {
    // No leave for spaces or signs is passed here, unlike in ParseCount, so no check of the first
    // character follows.
    const HostWholeNumber<long> number = HostWholeNumber_Read(text, least, most);
    // The length limit counts characters, not value: "000640" is refused for its six digits
    // although 640 lies within the bounds. out stays untouched on false.
    if (text.size() > 5 || !number.Value) return false;
    out = *number.Value;
    return true;
}

// "64x64 to 7680x4320", as the help and the refusal say the render size's bounds.
std::string RenderSizes() {
    const std::string least = std::to_string(MinRenderSide);
    return least + "x" + least + " to " + std::to_string(MaxRenderWidth) + "x" +
           std::to_string(MaxRenderHeight);
}

// --render WxH: a size within the render size's bounds, which also turns the
// enhanced mode on.
OptionStep ReadRenderSize(HostOptions& o, std::string_view name, const char* value,
                          std::string& error) {
    if (!value) return NeedsValue(name, error);
    const std::string_view size = value;
    // Splits at the first small x: "1280x1024" has it at index 4, giving "1280" and "1024". A
    // capital X does not count.
    const std::size_t x = size.find('x');
    long w = 0, h = 0;
    // The npos test is needed: without it, x + 1 would wrap to 0 and both substr calls would yield
    // the whole text, so "640" would pass as 640 by 640. With the x in last place, x + 1 equals
    // the length, which substr allows, and the height is empty.
    if (x == std::string_view::npos ||
        !ParseSide(size.substr(0, x), MinRenderSide, MaxRenderWidth, w) ||
        !ParseSide(size.substr(x + 1), MinRenderSide, MaxRenderHeight, h)) {
        error = std::string(name) + " wants WIDTHxHEIGHT from " + RenderSizes() + ", not \"" +
                value + "\"";
        return OptionStep::Refused;
    }
    // Stored only once both sides have passed, so a good width with a bad height changes nothing.
    o.RenderWidth = w;
    o.RenderHeight = h;
    o.Enhanced = true;
    return OptionStep::Next;
}

OptionStep ReadScale(HostOptions& o, std::string_view name, const char* value, std::string& error) {
    if (!value) return NeedsValue(name, error);
    constexpr struct {
        std::string_view Name;
        ScaleMode Mode;
    } modes[] = {{"integer", ScaleMode::Integer},
                 {"aspect", ScaleMode::Aspect},
                 {"stretch", ScaleMode::Stretch}};
    for (const auto& mode : modes) {
        // mode.Name is a string_view, so this compares the characters and not two pointers. The
        // match is exact: "Integer" is refused.
        if (value == mode.Name) {
            o.Scale = mode.Mode;
            return OptionStep::Next;
        }
    }
    error = std::string("--scale is integer, aspect or stretch, not \"") + value + "\"";
    return OptionStep::Refused;
}

// --track NAME: a name without ".trk" (in any case) is that track.
OptionStep ReadTrack(HostOptions& o, std::string_view name, const char* value, std::string& error) {
    if (!value) return NeedsValue(name, error);
    o.Track = value;
    const std::size_t n = o.Track.size();
    // The length test guards n - 4, which would wrap for a shorter name and make substr throw.
    // Only this copy is lowered; the track keeps its own case.
    std::string end = n >= 4 ? o.Track.substr(n - 4) : "";
    // tolower is defined only for unsigned char values and EOF, hence the cast for bytes above
    // 127.
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "Loop.TRK" stays as it is, "city" becomes "city.trk", and "abc", too short to hold an
    // ending, becomes "abc.trk".
    if (end != ".trk") o.Track += ".trk";
    return OptionStep::Next;
}

OptionStep ReadVideoScale(HostOptions& o, std::string_view name, const char* value,
                          std::string& error) {
    return ParseCount(name, value, PictureScaleCount, o.VideoScale, error);
}

OptionStep ReadShotScale(HostOptions& o, std::string_view name, const char* value,
                         std::string& error) {
    return ParseCount(name, value, PictureScaleCount, o.ShotScale, error);
}

// A remembered option's flag, set in the options record built on them.
template <bool HostRememberedOptions::*Flag, bool Value = true>
constexpr auto SetRemembered = SetFlag<Flag, Value, HostOptions>;

// The help texts that name a bound, from the bounds the readers check.
const std::string FramesHelp =
    "end after N shown frames (" + Bounds(FramesCount) + "), as Esc would";
// Gives "0 to 100 (default 80)". The default is read from a fresh record, so it is the built-in
// one even when the settings file holds another.
const std::string VolumeHelp = "the sound's loudness, " + Bounds(VolumeCount) + " (default " +
                               std::to_string(HostRememberedOptions{}.Volume) + ")";
const std::string RenderHelp =
    "the enhanced mode's render size, " + RenderSizes() +
    " (implies\n"
    "--enhanced); default: the window's size in pixels (headless 1280x1024)";
// The default is plain text: leaving the option out just keeps Threads at 0, and no code in this
// file applies the limit of 8.
const std::string ThreadsHelp = "enhanced mode: draw on N threads (" + Bounds(ThreadsCount) +
                                "); default: the cores, at most 8";
// The 4 in the text follows from the rows: 4 x 256 is 1024, which fits 1080, while 5 x 256 is 1280
// and does not.
const std::string VideoScaleHelp = "the video's picture N times the designed 320 x 256 (" +
                                   Bounds(PictureScaleCount) +
                                   ");\n"
                                   "default: the largest that fits 1080 rows (4: 1280 x 1024)";
// The default is typed by hand and has to follow ShotScale's initial value in HostOptions.
const std::string ShotScaleHelp =
    "screenshots N times 320 x 256 (" + Bounds(PictureScaleCount) + "); default 1";

using Row = Option<HostOptions>;
// Must stay below the help strings: objects of one file are initialised in order, and c_str() is
// taken from them here. Options without a value have a null value name. The rows with null help
// are -h and the undoing twins such as --no-smooth, which the row before already names. Those
// twins exist because base may bring a remembered flag in switched on, and a run needs a way to
// turn it off.
const Row Rows[] = {
    {"--track", "PATH",
     "load this track instead of asking (PATH relative to RData/; .trk\n"
     "may be left out)",
     ReadTrack},
    {"--headless", nullptr, "run without a window (virtual clock, scripted input)",
     SetFlag<&HostOptions::Headless>},
    {"--frames", "N", FramesHelp.c_str(), ReadFrames},
    {"--shot-dir", "DIR",
     "folder for screenshots (window: F12; headless: see --shot-every);\n"
     "default: hamscape/ in the pictures folder (~/Pictures/hamscape)",
     SetText<&HostOptions::ShotDir>},
    {"--shot-every", "K",
     "headless: write a screenshot every K frames (0: none); a\n"
     "screenshot that cannot be written ends the run with status 1",
     ReadShotEvery},
    {"--input", "FILE", "headless: feed the event script FILE", SetText<&HostOptions::InputScript>},
    {"--record", "FILE", "write a replay of this run to FILE (docs/replays.md)",
     SetText<&HostOptions::Record>},
    {"--play", "FILE", "play the replay FILE back: its track, its input and timing",
     SetText<&HostOptions::Play>},
    {"--video", "FILE", "write what is shown as a video, FILE.mp4 (H.264) or .webm (VP9)",
     SetText<&HostOptions::Video>},
    {"--audio", "FILE", "write the run's sound as FILE, a WAV file (16 bits, mono, 48 kHz)",
     SetText<&HostOptions::Audio>},
    {"--mute", nullptr, "start with the sound off (Page Down toggles it in the window)",
     SetFlag<&HostOptions::Mute>},
    {"--volume", "N", VolumeHelp.c_str(), ReadVolume},
    {"--scale", "MODE", "integer (default), aspect or stretch", ReadScale},
    {"--smooth", nullptr, "smooth scaling instead of sharp pixels (--no-smooth: sharp)",
     SetRemembered<&HostOptions::Smooth>},
    {"--no-smooth", nullptr, nullptr, SetRemembered<&HostOptions::Smooth, false>},
    {"--fullscreen", nullptr, "start fullscreen, Alt+Enter toggles (--windowed: in a window)",
     SetRemembered<&HostOptions::Fullscreen>},
    {"--windowed", nullptr, nullptr, SetRemembered<&HostOptions::Fullscreen, false>},
    {"--no-vsync", nullptr, "do not wait for the vertical blank (--vsync: wait)",
     SetRemembered<&HostOptions::NoVsync>},
    {"--vsync", nullptr, nullptr, SetRemembered<&HostOptions::NoVsync, false>},
    {"--fps", nullptr, "show the frame rate over the window (F2 toggles)",
     SetFlag<&HostOptions::Fps>},
    {"--enhanced", nullptr,
     "enhanced mode: the picture in true colour at the render size, the\n"
     "terrain out to the horizon from any height (docs/fidelity.md);\n"
     "--no-enhanced: as designed",
     SetRemembered<&HostOptions::Enhanced>},
    {"--no-enhanced", nullptr, nullptr, SetRemembered<&HostOptions::Enhanced, false>},
    {"--render", "WxH", RenderHelp.c_str(), ReadRenderSize},
    {"--threads", "N", ThreadsHelp.c_str(), ReadThreads},
    {"--time-trial", nullptr,
     "time trial: laps and splits over the track's gates, the best lap\n"
     "kept and driven by a ghost car (T toggles it while driving;\n"
     "docs/time-trial.md); headless: a line per gate and lap",
     SetFlag<&HostOptions::TimeTrial>},
    {"--autopilot", nullptr, "the autopilot drives the car round the track's gates",
     SetFlag<&HostOptions::Autopilot>},
    {"--save-settings", nullptr,
     "remember this run's scale, smoothing, fullscreen, vsync,\n"
     "enhanced mode and volume",
     SetFlag<&HostOptions::SaveSettings>},
    {"--reset-settings", nullptr, "forget the remembered window settings",
     SetFlag<&HostOptions::ResetSettings>},
    {"--video-scale", "N", VideoScaleHelp.c_str(), ReadVideoScale},
    {"--shot-scale", "N", ShotScaleHelp.c_str(), ReadShotScale},
    {"--quiet", nullptr, "hide the engine's console lines (\"Defined ...\"); errors still show",
     SetFlag<&HostOptions::Quiet>},
    {"--version", nullptr, "show the version", ShowVersion<&HostOptions::Version>},
    {"--help", nullptr, "show this text", ShowHelp<HostOptions>},
    {"-h", nullptr, nullptr, ShowHelp<HostOptions>},
};

// The options in the order --help lists them, between its opening and closing texts.
constexpr OptionGroup<HostOptions> Table[] = {{Heading, 2, 21, Rows}, {Closing, 0, 0, {}}};

} // namespace

// The reference is writable, and HostReplay_Start uses that: playing a replay replaces the track,
// the enhanced mode and the render size after parsing.
HostOptions& Options() {
    return options;
}

int HostParseOptions(int argc, char** argv, const HostOptions& base) {
    // Replaces the whole record, so nothing of an earlier parse remains and options not on the
    // command line keep base's values.
    options = base;
    std::string error;
    switch (ParseOptionTable(Table, argc, argv, options, error)) {
    case OptionStep::Help:
        // --version and --help both end the parse as Help; the Version flag tells them apart.
        // Their text goes to stdout with status 0, complaints to stderr with status 2.
        if (options.Version)
            std::printf("hamscape %s\n", HamscapeVersion);
        else
            std::fputs(OptionHelp<HostOptions>(Table).c_str(), stdout);
        return 0;
    case OptionStep::Refused:
        std::fprintf(stderr, "hamscape: %s\n", error.c_str());
        return 2;
    // The check below waits until all of argv is read, so --record and --play are caught in either
    // order.
    case OptionStep::Next:
        break;
    }
    // A replay being played is not recorded again: its file is the record.
    if (!options.Record.empty() && !options.Play.empty()) {
        std::fprintf(stderr, "hamscape: --record and --play do not go together (see --help)\n");
        return 2;
    }
    return -1;
}
