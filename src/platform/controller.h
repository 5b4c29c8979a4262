// controller — game controllers through SDL2's game-controller API, plugged
// in or out at any time, turned into the Amiga keys the engine already polls:
// the left stick and the d-pad steer and bank (cursor left and right), A or
// the right trigger drives and flies forward (cursor up), the shoulder
// buttons climb and descend (Q, A), X, B and Y choose driving, the depth
// view and flying (Del, Help, F10); Back shows the keys (F1), Start pauses
// (F3). README: "Game controllers".
//
// LIMITATIONS: digital only (a stick past half-way counts as the key held,
// as the engine's keys have no strength); no rumble. Several controllers
// add up: a key is held while any of them holds it.
// DEPENDENCIES: SDL2 (game controllers, joystick events); controller.cpp:
// window_events.h (posting keys), raw_keys.h (the keys by name).
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>

// The Amiga raw key codes, 0x00..0x67.
constexpr int RawKeyCount = 0x68;
using RawKeySet = std::bitset<RawKeyCount>;

// What one controller reports: every axis (−32768..32767; triggers 0..32767)
// and every button.
struct ControllerInput {
    std::int16_t Axes[SDL_CONTROLLER_AXIS_MAX] = {};
    bool Buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
};

// The raw keys this input holds down, by the table in controller.cpp.
RawKeySet Controller_HeldKeys(const ControllerInput& input);
// The window's own key (SDL_SCANCODE_F1 or F3) a button stands for, else
// SDL_SCANCODE_UNKNOWN.
SDL_Scancode Controller_HostKey(SDL_GameControllerButton button);

// Called by the SDL back-end when its window opens and closes: starts and
// stops SDL's game-controller subsystem (false when it cannot start; the
// window works without controllers then).
bool Controller_Start();
void Controller_Stop();
// Called by the SDL back-end for every event: controllers plugged in and
// out, their sticks and buttons. Posts the key presses and releases that
// change what the controllers hold; hostKey is called, on a press, for a
// button that stands for one of the window's own keys. True when the event
// was a controller's.
bool Controller_Handle(const SDL_Event& event, void (*hostKey)(SDL_Scancode));
// Controllers open now.
int Controller_Count();
