// Placeholder entry point until the engine's spine lands.
#include "engine/main.h"

int EngineMain() { return 0; }
