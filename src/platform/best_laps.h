// best_laps — where the time trial keeps the best lap of each track: a file
// $XDG_DATA_HOME/hamscape/laps/TRACKHASH.lap (the FNV-1a 64 of the track's
// .trk, in hex), the recording of that lap (docs/time-trial.md). A lap that
// is beaten is kept beside it as TRACKHASH-LAPHASH.lap (LAPHASH the FNV-1a 64
// of its file), so that a replay that ran with it as its ghost can find it.
//
// LIMITATIONS: the files are text, read whole, at most 4 MiB; a damaged file
// is ignored (said once on standard error) as if there were no best lap.
// DEPENDENCIES: xdg.h, amiga/laps.h (the record of a lap, the store's
// calls), the C++ standard library (std::filesystem).
#pragma once

#include <cstdint>
#include <string>

#include "amiga/laps.h"

// The folder of the lap files; empty when no data folder is known.
std::string HostBestLaps_Folder();

// Called by the start-up code before the engine: the store of the files,
// which it sets as BestLapStorage. save: new best laps are written (not while
// a replay plays; Save is null then). ghost: a replay's ghost, the hash of
// the lap file to load whatever the best lap is now (0: the track's best lap).
BestLapStore HostBestLaps_Use(bool save, std::uint64_t ghost);
// The hash of the lap file the trial loaded as its ghost; 0 when none was.
// Read by the replay when it is written.
std::uint64_t HostBestLaps_GhostHash();
// False when a replay's ghost was asked for and not found (said on standard
// error); read after the engine.
bool HostBestLaps_GhostFound();

// The file's text for a lap, and the lap read back from a text of length
// bytes (false when it is not a lap file of this form).
std::string HostBestLaps_Format(const LapRecording& lap);
bool HostBestLaps_Parse(const char* text, std::size_t length, LapRecording& lap);
