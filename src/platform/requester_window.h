// requester_window — the file requester's window: a chooser of its own that
// lists the sub-drawers and matching files of a drawer and lets the user pick
// one with the keyboard or the mouse.
//
// LIMITATIONS: one requester at a time, modal (it runs its own event loop
// until the user decides). It brings up SDL's video subsystem for itself and
// releases it afterwards (SDL counts these, so a window of the display module
// is not disturbed). Text needs the DejaVu Sans font (Debian package
// fonts-dejavu-core); without it no window opens. Only SDL's x11 and wayland
// drivers count as a desktop.
// DEPENDENCIES: SDL2, SDL2_ttf; requester_chooser.h (what it shows),
// requester_view.h (how), text_painter.h (fonts).
#pragma once

#include <string>

struct RequesterDos;

struct RequesterRequest {
    std::string Drawer;      // in: the drawer to start in; out: the drawer of the chosen file
    const char* Tokens;      // pattern from ParsePatternNoCase; null offers every file
    std::string PatternText; // the pattern as shown to the user
    bool RejectIcons;        // hide "#?.info" files
    std::string File;        // out: the chosen file's name
    const RequesterDos* Dos; // the drawer names and patterns (AslRequesterDos)
};

enum class RequesterOutcome { Chosen, Cancelled, NoWindow };

// Called by AslRequest when a desktop is there. Returns when the user has
// chosen a file (Drawer and File are set) or cancelled (Esc, Cancel, the
// window's close button); NoWindow when no window could be opened.
RequesterOutcome RunRequesterWindow(RequesterRequest& request);
