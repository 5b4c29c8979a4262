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
// says where for two seconds. The title names the track and the state. The
// window's size, place and fullscreen state are remembered (settings.h).
//
// LIMITATIONS: keys are translated by position (scancode), through the one
// table below; keys without an Amiga counterpart are ignored, except the
// documented substitutes (README: "Keys").
// DEPENDENCIES: SDL2 (video, events), the environment (DISPLAY, WAYLAND_DISPLAY,
// SDL_VIDEODRIVER), window_events.h, backend.h (screenshots), screenshot.h, options.h, settings.h,
// guide.h, overlay.h.
#include <SDL.h>

#include <algorithm>
#include <array>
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
#include "platform/video_file.h"

namespace {

// Scancode to Amiga raw key code (0x00..0x67), by key position. The
// substitutes for keys a PC keyboard lacks come last.
struct KeyTranslation {
    SDL_Scancode scancode;
    UBYTE raw;
};
// clang-format off
constexpr KeyTranslation KeyTable[] = {
    // Main block, row by row.
    {SDL_SCANCODE_GRAVE, 0x00}, {SDL_SCANCODE_1, 0x01}, {SDL_SCANCODE_2, 0x02}, {SDL_SCANCODE_3, 0x03},
    {SDL_SCANCODE_4, 0x04}, {SDL_SCANCODE_5, 0x05}, {SDL_SCANCODE_6, 0x06}, {SDL_SCANCODE_7, 0x07},
    {SDL_SCANCODE_8, 0x08}, {SDL_SCANCODE_9, 0x09}, {SDL_SCANCODE_0, 0x0A}, {SDL_SCANCODE_MINUS, 0x0B},
    {SDL_SCANCODE_EQUALS, 0x0C}, {SDL_SCANCODE_BACKSLASH, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x41},
    {SDL_SCANCODE_TAB, 0x42}, {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x44}, {SDL_SCANCODE_LCTRL, 0x63},
    {SDL_SCANCODE_CAPSLOCK, 0x62}, {SDL_SCANCODE_A, 0x20}, {SDL_SCANCODE_S, 0x21}, {SDL_SCANCODE_D, 0x22},
    {SDL_SCANCODE_F, 0x23}, {SDL_SCANCODE_G, 0x24}, {SDL_SCANCODE_H, 0x25}, {SDL_SCANCODE_J, 0x26},
    {SDL_SCANCODE_K, 0x27}, {SDL_SCANCODE_L, 0x28}, {SDL_SCANCODE_SEMICOLON, 0x29},
    {SDL_SCANCODE_APOSTROPHE, 0x2A}, {SDL_SCANCODE_NONUSHASH, 0x2B}, {SDL_SCANCODE_LSHIFT, 0x60},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x30}, {SDL_SCANCODE_Z, 0x31}, {SDL_SCANCODE_X, 0x32}, {SDL_SCANCODE_C, 0x33},
    {SDL_SCANCODE_V, 0x34}, {SDL_SCANCODE_B, 0x35}, {SDL_SCANCODE_N, 0x36}, {SDL_SCANCODE_M, 0x37},
    {SDL_SCANCODE_COMMA, 0x38}, {SDL_SCANCODE_PERIOD, 0x39}, {SDL_SCANCODE_SLASH, 0x3A},
    {SDL_SCANCODE_RSHIFT, 0x61}, {SDL_SCANCODE_LALT, 0x64}, {SDL_SCANCODE_LGUI, 0x66}, {SDL_SCANCODE_SPACE, 0x40},
    {SDL_SCANCODE_RGUI, 0x67}, {SDL_SCANCODE_RALT, 0x65},
    // Esc, function keys, Del, cursor keys.
    // F1, F2 and F3 are the window's own keys (HostKeyTable below).
    {SDL_SCANCODE_ESCAPE, 0x45}, {SDL_SCANCODE_F4, 0x53}, {SDL_SCANCODE_F5, 0x54}, {SDL_SCANCODE_F6, 0x55}, {SDL_SCANCODE_F7, 0x56},
    {SDL_SCANCODE_F8, 0x57}, {SDL_SCANCODE_F9, 0x58}, {SDL_SCANCODE_F10, 0x59}, {SDL_SCANCODE_DELETE, 0x46},
    {SDL_SCANCODE_UP, 0x4C}, {SDL_SCANCODE_DOWN, 0x4D}, {SDL_SCANCODE_RIGHT, 0x4E}, {SDL_SCANCODE_LEFT, 0x4F},
    // Numeric pad: NumLock stands where the Amiga pad has "(".
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x5A}, {SDL_SCANCODE_KP_DIVIDE, 0x5C}, {SDL_SCANCODE_KP_MULTIPLY, 0x5D},
    {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_PLUS, 0x5E}, {SDL_SCANCODE_KP_ENTER, 0x43},
    {SDL_SCANCODE_KP_7, 0x3D}, {SDL_SCANCODE_KP_8, 0x3E}, {SDL_SCANCODE_KP_9, 0x3F}, {SDL_SCANCODE_KP_4, 0x2D},
    {SDL_SCANCODE_KP_5, 0x2E}, {SDL_SCANCODE_KP_6, 0x2F}, {SDL_SCANCODE_KP_1, 0x1D}, {SDL_SCANCODE_KP_2, 0x1E},
    {SDL_SCANCODE_KP_3, 0x1F}, {SDL_SCANCODE_KP_0, 0x0F}, {SDL_SCANCODE_KP_PERIOD, 0x3C},
    // Substitutes. Right Ctrl and the menu key for the Amiga's one Ctrl and
    // right Amiga; End and F11 for Help (End stands beside Delete as Help
    // stands beside Del). For keyboards without a pad: Print Screen, Scroll
    // Lock, Pause for pad 7, 8, 9 and Insert, Home, Page Up below them for
    // pad 1, 2, 3.
    {SDL_SCANCODE_RCTRL, 0x63}, {SDL_SCANCODE_APPLICATION, 0x67}, {SDL_SCANCODE_END, 0x5F},
    {SDL_SCANCODE_F11, 0x5F}, {SDL_SCANCODE_PRINTSCREEN, 0x3D}, {SDL_SCANCODE_SCROLLLOCK, 0x3E},
    {SDL_SCANCODE_PAUSE, 0x3F}, {SDL_SCANCODE_INSERT, 0x1D}, {SDL_SCANCODE_HOME, 0x1E},
    {SDL_SCANCODE_PAGEUP, 0x1F},
};
// clang-format on

constexpr UWORD ReleaseFlag = 0x80;
constexpr int NoKey = -1;

std::array<int, SDL_NUM_SCANCODES> BuildRawKeys() {
    std::array<int, SDL_NUM_SCANCODES> raw;
    raw.fill(NoKey);
    for (const KeyTranslation& k : KeyTable)
        raw[k.scancode] = k.raw;
    return raw;
}
const std::array<int, SDL_NUM_SCANCODES> RawKeys = BuildRawKeys();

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
// ones stay), and the fullscreen state when the user toggled it.
void RememberWindow() {
    HostSettings& s = Settings();
    if (!fullscreen) {
        SDL_GetWindowPosition(window, &s.X, &s.Y);
        SDL_GetWindowSize(window, &s.Width, &s.Height);
        s.HasPosition = true;
    }
    if (fullscreenToggled) s.Fullscreen = fullscreen;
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
    UpdateMouseMode();
    HostIntuition_PostActive(Active());
}

void TogglePause() {
    SetPaused(!paused);
}

struct HostKey {
    SDL_Scancode Scancode;
    void (*Act)();
};
constexpr HostKey HostKeyTable[] = {
    {SDL_SCANCODE_F1, ToggleKeys},
    {SDL_SCANCODE_F2, ToggleFps},
    {SDL_SCANCODE_F3, TogglePause},
    {SDL_SCANCODE_F12, TakeScreenshot},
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
    HostIntuition_PostKey(RawKeyEsc | ReleaseFlag);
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
    if (raw == NoKey) return;
    // Keyboard repeats arrive as further presses, as the Amiga's keyboard sends them.
    HostIntuition_PostKey(static_cast<UWORD>(raw | (down ? 0 : ReleaseFlag)));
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

int HostKeys_RawKeyForScancode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return NoKey;
    return RawKeys[static_cast<std::size_t>(scancode)];
}

int HostKeys_RawKeyForKeyName(const char* name) {
    const SDL_Scancode code = SDL_GetScancodeFromName(name);
    if (code == SDL_SCANCODE_UNKNOWN) return NoKey;
    return HostKeys_RawKeyForScancode(code);
}

const HostBackend SdlBackend = {"sdl",   Start,      Stop,       OpenDisplay,       CloseDisplay,
                                Present, PumpEvents, WaitEvents, SetPointerVisible, WindowSize};
