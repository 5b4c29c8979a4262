// PNG output for screenshots, rendered frames and the track builder.
#include "platform/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// libpng reports through these instead of printing "libpng error: ..." itself.
void KeepError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

} // namespace

bool WritePNG(const char* path, int width, int height, const std::uint8_t* rgb, int stride,
              std::string* error) {
    std::string why;
    std::string temporary = std::string(path) + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, KeepError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool ok = false; // survives the longjmp of a libpng error
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; y++)
            png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * stride));
        png_write_end(png, nullptr);
        ok = true;
    } else if (!info) {
        why = "out of memory";
    }
    png_destroy_write_struct(&png, &info);
    // A full disk shows at the latest when the file is closed.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && std::rename(temporary.c_str(), path) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        std::remove(temporary.c_str());
        if (error) *error = why.empty() ? "cannot write the picture" : why;
    }
    return ok;
}
