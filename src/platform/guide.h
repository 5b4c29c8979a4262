// guide — what the host tells the user about the running engine: the
// window's title (track and state), the key overlay's lines for each state,
// and the frame-rate meter. Plain data and text; overlay.h draws it over the
// window, never into the emulated screen.
//
// LIMITATIONS: English only. The key legends name the PC keys of the key
// table in backend_sdl.cpp (README: "Keys").
// DEPENDENCIES: none beyond the C++ standard library.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Called by the start-up code before the engine runs: where the engine keeps
// its state (EngineState), read by the title and the key overlay. Null
// forgets it (the state then reads as 0).
void HostGuide_WatchState(const std::int32_t* engineState);
std::int32_t HostGuide_State();
// Called by the file requester when it answers with a track file: the name
// the title shows (without drawer and ".trk").
void HostGuide_SetTrack(const std::string& fileName);
const std::string& HostGuide_Track();

// The state's name in the title: "driving" (1), "depth view" (2), "flying"
// (3); empty for any other.
const char* HostGuide_StateName(std::int32_t state);
// The window's title: "hamscape - Track - flying", with " - paused" while
// paused and with note (a screenshot's path, for example) in place of the
// state when not empty.
std::string HostGuide_Title(const std::string& track, std::int32_t state, bool paused,
                            const std::string& note);

// One line of the key overlay: the keys, what they do. A line with no Keys
// is a heading.
struct KeyLine {
    const char* Keys;
    const char* Action;
};
// The overlay's lines for a state: that state's own keys (driving in 1 and
// 2, flying in 3, none otherwise), then the colour balance, the states and
// the view, then the window's own keys. The lines are static.
std::span<const KeyLine> HostGuide_StateKeys(std::int32_t state);
std::span<const KeyLine> HostGuide_CommonKeys();
// The first-start hint over the window: F1 and the view's size keys
// ("F1: keys    − / =: view size"). Drawn by the overlay.
const char* HostGuide_Hint();

// Frame rate over the last frames presented: the times of the last Capacity
// presents, in milliseconds of a steady clock.
struct FrameMeter {
    static constexpr int Capacity = 64;
    std::uint32_t Times[Capacity] = {};
    int Count = 0; // presents recorded, at most Capacity
    int Next = 0;  // where the next time goes
};
// Called by the SDL back-end at every present.
void FrameMeter_Add(FrameMeter& meter, std::uint32_t nowMs);
// Frames per second and the mean frame time in milliseconds over the
// recorded presents; 0 when fewer than two, or no time passed.
double FrameMeter_Fps(const FrameMeter& meter);
double FrameMeter_FrameMs(const FrameMeter& meter);
// "60.0 fps  16.7 ms", as the overlay shows it.
std::string FrameMeter_Text(const FrameMeter& meter);
