// settings — the remembered window settings. See settings.h.
#include "platform/settings.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string_view>

#include "amiga/printable.h"
#include "platform/whole_file.h"
#include "platform/whole_number.h"
#include "platform/xdg.h"

namespace fs = std::filesystem;

// Turns the remembered window settings into lines of text and back, and moves them between a file,
// one shared record and a run's options. A single table of keys drives both directions: parsing
// looks a key up and calls its reader, formatting walks the table and calls each writer. Loading
// finds the path, reads the file and parses it, falling back to defaults on a fault; saving
// formats a record and hands the text to the whole-file writer. The shared record and the in-use
// flag are plain state: loading returns a new record and leaves both as they were.
const LONG* HostSettings_ViewSize = nullptr;

namespace {

HostSettings settings;
bool inUse = false;

// A settings file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t MaxFileBytes = 64 * 1024;

constexpr const char* ScaleNames[] = {"integer", "aspect", "stretch"}; // ScaleMode order

// The result is a view into the caller's characters, so it lasts only as long as they do. A
// trailing carriage return is stripped too, so a file with CRLF line ends reads the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A whole number, perhaps negative, from low to high.
template <class Int> bool ReadInt(std::string_view text, Int low, Int high, Int& out) {
    // Int is deduced from low, high and out together, so the three must agree in type; this is why
    // the volume key passes 0L. On failure out keeps its value.
    const HostWholeNumber<Int> number = HostWholeNumber_Read(text, low, high, {.Minus = true});
    if (!number.Value) return false;
    out = *number.Value;
    return true;
}

bool ReadBool(std::string_view text, bool& out) {
    // The comma expression stores the result first and then returns true, meaning that the text
    // was understood, not that the value is true. Matching is exact: "Yes" is refused.
    if (text == "yes" || text == "true" || text == "1") return out = true, true;
    if (text == "no" || text == "false" || text == "0") return out = false, true;
    return false;
}

// A key that says the reverse of its option ("vsync = no" is --no-vsync).
bool ReadNotBool(std::string_view text, bool& out) {
    // Reads into a local first, so that a bad value leaves out untouched. For example "no" gives
    // value false, and NoVsync becomes true.
    bool value = false;
    if (!ReadBool(text, value)) return false;
    out = !value;
    return true;
}

// The index in ScaleNames becomes the enum value, "aspect" being index 1, so a change to ScaleMode
// must be matched in the table or files will load as another mode.
bool ReadScale(std::string_view text, ScaleMode& out) {
    for (std::size_t i = 0; i < std::size(ScaleNames); i++)
        if (text == ScaleNames[i]) return out = static_cast<ScaleMode>(i), true;
    return false;
}

// Positions and sizes a desktop can have; anything outside is damage.
constexpr int MaxCoordinate = 1 << 16;

// One key of the file: its name, how its value is read into a record, and
// how it is written. Written in this order.
struct Key {
    const char* Name;
    bool (*Read)(std::string_view value, HostSettings& s);
    // An empty string means there is nothing to remember, and the key is left out of the file.
    std::string (*Write)(const HostSettings& s);
};

std::string YesNo(bool b) {
    return b ? "yes" : "no";
}

// A remembered field needs an entry here to reach the file. Reader and writer must accept each
// other's text, since one unreadable value makes the whole file be refused.
constexpr Key Keys[] = {
    {"window-x",
     [](std::string_view v, HostSettings& s) {
         // The && sets HasPosition only after a number in range was read: "-40" gives X = -40 and
         // the flag, while "70000" is past 65536 and fails.
         return ReadInt(v, -MaxCoordinate, MaxCoordinate, s.X) && (s.HasPosition = true);
     },
     [](const HostSettings& s) { return s.HasPosition ? std::to_string(s.X) : std::string(); }},
    {"window-y",
     [](std::string_view v, HostSettings& s) {
         return ReadInt(v, -MaxCoordinate, MaxCoordinate, s.Y) && (s.HasPosition = true);
     },
     [](const HostSettings& s) { return s.HasPosition ? std::to_string(s.Y) : std::string(); }},
    {"window-width",
     [](std::string_view v, HostSettings& s) { return ReadInt(v, 0, MaxCoordinate, s.Width); },
     [](const HostSettings& s) { return s.Width ? std::to_string(s.Width) : std::string(); }},
    {"window-height",
     [](std::string_view v, HostSettings& s) { return ReadInt(v, 0, MaxCoordinate, s.Height); },
     [](const HostSettings& s) { return s.Height ? std::to_string(s.Height) : std::string(); }},
    {"scale", [](std::string_view v, HostSettings& s) { return ReadScale(v, s.Scale); },
     [](const HostSettings& s) { return std::string(ScaleNames[static_cast<int>(s.Scale)]); }},
    {"smooth", [](std::string_view v, HostSettings& s) { return ReadBool(v, s.Smooth); },
     [](const HostSettings& s) { return YesNo(s.Smooth); }},
    {"fullscreen", [](std::string_view v, HostSettings& s) { return ReadBool(v, s.Fullscreen); },
     [](const HostSettings& s) { return YesNo(s.Fullscreen); }},
    {"vsync", [](std::string_view v, HostSettings& s) { return ReadNotBool(v, s.NoVsync); },
     [](const HostSettings& s) { return YesNo(!s.NoVsync); }},
    {"enhanced", [](std::string_view v, HostSettings& s) { return ReadBool(v, s.Enhanced); },
     [](const HostSettings& s) { return YesNo(s.Enhanced); }},
    {"hint-shown", [](std::string_view v, HostSettings& s) { return ReadBool(v, s.HintShown); },
     [](const HostSettings& s) { return YesNo(s.HintShown); }},
    {"volume",
     [](std::string_view v, HostSettings& s) { return ReadInt(v, 0L, MaxVolume, s.Volume); },
     [](const HostSettings& s) { return std::to_string(s.Volume); }},
    {"view-size", [](std::string_view v, HostSettings& s) { return ReadInt(v, 0, 10, s.ViewSize); },
     [](const HostSettings& s) { return std::to_string(s.ViewSize); }},
};

// Returns a pointer into the static table, valid for the whole run, or null for an unknown name.
const Key* FindKey(std::string_view name) {
    for (const Key& key : Keys)
        if (name == key.Name) return &key;
    return nullptr;
}

} // namespace

HostSettings& Settings() {
    return settings;
}

void HostSettings_Use(bool use) {
    inUse = use;
}

bool HostSettings_InUse() {
    return inUse;
}

std::string HostSettings_Path() {
    const std::string config = HostXdg_ConfigHome();
    return config.empty() ? config : config + "/hamscape/settings.ini";
}

bool HostSettings_Parse(const std::string& text, HostSettings& out, std::string& error) {
    // Works on a copy of out: keys absent from the text keep the caller's values, and a failure
    // halfway changes nothing.
    HostSettings read = out;
    std::istringstream lines(text);
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        // Counts blank and comment lines as well, so the number in an error matches the one a text
        // editor shows.
        number++;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // Splits at the first "=", so a later one belongs to the value: "scale = a=b" has the
        // value "a=b".
        const std::size_t equals = line.find('=');
        const std::string where = "line " + std::to_string(number) + ": ";
        if (equals == std::string_view::npos) {
            error = where + "no \"=\"";
            return false;
        }
        const std::string_view name = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        const Key* key = FindKey(name);
        if (!key) {
            error = where + "unknown setting \"" + std::string(name) + "\"";
            return false;
        }
        if (!key->Read(value, read)) {
            error = where + "bad value \"" + std::string(value) + "\" for " + key->Name;
            return false;
        }
    }
    // Reached only when every line was accepted. If a key appears twice, the later line wins.
    out = read;
    return true;
}

std::string HostSettings_Format(const HostSettings& s) {
    std::string text = "# hamscape's window settings; see docs/settings.md\n";
    for (const Key& key : Keys) {
        const std::string value = key.Write(s);
        // A volume of 40 becomes "volume = 40", while a record without a position gets no window-x
        // or window-y line.
        if (!value.empty()) text += std::string(key.Name) + " = " + value + "\n";
    }
    return text;
}

HostSettings HostSettings_Load() {
    const std::string path = HostSettings_Path();
    std::error_code error;
    // A missing file is normal, as on a first run, so the defaults come back without a report.
    if (path.empty() || !fs::exists(path, error)) return {};
    std::string text, problem;
    HostSettings loaded;
    if (const WholeFileFault fault = HostWholeFile_Read(path, MaxFileBytes, text);
        fault != WholeFileFault::None)
        problem = fault == WholeFileFault::TooLong ? "is too large" : "cannot be read";
    else if (std::string why; !HostSettings_Parse(text, loaded, why))
        problem = "is damaged (" + why + ")";
    if (problem.empty()) return loaded;
    // The reason quotes the file: a NUL or ESC in it shows escaped.
    std::fprintf(stderr, "hamscape: the settings file %s %s; using the defaults\n",
                 Printable(path).c_str(), Printable(problem).c_str());
    return {};
}

bool HostSettings_Save(const HostSettings& s) {
    const std::string path = HostSettings_Path();
    if (path.empty()) return false;
    std::error_code error;
    // The error is not examined here; whether the save worked is decided by the write that
    // follows.
    fs::create_directories(fs::path(path).parent_path(), error);
    if (std::string why; !HostWholeFile_Write(path, HostSettings_Format(s), why)) {
        std::fprintf(stderr, "hamscape: cannot save the settings to %s\n", path.c_str());
        return false;
    }
    return true;
}

bool HostSettings_Reset() {
    const std::string path = HostSettings_Path();
    std::error_code error;
    // Having no file to remove counts as success.
    if (path.empty() || !fs::exists(path, error)) return true;
    return fs::remove(path, error);
}

void HostSettings_Apply(const HostSettings& s, HostOptions& options) {
    // The cast limits the assignment to the shared base part, so the other members of options keep
    // their values. A field added to HostRememberedOptions is copied without a change here.
    static_cast<HostRememberedOptions&>(options) = s;
}

void HostSettings_Take(const HostOptions& options, HostSettings& s) {
    // Position, size, view size and the hint flag lie outside the base part, so s keeps its own.
    static_cast<HostRememberedOptions&>(s) = options;
}
