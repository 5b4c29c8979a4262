// The input object: the key table, the mouse fields, and key-to-text mapping
// through the system key map.
#include "input/input.h"

#include <cstdlib>
#include <cstring>

#include "amiga/keymap.h"
#include "amiga/raw_keys.h"
#include "input/input_setup.h"

InputContext* myic = nullptr;
Library* KeymapBase = nullptr;

namespace {

// Key state bits of Keys[code].
constexpr UBYTE KeyDown = 1;    // down now
constexpr UBYTE KeyPressed = 2; // pressed since the last check
constexpr ULONG MaxText = 42;   // characters ever stored in Text

// The qualifier keys and their qualifier bits, in the order the mask is built.
struct Qualifier {
    UBYTE code;
    UWORD bit;
};
constexpr Qualifier Qualifiers[] = {
    {0x62, IEQUALIFIER_CAPSLOCK}, {0x60, IEQUALIFIER_LSHIFT},  {0x61, IEQUALIFIER_RSHIFT},
    {0x64, IEQUALIFIER_LALT},     {0x65, IEQUALIFIER_RALT},    {0x66, IEQUALIFIER_LCOMMAND},
    {0x67, IEQUALIFIER_RCOMMAND}, {0x63, IEQUALIFIER_CONTROL},
};

// The event handed to MapRawKey; it carries the two presses mapped before.
InputEvent mappingEvent = {};

void Input_StoreKey(InputContext* input, UWORD code) {
    const UWORD k = code & 0x7F;
    if (code & IECODE_UP_PREFIX) {
        input->Keys[k] &= static_cast<UBYTE>(~KeyDown); // a press not yet read stays reported
    } else if (!(input->Keys[k] & KeyDown)) {
        input->Keys[k] = KeyDown | KeyPressed; // keyboard repeats of a held key change nothing
    }
    if (input->MappingMode) Input_HandleKeyMapping(input, code);
}

UBYTE Input_CheckKey(InputContext* input, UWORD key) {
    const UBYTE r = input->Keys[key];
    input->Keys[key] = r & KeyDown;
    return r;
}

void Input_Flush(InputContext* input) {
    input->MouseX = 0;
    input->MouseY = 0;
    input->MouseButtons = 0;
    std::memset(input->Keys, 0, sizeof input->Keys);
    input->Text[0] = 0;
}

void Input_Dispose(InputContext* input) {
    if (input) std::free(input);
}

void Input_SetMappingMode(InputContext* input, WORD mode) {
    input->MappingMode = mode;
}

} // namespace

LONG Input_Setup() {
    KeymapBase = OpenLibrary("keymap.library", 0);
    return KeymapBase ? 1 : 0;
}

void Input_Cleanup() {
    if (KeymapBase) CloseLibrary(KeymapBase);
    KeymapBase = nullptr;
}

InputContext* Input_Create() {
    auto* input = static_cast<InputContext*>(std::malloc(sizeof(InputContext)));
    if (!input) return nullptr;
    std::memset(input, 0, sizeof *input);
    input->StoreKey = Input_StoreKey;
    input->CheckKey = Input_CheckKey;
    input->Flush = Input_Flush;
    input->Dispose = Input_Dispose;
    input->SetMappingMode = Input_SetMappingMode;
    input->Flush(input);
    return input;
}

void Input_HandleKeyMapping(InputContext* input, UWORD code) {
    // 1. Qualifier keys are never mapped, nor reported as presses.
    if (code >= 0x60 && code <= 0x67) {
        input->Keys[code] &= KeyDown;
        return;
    }
    // 2. Releases give no characters.
    if (code >= IECODE_UP_PREFIX) return;

    // 3. The qualifier mask from the key table.
    UWORD mask = 0;
    for (const Qualifier& q : Qualifiers) {
        if (input->Keys[q.code]) {
            mask |= q.bit;
            input->Keys[q.code] &= KeyDown;
        }
    }

    // 4. Shift the dead-key history by one, then describe this press.
    mappingEvent.ie_Class = IECLASS_RAWKEY;
    mappingEvent.ie_prev2DownCode = mappingEvent.ie_prev1DownCode;
    mappingEvent.ie_prev2DownQual = mappingEvent.ie_prev1DownQual;
    mappingEvent.ie_prev1DownCode = static_cast<UBYTE>(mappingEvent.ie_Code);
    mappingEvent.ie_prev1DownQual = static_cast<UBYTE>(mappingEvent.ie_Qualifier);
    mappingEvent.ie_Code = code;
    mappingEvent.ie_Qualifier = mask;

    // 5-6. Append what fits; a mapping that does not fit is dropped whole.
    const ULONG n = static_cast<ULONG>(std::strlen(input->Text));
    const LONG room = static_cast<LONG>(MaxText - n);
    if (room <= 0) return;
    const WORD m = MapRawKey(&mappingEvent, input->Text + n, room, nullptr);
    if (m >= 0) input->Text[n + static_cast<ULONG>(m)] = 0;
}
