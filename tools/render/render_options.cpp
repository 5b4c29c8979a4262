// The command line of hamscape-render.
#include "render_options.h"

#include <string>
#include <string_view>

#include "platform/option_table.h"
#include "platform/whole_number.h"

namespace render_tool {

namespace {

constexpr const char* Heading =
    "usage: hamscape-render [options] TRACK.trk OUT.png\n"
    "Draws one frame of the track (sky, terrain, scenery, optionally the depth picture) into the\n"
    "engine's 106 x 256 chunky buffer and writes it as a PNG of that size.\n"
    "\n";

// The bounds of --size (the engine's view sizes) and of --scale.
constexpr std::int32_t MaxViewSize = 10;
// At 16 the wide picture is 106 * 3 * 16 = 5088 by 256 * 16 = 4096 pixels, about 62 MB in memory
// at three bytes each.
constexpr std::int32_t MaxWideScale = 16;

// A whole number that fits 32 bits, perhaps negative.
bool ParseInt(const char* text, std::int32_t& value) {
    // A null text counts as no number, so callers need no test of their own for an absent value.
    // The target is written only on success.
    if (!text) return false;
    const HostWholeNumber<std::int32_t> number =
        HostWholeNumber_Read<std::int32_t>(text, {.Minus = true});
    if (!number.Value) return false;
    value = *number.Value;
    return true;
}

// Sets the message and returns Refused in one go, so a reader can leave with a single return
// statement.
OptionStep WantsNumber(std::string_view name, std::string& error) {
    error = std::string(name) + " wants a whole number (see --help)";
    return OptionStep::Refused;
}

// A camera value: unset ones come from the track's start point.
template <std::optional<std::int32_t> FrameRequest::*Field>
OptionStep ReadCamera(RenderOptions& o, std::string_view name, const char* value,
                      std::string& error) {
    // Has no value until ParseInt succeeds, so it must not be read before that test.
    std::int32_t number;
    if (!ParseInt(value, number)) return WantsNumber(name, error);
    // The field is a template argument, so one function serves all six camera options. Assigning
    // makes the optional set even for 0: --x 0 puts the camera at 0, while leaving --x out keeps
    // the start point.
    o.Request.*Field = number;
    return OptionStep::Next;
}

// A whole number from least to most into target.
OptionStep ReadBounded(std::string_view name, const char* value, std::int32_t least,
                       std::int32_t most, std::int32_t& target, std::string& error) {
    // Both bounds are allowed values: --size takes 10 and refuses 11. On refusal the target keeps
    // what it had.
    std::int32_t number;
    if (!ParseInt(value, number)) return WantsNumber(name, error);
    if (number < least || number > most) {
        error = std::string(name) + " runs from " + std::to_string(least) + " to " +
                std::to_string(most);
        return OptionStep::Refused;
    }
    target = number;
    return OptionStep::Next;
}

OptionStep ReadSize(RenderOptions& o, std::string_view name, const char* value,
                    std::string& error) {
    // ViewSize is a plain int while ReadBounded wants a reference to a std::int32_t, so the number
    // goes through a local and is stored only when it was accepted.
    std::int32_t size = 0;
    const OptionStep step = ReadBounded(name, value, 0, MaxViewSize, size, error);
    if (step == OptionStep::Next) o.Request.ViewSize = size;
    return step;
}

OptionStep ReadScale(RenderOptions& o, std::string_view name, const char* value,
                     std::string& error) {
    // The least value is 1 because a scale of 0 would give WidenFrame a picture without pixels.
    return ReadBounded(name, value, 1, MaxWideScale, o.Scale, error);
}

// A flag takes no value, so the value parameter is ignored; its row in the table has a null
// placeholder to match.
OptionStep ReadDepth(RenderOptions& o, std::string_view, const char*, std::string&) {
    o.Request.DepthView = true;
    return OptionStep::Next;
}

// The background is on by default, so this flag can only switch it off.
OptionStep ReadNoBackground(RenderOptions& o, std::string_view, const char*, std::string&) {
    o.Request.Background = false;
    return OptionStep::Next;
}

// A null value means the file name is absent. The main program writes the wide picture only when
// this name is not empty, so storing it is also what asks for the picture.
OptionStep ReadWide(RenderOptions& o, std::string_view, const char* value, std::string& error) {
    if (!value) {
        error = "--wide needs a file name (see --help)";
        return OptionStep::Refused;
    }
    o.Wide = value;
    return OptionStep::Next;
}

// The track, then the picture to write.
OptionStep ReadName(RenderOptions& o, const char* word, std::string& error) {
    // Emptiness is how the code below tells that a name has not been given yet. An empty word
    // stored as the track would make the next word be taken for the track too.
    if (!*word) {
        error = "an empty name (see --help)";
        return OptionStep::Refused;
    }
    // The track is filled before the picture, so a filled Out means both names are in and this
    // word is a third one.
    if (!o.Out.empty()) {
        error = "one track and one picture, please (see --help)";
        return OptionStep::Refused;
    }
    if (o.Request.Track.empty())
        o.Request.Track = word;
    else
        o.Out = word;
    return OptionStep::Next;
}

// The help of --size, from its bounds and the engine's first view size.
const std::string SizeHelp = "view size 0 (whole display) .. " + std::to_string(MaxViewSize) +
                             "; default " + std::to_string(FrameRequest{}.ViewSize) +
                             ", as the engine starts";

using Row = Option<RenderOptions>;
// Each row ties an option's name and help to the function that reads it. SizeHelp has to be
// defined above this table: its c_str() is taken while the rows are being initialised, and objects
// in one source file are initialised in the order of their definitions.
const Row Rows[] = {
    {"--x", "N", "", ReadCamera<&FrameRequest::X>},
    {"--y", "N",
     "camera position in world units (16384 a map cell);\n"
     "default: the track's start point",
     ReadCamera<&FrameRequest::Y>},
    {"--z", "N",
     "camera height (8192 a height step); default 0, which the\n"
     "terrain renderer raises to 40 steps above the ground below",
     ReadCamera<&FrameRequest::Z>},
    {"--yaw", "A", "heading in angle units (2880 a turn); default: the start heading",
     ReadCamera<&FrameRequest::Yaw>},
    {"--pitch", "A", "positive looks down; default 0", ReadCamera<&FrameRequest::Pitch>},
    {"--roll", "A", "positive raises the left side; default 0", ReadCamera<&FrameRequest::Roll>},
    {"--size", "S", SizeHelp.c_str(), ReadSize},
    {"--depth", nullptr, "show the depth buffer instead of the picture (engine state 2)",
     ReadDepth},
    {"--no-background", nullptr, "leave the border black instead of painting Background.lcc",
     ReadNoBackground},
    {"--wide", "FILE.png",
     "also write the frame as the screen shows it: each chunky pixel\n"
     "three pixels wide (318 x 256)",
     ReadWide},
    {"--scale", "N", "scale the --wide picture by N in both directions; default 1", ReadScale},
    {"--version", nullptr, "show the version", ShowVersion<&RenderOptions::Version>},
    {"--help", nullptr, "show this text", ShowHelp<RenderOptions>},
};

// The help and the parser both read this one table, so an option added to the rows appears in
// both.
constexpr OptionGroup<RenderOptions> Table[] = {{Heading, 2, 20, Rows}};

} // namespace

std::string Usage() {
    return OptionHelp<RenderOptions>(Table);
}

std::optional<RenderOptions> ParseRenderOptions(int argc, const char* const* argv,
                                                std::string& error) {
    RenderOptions o;
    if (!ParseToolOptions(Table, argc, argv, o, &RenderOptions::Help, error, ReadName))
        return std::nullopt;
    // Out is filled last, so this one test catches a missing track as well as a missing picture.
    // With --help neither name is needed.
    if (!o.Help && o.Out.empty()) {
        error = "give a track and the picture to write (see --help)";
        return std::nullopt;
    }
    return o;
}

} // namespace render_tool
