// requester_chooser — what the file requester's window shows and what the
// user's actions do to it: the listed drawer, the selection, the scrolled
// position and the type-ahead search. No window and no drawing; the
// requester window feeds it the user's actions and draws it.
//
// LIMITATIONS: the number of visible rows is passed in by the window (it
// depends on the window's size).
// DEPENDENCIES: requester_list.h, requester_window.h (RequesterRequest).
#pragma once

#include <cstdint>
#include <string>

#include "platform/requester_list.h"
#include "platform/requester_window.h"

enum class ChooserOutcome { Running, Chosen, Cancelled };

struct ChooserState {
    RequesterRequest* Request = nullptr;
    RequesterListing Listing;
    ChooserOutcome Outcome = ChooserOutcome::Running;
    int Selected = -1; // index into Listing.Entries, -1 when nothing is
    int Top = 0;       // first visible row
    std::string Typed; // the type-ahead search
    std::uint32_t TypedAt = 0;
};

// Typed letters older than this (milliseconds) start a new search.
constexpr std::uint32_t TypeAheadMs = 1000;

int Chooser_Count(const ChooserState& s);
// Lists drawer and makes it the requester's drawer; false (and nothing
// changes) when it cannot be found. The entry named select, else the first
// file, else the first entry is selected.
bool Chooser_Enter(ChooserState& s, const std::string& drawer, const std::string& select,
                   int visibleRows);
// Enters the parent drawer with the drawer left selected; nothing at a
// volume's or the machine's root.
void Chooser_GoToParent(ChooserState& s, int visibleRows);
// Enters a drawer entry, or chooses a file entry (Outcome becomes Chosen).
void Chooser_Activate(ChooserState& s, int index, int visibleRows);
// Selects index (clamped to the list) and scrolls it into view.
void Chooser_Select(ChooserState& s, int index, int visibleRows);
// Scrolls the selection into view.
void Chooser_Reveal(ChooserState& s, int visibleRows);
// Scrolls so that row is the first visible one, as far as the list allows.
void Chooser_ScrollTo(ChooserState& s, int row, int visibleRows);
// Typing jumps to the first name that starts with what was typed within the
// last second (now, in milliseconds); the same letter typed again steps on to
// the next one.
void Chooser_TypeAhead(ChooserState& s, const char* input, std::uint32_t now, int visibleRows);
