// replay_file — the replay file: its text (the head lines in their one
// order, the steps, the check line), the strict reading that refuses any
// other form, and the whole file on the disk. The format is described in
// docs/replays.md; recording and playing back a run are replay.h's.
//
// LIMITATIONS: whole files up to 256 MiB, read into memory as large as the
// file; only a regular file is read.
// DEPENDENCIES: exec.h (types), options.h (the render sizes --render takes),
// the C++ standard library (std::filesystem).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "amiga/exec.h"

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

// Reads and parses the replay file at path (--play); false with error saying
// why (not a regular file, too long, or HostReplay_Parse's refusal).
bool HostReplay_Read(const std::string& path, Replay& replay, std::string& error);
// Writes the replay to path.part and renames it to path when all of it is on
// the disk (--record), so that a full disk leaves no half replay; false with
// why (the temporary file removed).
bool HostReplay_Write(const std::string& path, const Replay& replay, std::string& why);
