// overlay — the host's own drawing over the engine's window, after the
// emulated picture: the key overlay (F1), the first-start hint (HostGuide_Hint), "paused" (F3),
// the frame rate (F2, --fps), the time trial's board (lap_board.h), the mark of a run being
// recorded and short notes such as where a screenshot went. Never drawn into the emulated screen:
// screenshots and headless frames come from the decoded picture, which the overlay never touches.
//
// LIMITATIONS: needs the DejaVu Sans font (fonts-dejavu-core); without it
// nothing is drawn (the window's title still carries the state and notes).
// DEPENDENCIES: SDL2 (renderer), SDL2_ttf, text_painter.h, guide.h, lap_board.h.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/guide.h"

// How long the first-start hint and a note stay, in milliseconds.
constexpr std::uint32_t HintMs = 5000;
constexpr std::uint32_t NoteMs = 2000;

struct OverlayState {
    bool ShowKeys = false;       // F1
    bool ShowFps = false;        // F2, --fps
    std::uint32_t HintUntil = 0; // the hint shows while the clock is before this
    std::string Note;            // a short message, shown until NoteUntil
    std::uint32_t NoteUntil = 0;
    bool NoteIsFailure = false;
    bool Recording = false; // --record or --video: a small "REC" mark, bottom right
    bool Paused = false;    // F3: "paused" over the middle of the picture
    FrameMeter Meter;
};

// Called by the SDL back-end when it shows a note (a screenshot's path, a
// failure): it stays for NoteMs from now.
void Overlay_SetNote(OverlayState& overlay, const std::string& note, bool failure,
                     std::uint32_t nowMs);
// The note while it lasts, else empty.
const std::string& Overlay_Note(const OverlayState& overlay, std::uint32_t nowMs);
// True when anything would be drawn at nowMs.
bool Overlay_Visible(const OverlayState& overlay, std::uint32_t nowMs);

// Draws the overlay for engine state state over what renderer holds, before
// it is presented. Opens its fonts on first use, sized for the window.
// Called by the SDL back-end's present.
void Overlay_Draw(SDL_Renderer* renderer, const OverlayState& overlay, std::int32_t state,
                  std::uint32_t nowMs);
// Releases the fonts and text images; called when the window closes.
void Overlay_Close();
