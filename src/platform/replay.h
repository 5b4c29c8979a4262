// replay — recording a run (--record FILE) and playing it back (--play
// FILE). A replay holds the program's version, the track's name and a hash
// of its files, and, in the order the engine met them, every clock reading
// it took, every frame it showed and every message that reached its window.
// Playback feeds exactly these to the same engine code, so the run repeats
// to the bit whatever the speed of the machine. The file itself (its format,
// reading and writing it) is replay_file.h's.
//
// LIMITATIONS: one replay a run. While playing, live events (keys, mouse, a
// scripted --input) are dropped.
// DEPENDENCIES: exec.h, replay_file.h (the file), backend.h (the wrapper),
// window_events.h (posting the recorded messages), options.h (--play,
// --record), the C++ standard library (std::filesystem).
#pragma once

#include <cstdint>
#include <string>

#include "amiga/exec.h"

struct HostBackend;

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
