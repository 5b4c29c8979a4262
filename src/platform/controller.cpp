// controller — game controllers as Amiga keys. See controller.h.
#include "platform/controller.h"

#include <vector>

#include "amiga/raw_keys.h"
#include "amiga/window_events.h"

namespace {

// A stick or trigger counts past half its travel.
constexpr int AxisThreshold = 16384;

// Buttons held as keys: the button and the raw key code it holds.
struct ButtonKey {
    SDL_GameControllerButton Button;
    UBYTE Raw;
};
constexpr ButtonKey ButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, RawKeyCursorLeft},   // steer, bank left
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, RawKeyCursorRight}, // steer, bank right
    {SDL_CONTROLLER_BUTTON_A, RawKeyCursorUp},             // drive, fly forward
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, RawKeyQ},        // climb
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, RawKeyA},         // descend
    {SDL_CONTROLLER_BUTTON_X, RawKeyDel},                  // driving
    {SDL_CONTROLLER_BUTTON_B, RawKeyHelp},                 // the depth view
    {SDL_CONTROLLER_BUTTON_Y, RawKeyF10},                  // flying
};

// Axes held as keys: past the threshold toward the sign given.
struct AxisKey {
    SDL_GameControllerAxis Axis;
    int Sign; // -1: toward the negative end, +1: toward the positive end
    UBYTE Raw;
};
constexpr AxisKey AxisKeys[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, -1, RawKeyCursorLeft},      // stick left: steer, bank left
    {SDL_CONTROLLER_AXIS_LEFTX, +1, RawKeyCursorRight},     // stick right
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, +1, RawKeyCursorUp}, // right trigger: forward
};

// Buttons that stand for the window's own keys.
struct ButtonHostKey {
    SDL_GameControllerButton Button;
    SDL_Scancode Key;
};
constexpr ButtonHostKey ButtonHostKeys[] = {
    {SDL_CONTROLLER_BUTTON_BACK, SDL_SCANCODE_F1},  // the key overlay
    {SDL_CONTROLLER_BUTTON_START, SDL_SCANCODE_F3}, // pause
};

struct Open {
    SDL_JoystickID Id;
    SDL_GameController* Controller;
};
bool started = false;
std::vector<Open> opened;
RawKeySet posted; // the keys the controllers hold as far as the engine was told

ControllerInput Read(SDL_GameController* controller) {
    ControllerInput input;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; a++)
        input.Axes[a] =
            SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a));
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; b++)
        input.Buttons[b] =
            SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b)) != 0;
    return input;
}

// Tells the engine about every key whose state changed since the last call.
void PostChanges() {
    RawKeySet held;
    for (const Open& o : opened)
        held |= Controller_HeldKeys(Read(o.Controller));
    const RawKeySet changed = held ^ posted;
    for (int raw = 0; raw < RawKeyCount; raw++)
        if (changed[raw])
            HostIntuition_PostKey(static_cast<UWORD>(raw | (held[raw] ? 0 : IECODE_UP_PREFIX)));
    posted = held;
}

void Plug(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (const Open& o : opened)
        if (o.Id == id) { // already open (added at start and reported again)
            SDL_GameControllerClose(controller);
            return;
        }
    opened.push_back({id, controller});
}

void Unplug(SDL_JoystickID id) {
    for (auto it = opened.begin(); it != opened.end(); ++it)
        if (it->Id == id) {
            SDL_GameControllerClose(it->Controller);
            opened.erase(it);
            return;
        }
}

} // namespace

RawKeySet Controller_HeldKeys(const ControllerInput& input) {
    RawKeySet held;
    for (const ButtonKey& k : ButtonKeys)
        if (input.Buttons[k.Button]) held.set(k.Raw);
    for (const AxisKey& k : AxisKeys)
        if (k.Sign * input.Axes[k.Axis] > AxisThreshold) held.set(k.Raw);
    return held;
}

SDL_Scancode Controller_HostKey(SDL_GameControllerButton button) {
    for (const ButtonHostKey& k : ButtonHostKeys)
        if (k.Button == button) return k.Key;
    return SDL_SCANCODE_UNKNOWN;
}

bool Controller_Start() {
    if (!started) started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started;
}

void Controller_Stop() {
    for (const Open& o : opened)
        SDL_GameControllerClose(o.Controller);
    opened.clear();
    posted.reset();
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

bool Controller_Handle(const SDL_Event& event, void (*hostKey)(SDL_Scancode)) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Plug(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        Unplug(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN: {
        const SDL_Scancode key =
            Controller_HostKey(static_cast<SDL_GameControllerButton>(event.cbutton.button));
        if (key != SDL_SCANCODE_UNKNOWN && hostKey) hostKey(key);
        break;
    }
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        break;
    default:
        return false;
    }
    PostChanges();
    return true;
}

int Controller_Count() {
    return static_cast<int>(opened.size());
}
