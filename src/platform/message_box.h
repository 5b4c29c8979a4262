// message_box — a modal message box with one button on the desktop, and the
// one test of whether there is a desktop at all.
//
// LIMITATIONS: no parent window; shown only when the run is not headless and
// a desktop session can be reached, otherwise nothing is shown.
// DEPENDENCIES: SDL2 (SDL_ShowMessageBox, no video set-up needed), the
// environment (DISPLAY, WAYLAND_DISPLAY), options.h (--headless).
#pragma once

// True when DISPLAY or WAYLAND_DISPLAY names a desktop session. Called by the
// SDL back-end before it starts SDL's video and by HostMessageBox_Show.
bool HostDesktop_Named();

// Shows title, text and one button labelled button, and returns when it is
// pressed, or at once when nothing can be shown. Called by EasyRequestArgs;
// the texts stay the caller's.
void HostMessageBox_Show(const char* title, const char* text, const char* button);
