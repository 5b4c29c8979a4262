// message_box — SDL2's message box. See message_box.h.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/options.h"

bool HostDesktop_Named() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool HostDesktop_Reachable() {
    if (Options().Headless) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    return HostDesktop_Named();
}

void HostMessageBox_Show(const char* title, const char* text, const char* button) {
    if (Options().Headless || !HostDesktop_Named()) return;
    SDL_MessageBoxButtonData only{};
    only.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    only.buttonid = 0;
    only.text = button;
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR;
    box.window = nullptr;
    box.title = title;
    box.message = text;
    box.numbuttons = 1;
    box.buttons = &only;
    int pressed = 0;
    SDL_ShowMessageBox(&box, &pressed);
}
