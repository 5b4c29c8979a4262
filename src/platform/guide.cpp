// guide — title, key lines and frame meter. See guide.h.
#include "platform/guide.h"

#include <cstdio>

namespace {

const std::int32_t* watchedState = nullptr;
std::string trackName;

constexpr const char* Dash = " - "; // plain ASCII: every window manager shows it

// State names by EngineState (EngineStopped has none).
constexpr const char* StateNames[] = {"", "driving", "depth view", "flying"};

// The keys of each running state, as the engine polls them (driving:
// cursor keys, the left button and the mouse; flying adds the letter keys).
constexpr KeyLine DrivingKeys[] = {
    {nullptr, "Driving"},
    {"\xE2\x86\x90 \xE2\x86\x92", "steer"},
    {"\xE2\x86\x91 or left button", "drive forward"},
    {"mouse", "steer; forward and back tilt the camera"},
    {"T", "time trial on / off (laps over the road's gates)"},
};
constexpr KeyLine FlyingKeys[] = {
    {nullptr, "Flying"},
    {"\xE2\x86\x90 \xE2\x86\x92", "bank left, right"},
    {"\xE2\x86\x91 or left button", "fly forward"},
    {"Q / A", "climb / descend"},
    {", / .", "slide left / right"},
    {"mouse", "bank; toward you raises the nose"},
};
// Polled in every state: colour balance, the state keys, the view, and the
// window's own keys (the host's, never seen by the engine).
constexpr KeyLine CommonKeys[] = {
    {nullptr, "Colour balance"},
    {"pad 7 / pad 1", "gamma up / down (or Print Screen / Insert)"},
    {"pad 8 / pad 2", "contrast up / down (or Scroll Lock / Home)"},
    {"pad 9 / pad 3", "brightness up / down (or Pause / Page Up)"},
    {nullptr, "States and view"},
    {"Delete", "drive"},
    {"End or F11 (Help)", "drive, depth buffer shown"},
    {"F10", "fly"},
    {"\xE2\x88\x92 / =", "shrink / grow the view (or pad \xE2\x88\x92 / +)"},
    {"Esc", "quit"},
    {nullptr, "Window"},
    {"F1", "show / hide these keys"},
    {"F2", "frame rate"},
    {"F3", "pause and release the pointer"},
    {"F12", "screenshot"},
    {"Page Down", "sound off / on"},
    {"Alt+Enter", "fullscreen"},
};

} // namespace

void HostGuide_WatchState(const std::int32_t* engineState) {
    watchedState = engineState;
}

std::int32_t HostGuide_State() {
    return watchedState ? *watchedState : 0;
}

void HostGuide_SetTrack(const std::string& fileName) {
    std::string name = fileName.substr(fileName.find_last_of('/') + 1);
    const std::string ext = ".trk";
    if (name.size() > ext.size()) {
        std::string tail = name.substr(name.size() - ext.size());
        for (char& c : tail)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (tail == ext) name.resize(name.size() - ext.size());
    }
    trackName = name;
}

const std::string& HostGuide_Track() {
    return trackName;
}

const char* HostGuide_StateName(std::int32_t state) {
    if (state < 0 || state >= static_cast<std::int32_t>(std::size(StateNames))) return "";
    return StateNames[state];
}

std::string HostGuide_Title(const std::string& track, std::int32_t state, bool paused,
                            const std::string& note) {
    std::string title = "hamscape";
    if (!track.empty()) title += Dash + track;
    const std::string what = note.empty() ? HostGuide_StateName(state) : note;
    if (!what.empty()) title += Dash + what;
    if (paused) title += std::string(Dash) + "paused (F3 or a click goes on)";
    return title;
}

std::span<const KeyLine> HostGuide_StateKeys(std::int32_t state) {
    if (state == 1 || state == 2) return DrivingKeys;
    if (state == 3) return FlyingKeys;
    return {};
}

std::span<const KeyLine> HostGuide_CommonKeys() {
    return CommonKeys;
}

const char* HostGuide_Hint() {
    return "F1: keys    \xE2\x88\x92 / =: view size";
}

void FrameMeter_Add(FrameMeter& meter, std::uint32_t nowMs) {
    meter.Times[meter.Next] = nowMs;
    meter.Next = (meter.Next + 1) % FrameMeter::Capacity;
    if (meter.Count < FrameMeter::Capacity) meter.Count++;
}

namespace {

// Milliseconds from the oldest to the newest recorded present (the clock may
// wrap: unsigned difference).
std::uint32_t Span(const FrameMeter& meter) {
    const int newest = (meter.Next + FrameMeter::Capacity - 1) % FrameMeter::Capacity;
    const int oldest = (meter.Next + FrameMeter::Capacity - meter.Count) % FrameMeter::Capacity;
    return meter.Times[newest] - meter.Times[oldest];
}

} // namespace

double FrameMeter_FrameMs(const FrameMeter& meter) {
    if (meter.Count < 2) return 0;
    return static_cast<double>(Span(meter)) / (meter.Count - 1);
}

double FrameMeter_Fps(const FrameMeter& meter) {
    const double ms = FrameMeter_FrameMs(meter);
    return ms > 0 ? 1000.0 / ms : 0;
}

std::string FrameMeter_Text(const FrameMeter& meter) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f fps  %.1f ms", FrameMeter_Fps(meter),
                  FrameMeter_FrameMs(meter));
    return text;
}
