// Colour balance: gamma, contrast and brightness keys and tables.
#pragma once

void HandleInput_ColourBalance();
