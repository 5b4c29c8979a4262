// screenshot — PNG pictures and IFF ILBM bitmaps of the emulated screen.
//
// LIMITATIONS: uncompressed ILBM bodies; no masks, no colour cycling chunks.
// DEPENDENCIES: png_writer.h, screenshot.h's graphics.h (HAM_KEY),
// big_endian.h (the IFF chunks), options.h (--shot-scale), xdg.h (the
// pictures folder), std::filesystem, the C standard library's files.
#include "platform/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "amiga/big_endian.h"
#include "platform/options.h"
#include "platform/png_writer.h"
#include "platform/xdg.h"

namespace {

void PutId(std::vector<UBYTE>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

// Appends a chunk: identifier, big-endian length, data, a pad byte when odd.
void PutChunk(std::vector<UBYTE>& out, const char* id, const std::vector<UBYTE>& data) {
    PutId(out, id);
    PutBE32(out, static_cast<ULONG>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
}

// Each pixel as a block of scale × scale: sharp pixels, for sharing.
std::vector<UBYTE> ScaledPicture(const UBYTE* rgb, LONG width, LONG height, LONG scale) {
    const std::size_t row = std::size_t(width) * 3 * std::size_t(scale);
    std::vector<UBYTE> out(row * std::size_t(height) * std::size_t(scale));
    UBYTE* to = out.data();
    for (LONG y = 0; y < height; y++) {
        const UBYTE* from = rgb + std::size_t(y) * std::size_t(width) * 3;
        for (LONG x = 0; x < width; x++, from += 3)
            for (LONG k = 0; k < scale; k++, to += 3)
                std::copy(from, from + 3, to);
        for (LONG k = 1; k < scale; k++, to += row)
            std::copy(to - row, to, to);
    }
    return out;
}

} // namespace

bool HostScreenshot_WritePNG(const char* path, const UBYTE* rgb, LONG width, LONG height,
                             std::string* error) {
    const LONG scale = Options().ShotScale;
    if (scale <= 1) return WritePNG(path, width, height, rgb, width * 3, error);
    const std::vector<UBYTE> scaled = ScaledPicture(rgb, width, height, scale);
    return WritePNG(path, int(width * scale), int(height * scale), scaled.data(),
                    int(width * scale * 3), error);
}

bool HostScreenshot_WriteILBM(const char* path, const BitMap* bitmap, const ULONG colours[256],
                              ULONG mode) {
    const ULONG width = ULONG{bitmap->BytesPerRow} * 8;
    const ULONG rowBytes = (ULONG{bitmap->BytesPerRow} + 1) & ~1u; // ILBM rows are whole words
    const bool ham = (mode & HAM_KEY) != 0;
    const ULONG registers = ham ? (bitmap->Depth == 8 ? 64 : 16) : (1u << bitmap->Depth);

    // BMHD: size, position, planes, no mask, no compression, transparent
    // colour 0, the pixel aspect of a PAL low-resolution screen on a 4:3
    // monitor (16:15), and the page size.
    std::vector<UBYTE> bmhd;
    PutBE16(bmhd, width);
    PutBE16(bmhd, bitmap->Rows);
    PutBE16(bmhd, 0);
    PutBE16(bmhd, 0);
    bmhd.push_back(bitmap->Depth);
    bmhd.push_back(0); // masking: none
    bmhd.push_back(0); // compression: none
    bmhd.push_back(0); // pad
    PutBE16(bmhd, 0);  // transparent colour
    bmhd.push_back(16);
    bmhd.push_back(15);
    PutBE16(bmhd, width);
    PutBE16(bmhd, bitmap->Rows);

    std::vector<UBYTE> cmap;
    for (ULONG i = 0; i < registers; i++) {
        cmap.push_back(static_cast<UBYTE>(colours[i] >> 16));
        cmap.push_back(static_cast<UBYTE>(colours[i] >> 8));
        cmap.push_back(static_cast<UBYTE>(colours[i]));
    }

    std::vector<UBYTE> camg;
    PutBE32(camg, mode);

    // BODY: row after row, each row plane 0 first.
    std::vector<UBYTE> body;
    body.reserve(std::size_t(rowBytes) * bitmap->Depth * bitmap->Rows);
    for (ULONG row = 0; row < bitmap->Rows; row++) {
        for (ULONG p = 0; p < bitmap->Depth; p++) {
            const UBYTE* line = bitmap->Planes[p] + row * bitmap->BytesPerRow;
            body.insert(body.end(), line, line + bitmap->BytesPerRow);
            if (rowBytes != bitmap->BytesPerRow) body.push_back(0);
        }
    }

    std::vector<UBYTE> form;
    PutId(form, "ILBM");
    PutChunk(form, "BMHD", bmhd);
    PutChunk(form, "CMAP", cmap);
    PutChunk(form, "CAMG", camg);
    PutChunk(form, "BODY", body);
    std::vector<UBYTE> file;
    PutChunk(file, "FORM", form);

    const std::string temporary = std::string(path) + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(temporary.c_str(), path) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

std::string HostScreenshot_NextName(const std::string& dir) {
    const std::filesystem::path folder =
        dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
    for (int n = 1;; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "hamscape-%04d", n);
        const std::filesystem::path stem = folder / name;
        std::error_code error;
        if (!std::filesystem::exists(stem.string() + ".png", error) &&
            !std::filesystem::exists(stem.string() + ".iff", error))
            return stem.string();
    }
}

std::string HostScreenshot_Folder() {
    std::string folder = Options().ShotDir;
    if (folder.empty()) {
        const std::string pictures = HostXdg_PicturesDir();
        if (pictures.empty()) return {};
        folder = pictures + "/hamscape";
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error) ? folder : std::string();
}
