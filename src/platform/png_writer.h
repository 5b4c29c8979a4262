// Writes 8-bit RGB pictures as PNG files (libpng).
#pragma once

#include <cstdint>
#include <string>

// rgb holds height rows of stride bytes, each starting with width RGB
// triples. Writes to a temporary name and renames it into place; false (with
// nothing left behind) when the file cannot be written, with the reason in
// *error when error is given. libpng's own error and warning lines are
// never printed: the caller says what failed, in its own words.
bool WritePNG(const char* path, int width, int height, const std::uint8_t* rgb, int stride,
              std::string* error = nullptr);
