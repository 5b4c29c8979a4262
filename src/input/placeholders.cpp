// Placeholders for the input subsystem (input object and key table).
#include <cstdlib>

#include "input/input_setup.h"

// Placeholder until the input object lands.
InputContext* myic = nullptr;

namespace {

// Placeholder operations: no key is ever down, nothing is stored.
void StoreKey(InputContext*, UWORD) {}
UBYTE CheckKey(InputContext*, UWORD) {
    return 0;
}
void Flush(InputContext*) {}
void Dispose(InputContext* input) {
    std::free(input);
}
void SetMappingMode(InputContext* input, WORD mode) {
    input->MappingMode = mode;
}

} // namespace

// Placeholder until the input object lands: no key map library to open.
LONG Input_Setup() {
    return 1;
}
// Placeholder until the input object lands.
void Input_Cleanup() {}
// Placeholder until the input object lands: an object that never reports a key.
InputContext* Input_Create() {
    auto* input = static_cast<InputContext*>(std::calloc(1, sizeof(InputContext)));
    if (!input) return nullptr;
    input->StoreKey = StoreKey;
    input->CheckKey = CheckKey;
    input->Flush = Flush;
    input->Dispose = Dispose;
    input->SetMappingMode = SetMappingMode;
    return input;
}
