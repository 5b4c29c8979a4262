// requester — EasyRequestArgs as SDL2's message box, and WBenchMsg.
//
// LIMITATIONS: one button only (the gadget text is used as one label, as the
// engine's requester has one); no parent window; no format arguments. Headless
// runs, and runs without a reachable display, show nothing.
// DEPENDENCIES: SDL2 (SDL_ShowMessageBox), options.h (--headless).
#include "amiga/requester.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/options.h"

APTR WBenchMsg = nullptr;

namespace {

bool DisplayReachable() {
    if (Options().Headless) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

LONG EasyRequestArgs(Window* window, const EasyStruct* easy, ULONG* idcmp, APTR args) {
    (void)window;
    (void)idcmp;
    (void)args;
    if (!easy || !DisplayReachable()) return 0;
    SDL_MessageBoxButtonData button{};
    button.flags =
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    button.buttonid = 0;
    button.text = easy->es_GadgetFormat;
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR;
    box.window = nullptr;
    box.title = easy->es_Title;
    box.message = easy->es_TextFormat;
    box.numbuttons = 1;
    box.buttons = &button;
    int pressed = 0;
    SDL_ShowMessageBox(&box, &pressed);
    return 0;
}
