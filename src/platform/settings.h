// settings — what the window remembers between runs: its size and position,
// the scaling mode, smoothing, fullscreen, vsync, the view's size, and whether
// the first-start hint has been shown. Kept as "key = value" lines in
// $XDG_CONFIG_HOME/hamscape/settings.ini (docs/settings.md).
//
// LIMITATIONS: window runs only; headless runs neither read nor write it, so
// they stay reproducible. A damaged file is reported in one line and ignored
// as a whole (the run uses the defaults and the next save replaces it).
// DEPENDENCIES: exec.h (types), options.h (the remembered options), xdg.h, the
// C++ standard library's files.
#pragma once

#include <string>

#include "amiga/exec.h"
#include "platform/options.h"

// The remembered options (options.h), and what only the window keeps.
struct HostSettings : HostRememberedOptions {
    bool HasPosition = false;  // false: the window opens centred
    int X = 0, Y = 0;          // window position on the desktop
    int Width = 0, Height = 0; // window size; 0: chosen from the desktop's size
    bool HintShown = false;    // the "F1: keys" hint has been shown once
    int ViewSize = 4;          // the view's border step, 0..10, as the engine starts (DisplaySize)
};

// The settings file's path; empty when no config folder is known.
std::string HostSettings_Path();

// Reads settings from text (the file's content). False, with error naming
// the line and what is wrong ("line 3: unknown setting \"colour\""), when any
// line is damaged; settings is then left as it was.
bool HostSettings_Parse(const std::string& text, HostSettings& settings, std::string& error);
// The file's content for settings.
std::string HostSettings_Format(const HostSettings& settings);

// Called by the start-up code for window runs. The settings in the file, or
// the defaults when there is none; a damaged or unreadable file is reported
// on standard error in one line and the defaults are used.
HostSettings HostSettings_Load();
// Writes settings to the file (its folder made when missing), through a
// temporary file renamed into place. False, after a one-line report, when it
// cannot be written. Called when the window closes.
bool HostSettings_Save(const HostSettings& settings);
// --reset-settings: removes the file. False when it exists and cannot be removed.
bool HostSettings_Reset();

// The settings of this run: loaded at start (or defaults), updated by the
// window as the user moves, resizes or toggles it, saved when it closes.
HostSettings& Settings();
// Window runs use the settings (the start-up code says so); the window then
// saves them when it closes. Off by default, as in tests.
void HostSettings_Use(bool inUse);
bool HostSettings_InUse();
// The engine's view size (DisplaySize), pointed at by start-up, which the
// window keeps in ViewSize when it closes; null leaves the setting as it was.
extern const LONG* HostSettings_ViewSize;
// Puts the remembered options into options, before the command line is read
// over them. Called by the start-up code.
void HostSettings_Apply(const HostSettings& settings, HostOptions& options);
// The reverse, for --save-settings: this run's options become the
// remembered ones.
void HostSettings_Take(const HostOptions& options, HostSettings& settings);
