// Start-up options: read by the host's start-up code before the engine runs.
// The engine itself takes no arguments; the host services consult these.
#pragma once

#include <string>

enum class ScaleMode { Integer, Aspect, Stretch };

// The options a window run remembers: the settings file holds them between
// runs (settings.h) and the command line sets them over what it holds. Both
// records are built on this one, so a remembered option is one field here,
// its row in the option table (options.cpp) and its key in the settings
// file's table (settings.cpp), and is named in --save-settings' help.
struct HostRememberedOptions {
    ScaleMode Scale = ScaleMode::Integer; // --scale integer|aspect|stretch (settings: scale)
    bool Smooth = false;     // --smooth: linear filtering when scaling (--no-smooth undoes it)
    bool Fullscreen = false; // --fullscreen (--windowed undoes it)
    bool NoVsync = false;    // --no-vsync (--vsync undoes it; settings: vsync = no)
    bool Enhanced = false;   // --enhanced: true colour at the render size, terrain to the horizon
                             // (--no-enhanced undoes it)
    long Volume = 80;        // --volume N: the sound's loudness, 0 to MaxVolume
};

// The loudest --volume (and the settings' volume): the sound at its full level.
constexpr long MaxVolume = 100;

// Every option of a run: the remembered ones, and those of this run only.
struct HostOptions : HostRememberedOptions {
    std::string Track;     // --track PATH: answers the file requester without showing it
    bool Headless = false; // --headless: no window; virtual clock, scripted input
    long Frames = 0; // --frames N (N ≥ 1): end after N shown frames as Esc would (0: no limit)
    std::string ShotDir;     // --shot-dir DIR: where screenshots go
    long ShotEvery = 0;      // --shot-every K: headless, a screenshot every K frames
    std::string InputScript; // --input FILE: headless event script
    std::string Record;      // --record FILE: write a replay of this run
    std::string Video;       // --video FILE: write the shown frames as .mp4 (H.264) or .webm (VP9)
    std::string Play;        // --play FILE: play a replay back (its track, its input)
    std::string Audio;       // --audio FILE: write the run's sound as a WAV file
    bool Mute = false;       // --mute: start with the sound off (the sound key toggles it)
    bool Fps = false;        // --fps: frame rate over the window from the start
    long Threads = 0;        // --threads N: the enhanced mode's render workers (0: the cores)
    bool ResetSettings = false; // --reset-settings: forget the remembered settings
    bool SaveSettings = false;  // --save-settings: this run's remembered options are kept
    long RenderWidth = 0;       // --render WxH (implies --enhanced); 0: the window's size in pixels
    long RenderHeight = 0;
    // Host additions of the start-up's messages and pictures:
    bool Quiet = false;   // --quiet: no console lines of the engine's ("Defined ..."), errors still
    bool Version = false; // --version: print the version and end
    long VideoScale = 0;  // --video-scale N: the video's scale (0: the largest to fit 1080 rows)
    long ShotScale = 1;   // --shot-scale N: screenshots (F12, --shot-every) N times 320 x 256
    bool TimeTrial = false; // --time-trial: laps, splits and the ghost car over the gates
    bool Autopilot = false; // --autopilot: the autopilot drives round the gates
};

// The largest whole scale --video-scale and --shot-scale take.
constexpr long MaxPictureScale = 8;

// The render size's bounds: from a thumbnail to an 8K screen.
constexpr long MinRenderSide = 64;
constexpr long MaxRenderWidth = 7680, MaxRenderHeight = 4320;

// The options of this run; defaults until HostParseOptions has run.
HostOptions& Options();

// Parses argv into Options(), over base (the defaults, or the remembered
// settings of a window run). Returns -1 when the program should go on, or
// the exit status to end with at once (after --help, or a bad option, for
// which it prints what was wrong and how to get help).
int HostParseOptions(int argc, char** argv, const HostOptions& base = HostOptions{});
