// backend_web — the browser's back-end (Emscripten): the emulated screen is
// put into the page's 2D canvas <canvas id="screen"> at its own size, keys
// come by position (KeyboardEvent.code), the mouse through pointer lock, and
// the engine's loop gives the browser its turn after every shown frame. The
// track requester is the page's picker over the requester's own listing.
//
// LIMITATIONS: one canvas. The engine's loop runs as written: Asyncify
// unwinds it at every shown frame and resumes it at the next animation frame
// (or at once with the page's free pace, for tests and timing). F1, F2 and
// F12 are the page's own keys (web/index.html); F3 pauses. Touch controls
// and game pads arrive through hamscape_web_key.
// DEPENDENCIES: emscripten.h, emscripten/html5.h, backend.h (the back-end
// record it fills), window_events.h, raw_keys.h (the keys by name), guide.h,
// requester_list.h, requester_window.h, message_box.h, and the page's side
// (web/pre.js, web/page.js).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "amiga/raw_keys.h"
#include "amiga/window_events.h"
#include "platform/backend.h"
#include "platform/guide.h"
#include "platform/message_box.h"
#include "platform/requester_list.h"
#include "platform/requester_window.h"

// The page's side, in web/pre.js (Module.web...).
EM_JS(void, WebPutFrame, (const UBYTE* rgb, int width, int height),
      { Module.webPutFrame(rgb, width, height); });
EM_JS(void, WebSizeCanvas, (int width, int height), { Module.webSizeCanvas(width, height); });
EM_JS(void, WebShowPointer, (int visible), { Module.webShowPointer(visible); });
EM_JS(int, WebFreePace, (), { return Module.webFreePace ? 1 : 0; });
EM_JS(int, WebWindowWidth, (), { return Module.webWindowSize()[0]; });
EM_JS(int, WebWindowHeight, (), { return Module.webWindowSize()[1]; });
EM_JS(void, WebShowPicker, (const char* listing), { Module.webShowPicker(UTF8ToString(listing)); });
EM_JS(int, WebPickerAnswer, (), { return Module.webPickerAnswer(); });
EM_JS(void, WebState, (int state), { Module.webState(state); });

namespace {

// KeyboardEvent.code to Amiga raw key code, by key position as the desktop's
// table (README: "Keys"), substitutes last.
struct CodeKey {
    const char* Code;
    UBYTE Raw;
};
// clang-format off
constexpr CodeKey KeyTable[] = {
    {"Backquote", RawKeyGrave}, {"Digit1", RawKey1}, {"Digit2", RawKey2}, {"Digit3", RawKey3},
    {"Digit4", RawKey4}, {"Digit5", RawKey5}, {"Digit6", RawKey6}, {"Digit7", RawKey7},
    {"Digit8", RawKey8}, {"Digit9", RawKey9}, {"Digit0", RawKey0}, {"Minus", RawKeyMinus},
    {"Equal", RawKeyEquals}, {"Backslash", RawKeyBackslash}, {"Backspace", RawKeyBackspace},
    {"Tab", RawKeyTab}, {"KeyQ", RawKeyQ}, {"KeyW", RawKeyW}, {"KeyE", RawKeyE}, {"KeyR", RawKeyR},
    {"KeyT", RawKeyT}, {"KeyY", RawKeyY}, {"KeyU", RawKeyU}, {"KeyI", RawKeyI}, {"KeyO", RawKeyO},
    {"KeyP", RawKeyP}, {"BracketLeft", RawKeyLeftBracket}, {"BracketRight", RawKeyRightBracket},
    {"Enter", RawKeyReturn}, {"ControlLeft", RawKeyCtrl}, {"CapsLock", RawKeyCapsLock},
    {"KeyA", RawKeyA}, {"KeyS", RawKeyS}, {"KeyD", RawKeyD}, {"KeyF", RawKeyF}, {"KeyG", RawKeyG},
    {"KeyH", RawKeyH}, {"KeyJ", RawKeyJ}, {"KeyK", RawKeyK}, {"KeyL", RawKeyL},
    {"Semicolon", RawKeySemicolon}, {"Quote", RawKeyApostrophe}, {"IntlHash", RawKeyBesideReturn},
    {"ShiftLeft", RawKeyLeftShift}, {"IntlBackslash", RawKeyBesideShift}, {"KeyZ", RawKeyZ},
    {"KeyX", RawKeyX}, {"KeyC", RawKeyC}, {"KeyV", RawKeyV}, {"KeyB", RawKeyB}, {"KeyN", RawKeyN},
    {"KeyM", RawKeyM}, {"Comma", RawKeyComma}, {"Period", RawKeyPeriod}, {"Slash", RawKeySlash},
    {"ShiftRight", RawKeyRightShift}, {"AltLeft", RawKeyLeftAlt}, {"MetaLeft", RawKeyLeftAmiga},
    {"Space", RawKeySpace}, {"MetaRight", RawKeyRightAmiga}, {"AltRight", RawKeyRightAlt},
    {"Escape", RawKeyEsc}, {"F4", RawKeyF4}, {"F5", RawKeyF5}, {"F6", RawKeyF6}, {"F7", RawKeyF7},
    {"F8", RawKeyF8}, {"F9", RawKeyF9}, {"F10", RawKeyF10}, {"Delete", RawKeyDel},
    {"ArrowUp", RawKeyCursorUp}, {"ArrowDown", RawKeyCursorDown}, {"ArrowRight", RawKeyCursorRight},
    {"ArrowLeft", RawKeyCursorLeft}, {"NumLock", RawKeyPadLeftParen},
    {"NumpadDivide", RawKeyPadSlash}, {"NumpadMultiply", RawKeyPadStar},
    {"NumpadSubtract", RawKeyPadMinus}, {"NumpadAdd", RawKeyPadPlus},
    {"NumpadEnter", RawKeyPadEnter}, {"Numpad7", RawKeyPad7}, {"Numpad8", RawKeyPad8},
    {"Numpad9", RawKeyPad9}, {"Numpad4", RawKeyPad4}, {"Numpad5", RawKeyPad5},
    {"Numpad6", RawKeyPad6}, {"Numpad1", RawKeyPad1}, {"Numpad2", RawKeyPad2},
    {"Numpad3", RawKeyPad3}, {"Numpad0", RawKeyPad0}, {"NumpadDecimal", RawKeyPadPeriod},
    // Substitutes, as on the desktop.
    {"ControlRight", RawKeyCtrl}, {"ContextMenu", RawKeyRightAmiga}, {"End", RawKeyHelp},
    {"F11", RawKeyHelp}, {"PrintScreen", RawKeyPad7}, {"ScrollLock", RawKeyPad8},
    {"Pause", RawKeyPad9}, {"Insert", RawKeyPad1}, {"Home", RawKeyPad2}, {"PageUp", RawKeyPad3},
};
// clang-format on

int RawKeyForCode(const char* code) {
    for (const CodeKey& k : KeyTable)
        if (std::strcmp(k.Code, code) == 0) return k.Raw;
    return -1;
}

// What the page's handlers saw since the last pump, delivered in order.
struct WebEvent {
    enum Kind { Key, Move, Button, Active } What;
    int A, B;
};
std::vector<WebEvent> pending;
bool focused = true;
bool paused = false; // by F3: as if the page had lost the focus
double wokeAt = 0;   // when the browser last gave the engine its turn
LONG lastState = -1; // the engine state the page was last told
FrameMeter meter;    // the shown frames' times, for the F2 overlay

bool Active() {
    return focused && !paused;
}

void Queue(WebEvent::Kind what, int a, int b = 0) {
    pending.push_back({what, a, b});
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (std::strcmp(e->code, "F3") == 0) {
        if (down && !e->repeat) {
            paused = !paused;
            Queue(WebEvent::Active, Active());
        }
        return EM_TRUE;
    }
    const int raw = RawKeyForCode(e->code);
    if (raw < 0) return EM_FALSE; // the page's own keys and the browser's
    // Keyboard repeats arrive as further presses, as the Amiga's keyboard sends them.
    Queue(WebEvent::Key, raw | (down ? 0 : IECODE_UP_PREFIX));
    return EM_TRUE;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void*) {
    if (Active() && (e->movementX != 0 || e->movementY != 0))
        Queue(WebEvent::Move, e->movementX, e->movementY);
    return EM_FALSE;
}

EM_BOOL OnMouseButton(int type, const EmscriptenMouseEvent* e, void*) {
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    constexpr UWORD Down[] = {SELECTDOWN, MIDDLEDOWN, MENUDOWN};
    constexpr UWORD Up[] = {SELECTUP, MIDDLEUP, MENUUP};
    if (e->button < 0 || e->button > 2) return EM_FALSE;
    Queue(WebEvent::Button, down ? Down[e->button] : Up[e->button]);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    focused = type == EMSCRIPTEN_EVENT_FOCUS;
    Queue(WebEvent::Active, Active());
    return EM_FALSE;
}

void Deliver(const WebEvent& e) {
    switch (e.What) {
    case WebEvent::Key:
        HostIntuition_PostKey(static_cast<UWORD>(e.A));
        break;
    case WebEvent::Move:
        HostIntuition_PostMouseMove(static_cast<WORD>(e.A), static_cast<WORD>(e.B));
        break;
    case WebEvent::Button:
        HostIntuition_PostButton(static_cast<UWORD>(e.A));
        break;
    case WebEvent::Active:
        HostIntuition_PostActive(e.A != 0);
        break;
    }
}

// Gives the browser its turn: until the next animation frame, or the next
// task with the free pace. The engine's own time counts from the wake.
EM_JS(void, WebYield, (int free), {
    Asyncify.handleSleep(function(wakeUp) {
        if (free) {
            Module.webNextTask(wakeUp);
        } else {
            requestAnimationFrame(function() { wakeUp(); });
        }
    });
});

// Sets the page's event handlers, or takes them away (on false). Keys, moves
// and releases are the window's; a press only on the screen's canvas.
void Listen(bool on) {
    const char* target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(target, nullptr, EM_TRUE, on ? OnKey : nullptr);
    emscripten_set_keyup_callback(target, nullptr, EM_TRUE, on ? OnKey : nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, on ? OnMouseMove : nullptr);
    emscripten_set_mousedown_callback("#screen", nullptr, EM_TRUE, on ? OnMouseButton : nullptr);
    emscripten_set_mouseup_callback(target, nullptr, EM_TRUE, on ? OnMouseButton : nullptr);
    emscripten_set_focus_callback(target, nullptr, EM_TRUE, on ? OnFocus : nullptr);
    emscripten_set_blur_callback(target, nullptr, EM_TRUE, on ? OnFocus : nullptr);
}

bool Start() {
    Listen(true);
    pending.clear();
    return true;
}

bool Stop() {
    Listen(false);
    return true;
}

bool OpenDisplay(LONG width, LONG height) {
    WebSizeCanvas(width, height);
    wokeAt = emscripten_get_now();
    return true;
}

void CloseDisplay() {}

void Present(const UBYTE* rgb, LONG width, LONG height) {
    // The engine's time for this pass, then the frame, then the browser's turn.
    EM_ASM({ Module.webPassTime($0); }, emscripten_get_now() - wokeAt);
    WebPutFrame(rgb, width, height);
    FrameMeter_Add(meter, static_cast<std::uint32_t>(emscripten_get_now()));
    if (HostGuide_State() != lastState) {
        lastState = HostGuide_State();
        WebState(lastState);
    }
    WebYield(WebFreePace());
    wokeAt = emscripten_get_now();
}

void PumpEvents() {
    // A replay being played drops these itself (HostDisplay_Admit).
    std::vector<WebEvent> now;
    now.swap(pending);
    for (const WebEvent& e : now)
        Deliver(e);
}

bool WaitEvents() {
    while (pending.empty())
        WebYield(0);
    PumpEvents();
    return true;
}

void SetPointerVisible(bool visible) {
    WebShowPointer(visible);
}

// The page's size in device pixels: the enhanced mode's default render size.
void WindowSize(LONG, LONG, LONG* windowWidth, LONG* windowHeight) {
    *windowWidth = WebWindowWidth();
    *windowHeight = WebWindowHeight();
}

} // namespace

const HostBackend WebBackend = {"web",   Start,      Stop,       OpenDisplay,       CloseDisplay,
                                Present, PumpEvents, WaitEvents, SetPointerVisible, WindowSize};

// The page is the desktop: the requester shows as the page's picker.
bool HostDesktop_Named() {
    return true;
}

bool HostDesktop_Reachable() {
    return true;
}

void HostMessageBox_Show(const char* title, const char* text, const char*) {
    EM_ASM({ Module.webMessage(UTF8ToString($0), UTF8ToString($1)); }, title, text);
}

namespace {

// The listing as the page's picker reads it: the drawer, then one line per
// entry, "d NAME" for a drawer and "f SIZE NAME" for a file.
std::string ListingText(const std::string& drawer, const RequesterListing& listing,
                        const std::string& pattern) {
    std::string text = drawer + "\n" + pattern + "\n";
    for (const RequesterEntry& e : listing.Entries)
        text +=
            e.IsDrawer ? "d " + e.Name + "\n" : "f " + std::to_string(e.Size) + " " + e.Name + "\n";
    return text;
}

} // namespace

// The picker answers with an entry's index, -2 for the parent drawer, -1 for
// Cancel; the user moves between drawers as in the requester window.
RequesterOutcome RunRequesterWindow(RequesterRequest& request) {
    for (;;) {
        const RequesterListing listing =
            ListRequesterDrawer(*request.Dos, request.Drawer, request.Tokens, request.RejectIcons);
        WebShowPicker(ListingText(request.Drawer, listing, request.PatternText).c_str());
        int answer = WebPickerAnswer();
        while (answer == -3) { // not yet
            WebYield(0);
            answer = WebPickerAnswer();
        }
        if (answer == -1) return RequesterOutcome::Cancelled;
        if (answer == -2) {
            request.Drawer = RequesterParentDrawer(request.Drawer, listing.HostPath);
            continue;
        }
        if (answer < 0 || answer >= static_cast<int>(listing.Entries.size())) continue;
        const RequesterEntry& e = listing.Entries[static_cast<std::size_t>(answer)];
        if (e.IsDrawer) {
            request.Drawer = RequesterSubDrawer(request.Drawer, e.Name);
            continue;
        }
        request.File = e.Name;
        return RequesterOutcome::Chosen;
    }
}

void HostWeb_Ended(int status) {
    EM_ASM({ Module.webEnded($0); }, status);
}

// For the page: a key pressed or released by the touch controls or a game
// pad (a raw key code, IECODE_UP_PREFIX for a release).
extern "C" EMSCRIPTEN_KEEPALIVE void hamscape_web_key(int raw) {
    Queue(WebEvent::Key, raw);
}

// For the page's F1 overlay: the desktop overlay's lines for a state, one
// "KEYS\tACTION" a line (a heading has no keys). Static text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hamscape_web_keys(int state) {
    static std::string text;
    text.clear();
    for (std::span<const KeyLine> part : {HostGuide_StateKeys(state), HostGuide_CommonKeys()})
        for (const KeyLine& l : part)
            text += std::string(l.Keys ? l.Keys : "") + "\t" + l.Action + "\n";
    return text.c_str();
}

// For the page's F2 overlay: the frame rate as the desktop overlay shows it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hamscape_web_fps() {
    static std::string text;
    text = FrameMeter_Text(meter);
    return text.c_str();
}
