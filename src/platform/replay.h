// replay — recording a run (--record FILE) and playing it back (--play
// FILE). A replay holds the program's version, the track's name and a hash
// of its files, and, in the order the engine met them, every clock reading
// it took, every frame it showed and every message that reached its window.
// Playback feeds exactly these to the same engine code, so the run repeats
// to the bit whatever the speed of the machine. The format is described in
// docs/replays.md.
//
// LIMITATIONS: one replay a run; whole files up to 256 MiB. While playing,
// live events (keys, mouse, a scripted --input) are dropped.
// DEPENDENCIES: exec.h, backend.h (the wrapper), window_events.h (posting the
// recorded messages), the C++ standard library (std::filesystem).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "amiga/exec.h"

struct HostBackend;

// The newest format version this program reads. Version 3 adds the enhanced
// renderer's render size and the time trial's ghost; runs in the designed mode
// without a ghost are written as version 1, so that older programs still play
// them. Version 2 (the enhanced mode's earlier renderer) is refused.
constexpr unsigned ReplayFormat = 3;
constexpr unsigned ReplayFormatDesigned = 1;
constexpr unsigned ReplayFormatOldEnhanced = 2;

// One step of a run, in the order the engine met it.
struct ReplayStep {
    enum Kind : UBYTE { Clock, Frame, Message } Kind;
    std::uint64_t Ticks = 0; // Clock: the EClock reading the engine was given
    ULONG Class = 0;         // Message: IDCMP class, code and mouse motion as posted
    UWORD Code = 0;
    WORD Dx = 0, Dy = 0;
};

struct Replay {
    unsigned Format = ReplayFormat;
    std::string Program;       // the version of the program that recorded it
    std::string Track;         // the track as the requester was answered, relative to RData/
    std::uint64_t TrackHash{}; // HostReplay_TrackHash of that track's files
    long RenderWidth = 0;      // the enhanced mode's render size; 0 x 0: the designed mode
    long RenderHeight = 0;
    std::uint64_t Ghost = 0; // FNV-1a 64 of the ghost's lap file; 0: no ghost
    std::vector<ReplayStep> Steps;
};

// Parses a replay of length bytes; false with error saying what is wrong
// (a newer format, a damaged or truncated file).
bool HostReplay_Parse(const char* text, std::size_t length, Replay& replay, std::string& error);
// The replay as text, ending with its check line.
std::string HostReplay_Format(const Replay& replay);
// FNV-1a over the track's files (.trk, .alt, .tex, .obs of the track's name, below
// RData/ of the current folder); 0 when none can be read.
std::uint64_t HostReplay_TrackHash(const std::string& track);

// Called by the start-up code before the engine: reads --play (taking its
// track and its mode, designed or enhanced at its render size, over the
// options), or prepares --record. False when the run cannot go on; the reason
// has been printed.
bool HostReplay_Start();
// Called after the engine: writes --record's file. False when the run lost
// what it was asked to keep, or a playback went out of step (printed).
bool HostReplay_Stop();
bool HostReplay_Playing();
bool HostReplay_Recording();
// The user ends a playback early (closes the window): from now on live
// messages go through again, and the run is not out of step.
void HostReplay_Abandon();

// The start-up code's choice of mode, before the engine: the enhanced mode's
// render size, or 0 x 0 for the designed mode.
void HostReplay_ModeChosen(long renderWidth, long renderHeight);
// The start-up code, after the engine: the hash of the ghost's lap file the
// time trial ran with (0: none), kept in the replay being recorded.
void HostReplay_GhostChosen(std::uint64_t ghost);
// The ghost the replay being played ran with (0: none); read by the start-up
// code before the engine, so that the time trial loads that lap.
std::uint64_t HostReplay_Ghost();

// Hooks of the OS stand-ins. The track the requester answered with.
void HostReplay_TrackChosen(const std::string& drawer, const std::string& file);
// Every clock reading: returns the reading the engine gets (live while
// recording, the recorded one while playing).
std::uint64_t HostReplay_Clock(std::uint64_t live);
// Every shown frame, before the window's events are pumped (the wrapper's
// Present).
void HostReplay_FrameShown();
// Whether a message about to be posted to the window goes through (recorded
// if so); while playing only the replay's own messages do.
bool HostReplay_Admit(ULONG idcmpClass, UWORD code, WORD dx, WORD dy);
// While playing, the engine waits on its window: posts the next recorded
// message; false when the replay has none there (the wrapper's WaitEvents).
bool HostReplay_Wait();

// The back-end the display uses while a replay plays or records: backend's
// slots, but Present first takes the frame as the replay's step (playing:
// posts the frame's recorded messages), and WaitEvents, while playing, posts
// the next recorded message instead of waiting for a live one. Called by
// HostDisplay_Start; the record stays valid until the next call.
const HostBackend& HostReplay_Wrap(const HostBackend& backend);
