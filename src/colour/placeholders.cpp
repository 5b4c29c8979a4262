// Placeholders for the colour subsystem (colour balance).
#include "colour/colour_balance.h"

// Placeholder until colour balance lands: the keys are ignored.
void HandleInput_ColourBalance() {}
