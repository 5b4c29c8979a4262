// backend_sdl — the emulated screen in an SDL2 window, and the window's
// keyboard and mouse as Amiga input events.
//
// The picture is scaled to the window: by whole multiples by default
// (--scale integer), to a 4:3 picture as a monitor shows it (--scale aspect),
// or to the whole window (--scale stretch); sharp pixels unless --smooth.
// Alt+Enter toggles fullscreen (--fullscreen starts so). Presenting waits for
// the vertical blank unless --no-vsync. While the window has the keyboard
// focus the pointer is hidden and the mouse reports relative motion; focus
// loss and gain become the window's inactive and active messages. The close
// button ends the program as Esc does. The window's own keys never reach the
// engine: F1 shows the keys of the current state over the picture, F2 the
// frame rate, F3 pauses and releases the pointer (as losing the focus does),
// F12 saves a screenshot pair (PNG and ILBM) into the screenshot folder and
// says where for two seconds; Page Down turns the sound off and on. The title
// names the track and the state. The window's size, place and fullscreen
// state are remembered (settings.h).
//
// LIMITATIONS: keys are translated by position (scancode), through the one
// table below; keys without an Amiga counterpart are ignored, except the
// documented substitutes (README: "Keys").
// DEPENDENCIES: SDL2 (video, events), the environment (DISPLAY, WAYLAND_DISPLAY,
// SDL_VIDEODRIVER), window_events.h and raw_keys.h (posting keys and mouse),
// keys.h (the key table), controller.h, backend.h (screenshots), screenshot.h,
// options.h, settings.h, guide.h, overlay.h, sound.h, message_box.h (is there
// a desktop?), replay.h and video_file.h (the mark of a run being recorded;
// the close button stops a replay being played).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "amiga/raw_keys.h"
#include "amiga/window_events.h"
#include "platform/backend.h"
#include "platform/controller.h"
#include "platform/guide.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/options.h"
#include "platform/overlay.h"
#include "platform/replay.h"
#include "platform/screenshot.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/video_file.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
bool focused = false;
bool pointerVisible = true;
bool fullscreen = false;
bool fullscreenToggled = false;    // by Alt+Enter in this run: remembered then
bool swallowReturnRelease = false; // the Return of an Alt+Enter never reaches the engine
bool paused = false;               // by F3: as if the window had lost the focus
bool swallowButtonUp = false;      // the click that ended a pause never reaches the engine
OverlayState overlay;
bool overlayDrawn = false; // the last drawing showed some of the overlay
std::string shownTitle;
// The picture last presented (the caller's buffer, alive while the screen is
// open), drawn again when the window is uncovered or resized during a pause.
const UBYTE* lastPicture = nullptr;
LONG lastWidth = 0, lastHeight = 0;

// The engine's window is active while it has the focus and is not paused.
bool Active() {
    return focused && !paused;
}

void UpdateMouseMode() {
    SDL_SetRelativeMouseMode(Active() ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(!Active() && pointerVisible ? SDL_ENABLE : SDL_DISABLE);
}

// Starts SDL's video when a display can be reached. SDL's stand-in drivers
// (offscreen, dummy) draw nowhere and count only when asked for by name
// (SDL_VIDEODRIVER); without DISPLAY or WAYLAND_DISPLAY nothing is tried.
bool StartVideo() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool named = asked && *asked;
    if (!named && !HostDesktop_Named()) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if ((!named && (name == "offscreen" || name == "dummy")) || SDL_GetNumVideoDisplays() < 1) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

bool Start() {
    if (StartVideo()) return true;
    std::fprintf(stderr,
                 "hamscape: no display to open a window on; run it in a desktop session, or with "
                 "--headless\n");
    return false;
}

bool Stop() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true; // F12's failures are shown at once and end nothing
}

// The smallest window the settings may ask for.
constexpr int MinWindowWidth = 160, MinWindowHeight = 128;

// The largest whole scale that leaves room on the desktop, 1 to 4.
int InitialScale(LONG width, LONG height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
    int scale = 4;
    while (scale > 1 && (width * scale > usable.w * 9 / 10 || height * scale > usable.h * 9 / 10))
        scale--;
    return scale;
}

// The window's place and size, unless fullscreen (then the last windowed
// ones stay), the fullscreen state when the user toggled it, and the view's
// size. The place is the frame's corner, as SDL_CreateWindow takes it: SDL
// reports the client area's, which under a window manager lies below the
// title bar, so that saving it would move the window down at each start.
void RememberWindow() {
    HostSettings& s = Settings();
    if (!fullscreen) {
        SDL_GetWindowPosition(window, &s.X, &s.Y);
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
            s.X -= left;
            s.Y -= top;
        }
        SDL_GetWindowSize(window, &s.Width, &s.Height);
        s.HasPosition = true;
    }
    if (fullscreenToggled) s.Fullscreen = fullscreen;
    if (HostSettings_ViewSize) s.ViewSize = static_cast<int>(*HostSettings_ViewSize);
}

void CloseDisplay() {
    if (window && texture && HostSettings_InUse()) {
        RememberWindow();
        HostSettings_Save(Settings());
    }
    Overlay_Close();
    Controller_Stop();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    lastPicture = nullptr;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
}

// The window's size for a screen of width × height: the remembered size, or
// the screen at the largest whole scale that fits the desktop.
SDL_Point WindowSizeFor(LONG width, LONG height) {
    const HostOptions& o = Options();
    const HostSettings& s = Settings();
    if (s.Width > 0 && s.Height > 0)
        return {std::max(s.Width, MinWindowWidth), std::max(s.Height, MinWindowHeight)};
    const int scale = InitialScale(width, height);
    return {o.Scale == ScaleMode::Aspect ? height * scale * 4 / 3 : width * scale, height * scale};
}

// Fullscreen fills the desktop; a window has the size it opens with.
void WindowSize(LONG width, LONG height, LONG* windowWidth, LONG* windowHeight) {
    SDL_DisplayMode desktop;
    if (Options().Fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        *windowWidth = desktop.w;
        *windowHeight = desktop.h;
        return;
    }
    const SDL_Point size = WindowSizeFor(width, height);
    *windowWidth = size.x;
    *windowHeight = size.y;
}

bool OpenDisplay(LONG width, LONG height) {
    const HostOptions& o = Options();
    const HostSettings& s = Settings();
    const SDL_Point size = WindowSizeFor(width, height);
    const int windowWidth = size.x, windowHeight = size.y;
    const int x = s.HasPosition ? s.X : SDL_WINDOWPOS_CENTERED;
    const int y = s.HasPosition ? s.Y : SDL_WINDOWPOS_CENTERED;
    fullscreen = o.Fullscreen;
    fullscreenToggled = false;
    paused = false;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow("hamscape", x, y, windowWidth, windowHeight, flags);
    if (window) {
        const Uint32 vsync = o.NoVsync ? 0 : SDL_RENDERER_PRESENTVSYNC;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, o.Smooth ? "linear" : "nearest");
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
    }
    if (!texture) {
        std::fprintf(stderr, "hamscape: cannot open the window (%s)\n", SDL_GetError());
        CloseDisplay();
        return false;
    }
    focused = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    UpdateMouseMode();
    Controller_Start(); // without controllers the window works as well
    overlay = OverlayState{};
    overlay.ShowFps = o.Fps;
    overlay.Recording = HostVideoFile_Recording() || HostReplay_Recording();
    // The hint once, at the first start: the settings remember it was shown.
    if (!Settings().HintShown) {
        overlay.HintUntil = SDL_GetTicks() + HintMs;
        Settings().HintShown = true;
    }
    shownTitle.clear();
    return true;
}

// Where the picture goes in a window of the given size.
SDL_Rect PictureRect(int outWidth, int outHeight, LONG width, LONG height) {
    switch (Options().Scale) {
    case ScaleMode::Stretch:
        return {0, 0, outWidth, outHeight};
    case ScaleMode::Aspect: {
        // The 4:3 picture of a monitor, as large as fits.
        int w = outWidth, h = outWidth * 3 / 4;
        if (h > outHeight) {
            h = outHeight;
            w = outHeight * 4 / 3;
        }
        return {(outWidth - w) / 2, (outHeight - h) / 2, w, h};
    }
    case ScaleMode::Integer:
    default: {
        const int scale = std::max(1, std::min(outWidth / width, outHeight / height));
        const int w = width * scale, h = height * scale;
        return {(outWidth - w) / 2, (outHeight - h) / 2, w, h};
    }
    }
}

// The title for now: track, state, pause and any note.
void UpdateTitle(Uint32 now) {
    std::string title =
        HostGuide_Title(HostGuide_Track(), HostGuide_State(), paused, Overlay_Note(overlay, now));
    if (title == shownTitle) return;
    shownTitle = std::move(title);
    SDL_SetWindowTitle(window, shownTitle.c_str());
}

// Draws the last picture again with the overlay over it (never into it) and
// brings the title up to date.
void Redraw() {
    if (!lastPicture) return;
    int outWidth = 0, outHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outWidth, &outHeight);
    const SDL_Rect target = PictureRect(outWidth, outHeight, lastWidth, lastHeight);
    const Uint32 now = SDL_GetTicks();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    Overlay_Draw(renderer, overlay, HostGuide_State(), now);
    overlayDrawn = Overlay_Visible(overlay, now);
    SDL_RenderPresent(renderer);
    UpdateTitle(now);
}

void Present(const UBYTE* rgb, LONG width, LONG height) {
    if (!texture) return;
    lastPicture = rgb;
    lastWidth = width;
    lastHeight = height;
    SDL_UpdateTexture(texture, nullptr, rgb, width * 3);
    FrameMeter_Add(overlay.Meter, SDL_GetTicks());
    Redraw();
}

// The window's own keys. Each acts once per press; while the engine is
// paused, the window is drawn again at once to show the change.
void TakeScreenshot() {
    const std::string folder = HostScreenshot_Folder();
    const std::string base = folder.empty() ? std::string() : HostScreenshot_NextName(folder);
    const Uint32 now = SDL_GetTicks();
    if (!base.empty() && HostDisplay_Screenshot(base.c_str())) {
        // The enhanced mode's true-colour screen has no planes to keep as an ILBM.
        if (Options().Enhanced)
            std::printf("hamscape: screenshot %s.png\n", base.c_str());
        else
            std::printf("hamscape: screenshot %s.png and %s.iff\n", base.c_str(), base.c_str());
        Overlay_SetNote(overlay, "screenshot " + base + ".png", false, now);
        return;
    }
    const std::string where = base.empty() ? "the screenshot folder" : base + ".png";
    std::fprintf(stderr, "hamscape: cannot write %s\n", where.c_str());
    Overlay_SetNote(overlay, "screenshot failed: cannot write " + where, true, now);
}

void ToggleKeys() {
    overlay.ShowKeys = !overlay.ShowKeys;
    overlay.HintUntil = 0; // the hint has done its work
}

void ToggleFps() {
    overlay.ShowFps = !overlay.ShowFps;
}

void SetPaused(bool on) {
    paused = on;
    overlay.Paused = on;
    UpdateMouseMode();
    HostIntuition_PostActive(Active());
}

void TogglePause() {
    SetPaused(!paused);
}

void ToggleSound() {
    const bool muted = HostSound_ToggleMute();
    Overlay_SetNote(overlay, muted ? "sound off" : "sound on", false, SDL_GetTicks());
}

struct HostKey {
    SDL_Scancode Scancode;
    void (*Act)();
};
constexpr HostKey HostKeyTable[] = {
    {SDL_SCANCODE_F1, ToggleKeys},        {SDL_SCANCODE_F2, ToggleFps},
    {SDL_SCANCODE_F3, TogglePause},       {SDL_SCANCODE_F12, TakeScreenshot},
    {SDL_SCANCODE_PAGEDOWN, ToggleSound},
};

// True when code is one of the window's own keys (acted on at its press).
bool HandleHostKey(SDL_Scancode code, bool down, bool repeat) {
    for (const HostKey& key : HostKeyTable) {
        if (key.Scancode != code) continue;
        if (down && !repeat) {
            key.Act();
            if (!Active()) Redraw();
        }
        return true;
    }
    return false;
}

// A controller's button standing for one of the window's own keys.
void PressHostKey(SDL_Scancode code) {
    HandleHostKey(code, true, false);
}

void CloseRequested() {
    // As Esc: a paused engine is woken first, so that it sees the key. A
    // replay being played stops there.
    HostReplay_Abandon();
    HostIntuition_PostActive(true);
    HostIntuition_PostKey(RawKeyEsc);
    HostIntuition_PostKey(RawKeyEsc | IECODE_UP_PREFIX);
}

void HandleKey(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Scancode code = key.keysym.scancode;
    if (HandleHostKey(code, down, key.repeat != 0)) return;
    if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) {
        if (down && (key.keysym.mod & KMOD_ALT)) {
            if (!key.repeat) {
                fullscreen = !fullscreen;
                fullscreenToggled = true;
                SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            }
            swallowReturnRelease = true;
            return;
        }
        if (!down && swallowReturnRelease) {
            swallowReturnRelease = false;
            return;
        }
    }
    const int raw = HostKeys_RawKeyForScancode(code);
    if (raw < 0) return;
    // Keyboard repeats arrive as further presses, as the Amiga's keyboard sends them.
    HostIntuition_PostKey(static_cast<UWORD>(raw | (down ? 0 : IECODE_UP_PREFIX)));
}

void HandleButton(const SDL_MouseButtonEvent& button) {
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    // A click in the paused window ends the pause, and goes no further.
    if (down && paused && focused) {
        SetPaused(false);
        swallowButtonUp = true;
        return;
    }
    if (!down && swallowButtonUp) {
        swallowButtonUp = false;
        return;
    }
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        HostIntuition_PostButton(down ? SELECTDOWN : SELECTUP);
        break;
    case SDL_BUTTON_RIGHT:
        HostIntuition_PostButton(down ? MENUDOWN : MENUUP);
        break;
    case SDL_BUTTON_MIDDLE:
        HostIntuition_PostButton(down ? MIDDLEDOWN : MIDDLEUP);
        break;
    default:
        break;
    }
}

WORD ClampMotion(Sint32 d) {
    return static_cast<WORD>(std::clamp<Sint32>(d, -32768, 32767));
}

void Handle(const SDL_Event& e) {
    if (Controller_Handle(e, PressHostKey)) return;
    switch (e.type) {
    case SDL_QUIT:
        CloseRequested();
        break;
    case SDL_WINDOWEVENT:
        if (!window || e.window.windowID != SDL_GetWindowID(window)) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            CloseRequested();
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            Redraw();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            UpdateMouseMode();
            HostIntuition_PostActive(Active());
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(e.key);
        break;
    case SDL_MOUSEMOTION:
        if (Active())
            HostIntuition_PostMouseMove(ClampMotion(e.motion.xrel), ClampMotion(e.motion.yrel));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        HandleButton(e.button);
        break;
    default:
        break;
    }
}

void PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e);
}

// While the engine waits (paused, or the window inactive), the overlay and
// the title are kept up to date: a note or the hint runs out, the keys show.
constexpr int WaitRedrawMs = 100;

bool WaitEvents() {
    SDL_Event e;
    for (;;) {
        if (!window || !(overlayDrawn || Overlay_Visible(overlay, SDL_GetTicks()))) {
            if (!SDL_WaitEvent(&e)) return false;
            break;
        }
        if (SDL_WaitEventTimeout(&e, WaitRedrawMs)) break;
        Redraw();
    }
    Handle(e);
    PumpEvents();
    return true;
}

void SetPointerVisible(bool visible) {
    pointerVisible = visible;
    UpdateMouseMode();
}

} // namespace

const HostBackend SdlBackend = {"sdl",   Start,      Stop,       OpenDisplay,       CloseDisplay,
                                Present, PumpEvents, WaitEvents, SetPointerVisible, WindowSize};
