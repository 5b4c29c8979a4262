// The global key commands polled once per frame.
#pragma once

#include "display/chunky_display.h"
#include "input/input.h"

void HandleKeys(InputContext* input, ChunkyDisplay* display);
