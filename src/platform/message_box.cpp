// message_box — SDL2's message box. See message_box.h.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/options.h"

bool HostDesktop_Named() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no desktop.
    return (x11 && *x11) || (wayland && *wayland);
}

void HostMessageBox_Show(const char* title, const char* text, const char* button) {
    if (Options().Headless || !HostDesktop_Named()) return;
    SDL_MessageBoxButtonData only{};
    // Return and Escape both press the single button, so the box can be closed from the keyboard.
    only.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    only.buttonid = 0;
    only.text = button;
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR;
    box.window = nullptr;
    box.title = title;
    box.message = text;
    box.numbuttons = 1;
    // box only points to the button and the caller's texts, which must stay valid until
    // SDL_ShowMessageBox returns.
    box.buttons = &only;
    int pressed = 0;
    // With one button, which one was pressed tells nothing, so the answer is dropped.
    SDL_ShowMessageBox(&box, &pressed);
}
