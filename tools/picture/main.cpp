// hamscape-picture: lays the frames of picture files (.lcc: a 1024-byte
// palette, then one index per pixel) side by side into one PNG, for the
// documentation's pictures of skies, sprites and the car.
//
//   hamscape-picture OUT.png [--columns N] [--transparent] FILE.lcc:WIDTH[xFRAMEHEIGHT] ...
//
// Each file is WIDTH pixels wide; its rows are cut into frames FRAMEHEIGHT
// rows high (default: all of them). Frames go left to right, N to a row
// (default: all in one row), bottom-aligned in their row. --transparent shows
// index 0 as a light grey checkerboard, as sprites treat it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "track/track.h"

namespace {

struct Frame {
    const std::vector<std::uint8_t>* File;
    int Width, Height, FirstRow;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "hamscape-picture: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: hamscape-picture OUT.png [--columns N] [--transparent] "
                   "FILE.lcc:WIDTH[xFRAMEHEIGHT] ...\n",
                   stderr);
        return 2;
    }
    const std::string out = argv[1];
    int columns = 0;
    bool transparent = false;
    std::vector<std::vector<std::uint8_t>> files;
    files.reserve(argc);
    std::vector<Frame> frames;
    for (int i = 2; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--columns" && i + 1 < argc) {
            columns = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        if (arg == "--transparent") {
            transparent = true;
            continue;
        }
        const std::size_t colon = arg.rfind(':');
        if (colon == std::string::npos) return Fail("no :WIDTH after " + arg);
        int width = 0, frameHeight = 0;
        if (std::sscanf(arg.c_str() + colon + 1, "%dx%d", &width, &frameHeight) < 1 || width <= 0)
            return Fail("bad width in " + arg);
        std::ifstream in(arg.substr(0, colon), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::vector<std::uint8_t>& file = files.back();
        if (file.size() <= PaletteSize) return Fail("cannot read a picture from " + arg);
        const int rows = static_cast<int>((file.size() - PaletteSize) / width);
        if (frameHeight <= 0 || frameHeight > rows) frameHeight = rows;
        for (int top = 0; top + frameHeight <= rows; top += frameHeight)
            frames.push_back({&file, width, frameHeight, top});
    }
    if (frames.empty()) return Fail("no pictures given");
    if (columns == 0) columns = static_cast<int>(frames.size());

    // The sheet: rows of frames, each row as high as its highest frame.
    constexpr int Gap = 4;
    std::vector<int> rowHeights;
    int sheetWidth = 0;
    for (std::size_t f = 0; f < frames.size(); f += columns) {
        int w = 0, h = 0;
        for (std::size_t g = f; g < std::min(frames.size(), f + columns); g++) {
            w += frames[g].Width + (g > f ? Gap : 0);
            h = std::max(h, frames[g].Height);
        }
        sheetWidth = std::max(sheetWidth, w);
        rowHeights.push_back(h);
    }
    int sheetHeight = Gap * (static_cast<int>(rowHeights.size()) - 1);
    for (int h : rowHeights)
        sheetHeight += h;
    std::vector<std::uint8_t> rgb(std::size_t(sheetWidth) * sheetHeight * 3, 0xFF);

    int y0 = 0;
    for (std::size_t f = 0, row = 0; f < frames.size(); f += columns, row++) {
        int x0 = 0;
        for (std::size_t g = f; g < std::min(frames.size(), f + columns); g++) {
            const Frame& fr = frames[g];
            const int top = y0 + rowHeights[row] - fr.Height;
            for (int y = 0; y < fr.Height; y++)
                for (int x = 0; x < fr.Width; x++) {
                    const std::uint8_t index =
                        (*fr.File)[PaletteSize + std::size_t(fr.FirstRow + y) * fr.Width + x];
                    std::uint8_t* p = &rgb[(std::size_t(top + y) * sheetWidth + x0 + x) * 3];
                    if (transparent && index == 0) {
                        const std::uint8_t grey = ((x / 8 + y / 8) & 1) ? 0xD8 : 0xF0;
                        p[0] = p[1] = p[2] = grey;
                        continue;
                    }
                    for (int c = 0; c < 3; c++)
                        p[c] = PaletteEntry(fr.File->data(), index)[PaletteRed + c];
                }
            x0 += fr.Width + Gap;
        }
        y0 += rowHeights[row] + Gap;
    }
    if (!WritePNG(out.c_str(), sheetWidth, sheetHeight, rgb.data(), sheetWidth * 3))
        return Fail("cannot write " + out);
    return 0;
}
