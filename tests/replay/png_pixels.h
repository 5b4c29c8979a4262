// The pixels of a PNG the program wrote, for the replay tests that look
// into its pictures.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

// Pixels of an RGB PNG, row after row; empty when it cannot be read.
inline std::vector<std::uint8_t> ReadPNG(const std::filesystem::path& path, int& width,
                                         int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> rgb;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
    width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    return rgb;
}

// The same pixels, for a caller that needs no size.
inline std::vector<std::uint8_t> ReadPNG(const std::filesystem::path& path) {
    int width = 0, height = 0;
    return ReadPNG(path, width, height);
}
