// Writes 8-bit RGB pictures as PNG files (libpng).
#pragma once

#include <cstdint>

// rgb holds height rows of stride bytes, each starting with width RGB
// triples. Writes to a temporary name and renames it into place; false (with
// nothing left behind) when the file cannot be written.
bool WritePNG(const char* path, int width, int height, const std::uint8_t* rgb, int stride);
