// no_png — WritePNG for a build without libpng (the browser's engine, where
// the page saves the canvas itself): every write is refused with the reason.
//
// LIMITATIONS: writes nothing.
// DEPENDENCIES: png_writer.h (the call it defines).
#include "platform/png_writer.h"

bool WritePNG(const char*, int, int, const std::uint8_t*, int, std::string* error) {
    if (error) *error = "this build writes no PNG files";
    return false;
}
