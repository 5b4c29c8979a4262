// Finds the player car in a screenshot of the emulated screen by its red
// paint, for the window tests (tests/gui/drive_window.sh). Only the middle
// of the lower half of the start view is searched, where the chase camera
// keeps the car; red roofs and rocks further out are not counted.
//   car_probe SHOT.png            prints: red-pixel count, centre x, centre y
//   car_probe SHOT.png OTHER.png  adds the number of pixels red in one only
// The centre is in screen pixels (320 × 256). Exit status 1 when a picture
// cannot be read.
#include <png.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Width = 320, Height = 256;
constexpr int Left = 96, Right = 224, Top = 96, Bottom = 192; // the searched box

// The car's red paint and its shading: strong red, little green and blue.
bool IsCarRed(const unsigned char* p) {
    return p[0] > 110 && p[0] > 2 * p[1] + 20 && p[0] > 2 * p[2] + 20;
}

bool ReadMask(const char* path, std::vector<bool>& mask) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    if (image.width != Width || image.height != Height) return false;
    mask.assign(Width * Height, false);
    for (int y = Top; y < Bottom; ++y)
        for (int x = Left; x < Right; ++x)
            mask[y * Width + x] = IsCarRed(&rgb[3 * (y * Width + x)]);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: car_probe SHOT.png [OTHER.png]\n");
        return 2;
    }
    std::vector<bool> a, b;
    if (!ReadMask(argv[1], a) || (argc == 3 && !ReadMask(argv[2], b))) {
        std::fprintf(stderr, "car_probe: cannot read a 320 x 256 picture\n");
        return 1;
    }
    long count = 0, sumX = 0, sumY = 0, differ = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int i = y * Width + x;
            if (a[i]) ++count, sumX += x, sumY += y;
            if (argc == 3 && a[i] != b[i]) ++differ;
        }
    std::printf("%ld %ld %ld", count, count ? sumX / count : -1, count ? sumY / count : -1);
    if (argc == 3) std::printf(" %ld", differ);
    std::printf("\n");
    return 0;
}
