// hamscape-picture: lays the frames of picture files (.lcc: a 1024-byte
// palette, then one index per pixel) side by side into one PNG, for the
// documentation's pictures of skies, sprites and the car. Its command line
// (picture_options.h, --help) names the files and how to lay them out.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "picture_options.h"
#include "platform/png_writer.h"
#include "platform/version.h"
#include "track/track.h"

namespace {

// One frame inside a file's pixels. File points into main's list of files and owns nothing;
// FirstRow counts pixel rows after the palette.
struct Frame {
    const std::vector<std::uint8_t>* File;
    int Width, Height, FirstRow;
};

// Gives back the exit status for a picture that cannot be read or written, so main can return the
// call itself; a bad command line exits with 2 instead.
int Fail(const std::string& message) {
    std::fprintf(stderr, "hamscape-picture: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<picture_tool::PictureOptions> options =
        picture_tool::ParsePictureOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "hamscape-picture: %s\n", error.c_str());
        return 2;
    }
    if (options->Version) {
        std::printf("hamscape-picture %s\n", HamscapeVersion);
        return 0;
    }
    if (options->Help) {
        std::fputs(picture_tool::Usage().c_str(), stdout);
        return 0;
    }
    const std::string& out = options->Out;
    int columns = options->Columns;
    const bool transparent = options->Transparent;
    std::vector<std::vector<std::uint8_t>> files;
    // The frames keep pointers to the elements of files. With room for all of them reserved,
    // emplace_back never moves the elements and the pointers stay good.
    files.reserve(options->Files.size());
    std::vector<Frame> frames;
    for (const picture_tool::PictureFile& picture : options->Files) {
        std::ifstream in(picture.Path, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::vector<std::uint8_t>& file = files.back();
        // A file that could not be opened is empty and ends here too, as does one with a palette
        // but no pixels.
        if (file.size() <= PaletteSize) return Fail("cannot read a picture from " + picture.Given);
        const int width = picture.Width;
        // The division drops an incomplete last row: 8200 pixel bytes at width 128 make 64 rows,
        // and 8 bytes go unused.
        const int rows = static_cast<int>((file.size() - PaletteSize) / width);
        int frameHeight = picture.FrameHeight;
        if (frameHeight <= 0 || frameHeight > rows) frameHeight = rows;
        // Rows short of a full frame at the end are left out: 130 rows cut at 64 give frames from
        // rows 0 and 64, without the last 2.
        for (int top = 0; top + frameHeight <= rows; top += frameHeight)
            frames.push_back({&file, width, frameHeight, top});
    }
    if (frames.empty()) return Fail("no pictures given");
    // The loops below step by columns, so the 0 that means a single row has to become a real count
    // first.
    if (columns == 0) columns = static_cast<int>(frames.size());

    // The sheet: rows of frames, each row as high as its highest frame.
    constexpr int Gap = 4;
    std::vector<int> rowHeights;
    int sheetWidth = 0;
    for (std::size_t f = 0; f < frames.size(); f += columns) {
        int w = 0, h = 0;
        for (std::size_t g = f; g < std::min(frames.size(), f + columns); g++) {
            // The gap goes between frames and not at the edges: three frames 128 wide make 392.
            w += frames[g].Width + (g > f ? Gap : 0);
            h = std::max(h, frames[g].Height);
        }
        sheetWidth = std::max(sheetWidth, w);
        rowHeights.push_back(h);
    }
    int sheetHeight = Gap * (static_cast<int>(rowHeights.size()) - 1);
    for (int h : rowHeights)
        sheetHeight += h;
    // White to begin with, which is what remains in the gaps, above lower frames and right of
    // shorter rows.
    std::vector<std::uint8_t> rgb(std::size_t(sheetWidth) * sheetHeight * 3, 0xFF);

    int y0 = 0;
    for (std::size_t f = 0, row = 0; f < frames.size(); f += columns, row++) {
        int x0 = 0;
        for (std::size_t g = f; g < std::min(frames.size(), f + columns); g++) {
            const Frame& fr = frames[g];
            // Bottom-aligned: a frame 48 high in a row 64 high starts 16 rows down.
            const int top = y0 + rowHeights[row] - fr.Height;
            for (int y = 0; y < fr.Height; y++)
                for (int x = 0; x < fr.Width; x++) {
                    const std::uint8_t index =
                        (*fr.File)[PaletteSize + std::size_t(fr.FirstRow + y) * fr.Width + x];
                    std::uint8_t* p = &rgb[(std::size_t(top + y) * sheetWidth + x0 + x) * 3];
                    if (transparent && index == 0) {
                        // Squares of 8 by 8, counted from the frame's own corner: (8, 0) is the
                        // darker grey and (8, 8) the lighter.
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
