// lap_board — the time trial's board: the lap being driven and its time, the
// last and best laps, the split at the last gate against the best lap and a
// missed gate, as lines of text. The window's overlay draws them over the
// picture (top right); a video written with --video carries them stamped
// into each frame (top right). Never drawn into the emulated screen:
// screenshots and headless frames are the engine's picture alone.
//
// LIMITATIONS: the stamp into video frames needs the DejaVu Sans font
// (fonts-dejavu-core), like the overlay; without it videos carry no board.
// DEPENDENCIES: exec.h (types), amiga/laps.h (the board's record, posted by
// the game once a frame), SDL2_ttf, text_painter.h (the font).
#pragma once

#include <string>
#include <vector>

#include "amiga/exec.h"
#include "amiga/laps.h"

// How long a split or a missed gate stays on the board: 3 s of lap time, in
// 1/1024 s.
constexpr ULONG BoardNoteTicks = 3 * 1024;

// One line of the board and how it is shown.
struct BoardLine {
    std::string Text;
    bool Ahead = false;  // a split ahead of the best lap (green)
    bool Behind = false; // a split behind it, or a missed gate (red)
};

// Called by the laps stand-in (WriteLapBoard) once a frame: the board to
// show until the next call, copied.
void HostLapBoard_Set(const LapBoard& board);
// The board's lines for the board last set (none while the trial is off;
// the autopilot's line alone while it drives without the trial).
std::vector<BoardLine> HostLapBoard_Lines();

// Stamps the board into a frame of width × height RGB triples (no gap
// between rows), in its top right corner, on a darkened panel. Called by the
// video file for each frame it writes; nothing when there are no lines or
// no font.
void HostLapBoard_Stamp(UBYTE* rgb, LONG width, LONG height);
// Releases the stamp's font; called when the video file is finished.
void HostLapBoard_Close();
