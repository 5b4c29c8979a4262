// Raster reading through GDAL's C interface. GDAL opens a file lazily, so
// its size is known (and refused beyond the limit) before a sample is read.
#include "raster.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace trackgen {

namespace {

// Rows read per call, so a long read can report its progress.
constexpr int kRowsPerRead = 256;

// Reached once a path has not been taken as a PNG, so reading PNGs costs no driver set-up. The
// once flag makes the first call register the drivers while calls from other threads wait for it
// to finish.
void RegisterDrivers() {
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

// GDAL's own messages are kept from the terminal while it works; the last
// one is taken into ours.
class QuietErrors {
  public:
    // The reset drops whatever message an earlier GDAL call left behind. Without it, Last could
    // quote an old failure in the error line of another file.
    QuietErrors() {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
    }
    ~QuietErrors() { CPLPopErrorHandler(); }
    // Line feeds become spaces so that the caller's error stays one line. With no message the
    // result is empty, and the caller can append it without a test.
    static std::string Last() {
        std::string message = CPLGetLastErrorMsg();
        std::replace(message.begin(), message.end(), '\n', ' ');
        return message.empty() ? "" : " (" + message + ")";
    }
};

// Owns the handle and closes it on every return path of ReadRaster. It is passed by reference: a
// copy would close the same handle twice.
struct Dataset {
    GDALDatasetH handle = nullptr;
    ~Dataset() {
        if (handle) GDALClose(handle);
    }
};

// A rectangle in whole samples, counted from the data's first column and row. What RegionOf
// returns for a window lies inside the data and is at least one sample each way.
struct Region {
    int column, row, width, height;
};

// Text for the "outside the data" errors: the size, then the first corner and the opposite one
// through the geotransform. The four numbers stand in the order of a coordinate window, so they
// can serve as a pattern for a valid one.
std::string Extent(int w, int h, const double* gt) {
    char text[160];
    std::snprintf(text, sizeof text, "%d x %d samples, %.10g,%.10g,%.10g,%.10g", w, h, gt[0], gt[3],
                  gt[0] + w * gt[1] + h * gt[2], gt[3] + w * gt[4] + h * gt[5]);
    return text;
}

// The pixels a window covers in data of w x h samples with the geotransform
// gt, clipped to the data; null when it misses it.
std::optional<Region> RegionOf(int w, int h, const double* gt,
                               const std::optional<RasterWindow>& window) {
    // No window means the whole data, and the geotransform is not looked at.
    if (!window) return Region{0, 0, w, h};
    double x0, y0, x1, y1;
    // A pixel window holds column, row, width and height; a coordinate window holds two opposite
    // corners. Both are brought to the same x0..x1, y0..y1 in pixels.
    if (window->pixels) {
        x0 = window->a;
        y0 = window->b;
        x1 = window->a + window->c;
        y1 = window->b + window->d;
    } else {
        double inverse[6];
        if (!GDALInvGeoTransform(const_cast<double*>(gt), inverse)) return std::nullopt;
        // Start values beyond any real pixel position, so that the first corner replaces all four.
        x0 = y0 = 1e300;
        x1 = y1 = -1e300;
        // All four corners are mapped, not just two, because a rotated or sheared geotransform can
        // put the extreme column or row at any of them. The result is the bounding box in pixels.
        for (double gx : {window->a, window->c})
            for (double gy : {window->b, window->d}) {
                double px = inverse[0] + gx * inverse[1] + gy * inverse[2],
                       py = inverse[3] + gx * inverse[4] + gy * inverse[5];
                x0 = std::min(x0, px);
                x1 = std::max(x1, px);
                y0 = std::min(y0, py);
                y1 = std::max(y1, py);
            }
    }
    // Rounded outwards, so partly covered samples are included: 10.3 to 20.2 becomes 10 to 21,
    // which is 11 samples. Clipping is done in double, before the conversion to int, so a window
    // far larger than the data cannot overflow.
    x0 = std::max(0.0, std::floor(x0));
    y0 = std::max(0.0, std::floor(y0));
    x1 = std::min(double(w), std::ceil(x1));
    y1 = std::min(double(h), std::ceil(y1));
    // A window that misses the data ends up with its far edge at or before its near edge after
    // clipping. The caller turns the null into an error.
    if (!(x1 > x0 && y1 > y0)) return std::nullopt;
    return Region{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// A window in coordinates whose TOP lies below its BOTTOM in the data (a
// later row): refused with one line, since it would read the rows
// reversed in nobody's sense. Colour maps take the heightmap's window.
bool UpsideDown(const std::string& path, const double* gt,
                const std::optional<RasterWindow>& window, const Raster* matchTo,
                std::string& error) {
    // RegionOf sorts the corners with min and max and so would accept swapped ones silently; this
    // test is what catches them. Pixel windows have a width and height instead of a second corner,
    // so they cannot be swapped.
    if (!window || window->pixels || matchTo) return false;
    double inverse[6];
    if (!GDALInvGeoTransform(const_cast<double*>(gt), inverse)) return false;
    // Rows are compared, not coordinates, because the direction differs: in north-up data a TOP of
    // 200 over a BOTTOM of 100 is right, while in a PNG, whose rows count downwards, the same
    // numbers are refused.
    auto row = [&](double gy) { return inverse[3] + window->a * inverse[4] + gy * inverse[5]; };
    if (row(window->b) <= row(window->d)) return false;
    char text[160];
    std::snprintf(text, sizeof text,
                  ": the window's TOP and BOTTOM are swapped (TOP %g lies below BOTTOM %g in the "
                  "data)",
                  window->b, window->d);
    error = path + text;
    return true;
}

// One line when a region is beyond the limit or too small to resample.
bool SizeAllowed(const std::string& path, const Region& region, std::string& error) {
    // Multiplied in 64 bits, since two sides that each fit an int can have a product that does
    // not.
    const std::int64_t count = std::int64_t(region.width) * region.height;
    if (region.width > kMaxRasterSide || region.height > kMaxRasterSide ||
        count > kMaxRasterSamples) {
        error = path + " is too large: " + std::to_string(region.width) + " x " +
                std::to_string(region.height) + " samples (at most " +
                std::to_string(kMaxRasterSide) + " a side and " +
                std::to_string(kMaxRasterSamples / 1'000'000) +
                " million in all; cut it with --window)";
        return false;
    }
    if (region.width < 2 || region.height < 2) {
        error = path + " is too small (" + std::to_string(region.width) + " x " +
                std::to_string(region.height) + ")";
        return false;
    }
    return true;
}

// The window a file of w x h samples is read through.
std::optional<RasterWindow> WantedWindow(const std::optional<RasterWindow>& window, int w, int h,
                                         bool georeferenced, const Raster* matchTo) {
    // Coordinates carry over to the second file only when both files are georeferenced. Otherwise,
    // and for pixel windows, the part that matchTo was cut from is scaled to this file's size.
    // Without a window the whole file is read.
    if (matchTo && window && (window->pixels || !georeferenced || !matchTo->georeferenced))
        return SameShare(*matchTo, w, h);
    return window;
}

// Unsigned 8 and 16 bit samples count as picture values and are later scaled to 0..1. Other types,
// such as signed integers and floats, keep their own values unless they are palette indices.
bool IsPictureType(GDALDataType type) {
    return type == GDT_Byte || type == GDT_UInt16;
}

} // namespace

// Takes "a,b,c,d" as coordinates or "px:a,b,c,d" as pixels, for example "px:0,0,512,256". Anything
// else gives null. The order of two coordinate corners is not judged here, since it depends on the
// file's geotransform; UpsideDown does that later.
std::optional<RasterWindow> ParseWindow(const std::string& text) {
    RasterWindow window;
    std::string numbers = text;
    if (numbers.rfind("px:", 0) == 0) {
        window.pixels = true;
        numbers.erase(0, 3);
    }
    double* slots[] = {&window.a, &window.b, &window.c, &window.d};
    const char* p = numbers.c_str();
    for (int i = 0; i < 4; i++) {
        char* end = nullptr;
        *slots[i] = std::strtod(p, &end);
        // strtod leaves end at p when it finds no number, and it accepts "inf" and "nan", which
        // would make no usable edge.
        if (end == p || !std::isfinite(*slots[i])) return std::nullopt;
        // A comma must follow each of the first three numbers and the end of the text the fourth,
        // so a fifth number or trailing letters are refused.
        if (*end != (i < 3 ? ',' : '\0')) return std::nullopt;
        p = end + (i < 3);
    }
    // For pixels the last two numbers are a width and a height, so zero or less covers nothing.
    if (window.pixels && (window.c <= 0 || window.d <= 0)) return std::nullopt;
    return window;
}

// Scales the part that was cut from image's source to a picture of another size. If columns 250 to
// 750 of 1000 were read, a picture 4000 wide gives sx = 4 and a window from column 1000, 2000
// wide. The fractions are kept; RegionOf rounds them outwards.
RasterWindow SameShare(const Raster& image, int width, int height) {
    const double sx = double(width) / image.sourceWidth, sy = double(height) / image.sourceHeight;
    return {true, image.column * sx, image.row * sy, image.width * sx, image.height * sy};
}

// Fills gaps from ever coarser averages: halve the grid, fill the half-size grid by the same
// method, then interpolate the gaps from it. Small holes take nearby values and large ones a
// smooth blend. Valid samples are not changed. The flags must be 0 or 1, as the ones are counted,
// and are cleared as gaps are filled. Returns false, with nothing changed, when there is no valid
// sample at all.
bool FillGaps(std::vector<float>& values, std::vector<std::uint8_t>& missing, int width,
              int height) {
    std::size_t gaps = std::count(missing.begin(), missing.end(), 1);
    if (gaps == 0) return true;
    if (gaps == missing.size()) return false;
    // The next level: each sample the mean of the valid ones of a 2 x 2 block.
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    std::vector<float> coarse(static_cast<std::size_t>(cw) * ch);
    std::vector<std::uint8_t> coarseMissing(coarse.size());
    for (int y = 0; y < ch; y++)
        for (int x = 0; x < cw; x++) {
            double sum = 0;
            int n = 0;
            for (int j = 0; j < 2; j++)
                for (int i = 0; i < 2; i++) {
                    // With an odd width or height the last block reaches past the edge, so the
                    // edge sample is used twice. In a width of 5, block 2 reads column 4 for both
                    // halves.
                    int fx = std::min(2 * x + i, width - 1), fy = std::min(2 * y + j, height - 1);
                    std::size_t k = static_cast<std::size_t>(fy) * width + fx;
                    if (!missing[k]) {
                        sum += values[k];
                        n++;
                    }
                }
            std::size_t c = static_cast<std::size_t>(y) * cw + x;
            // A block holding 10, 20 and two gaps gives 15. A block of four gaps gets a
            // placeholder 0 and stays marked missing, so the next level replaces it.
            coarse[c] = n ? static_cast<float>(sum / n) : 0.0f;
            coarseMissing[c] = n == 0;
        }
    // The result needs no test: this level has at least one valid sample, so its block is valid
    // and the coarse grid is not all gaps. The recursion ends because a 1 x 1 grid is either full
    // or empty, and both return at the top.
    FillGaps(coarse, coarseMissing, cw, ch);
    // Each gap takes the coarse level's value there, bilinearly.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            std::size_t k = static_cast<std::size_t>(y) * width + x;
            if (!missing[k]) continue;
            // Maps the sample's centre to the coarse grid, whose cells are twice as wide. Column 1
            // gives 0.25, so it takes three quarters of coarse column 0 and one quarter of column
            // 1. Column 0 gives -0.25 and is clamped to 0.
            double cx = std::clamp((x + 0.5) / 2 - 0.5, 0.0, cw - 1.0),
                   cy = std::clamp((y + 0.5) / 2 - 0.5, 0.0, ch - 1.0);
            int ix = std::min(static_cast<int>(cx), cw - 1),
                iy = std::min(static_cast<int>(cy), ch - 1);
            // At the last column or row the neighbour is the cell itself, which keeps the read
            // inside the grid.
            int jx = std::min(ix + 1, cw - 1), jy = std::min(iy + 1, ch - 1);
            double tx = cx - ix, ty = cy - iy;
            auto at = [&](int u, int v) { return coarse[static_cast<std::size_t>(v) * cw + u]; };
            values[k] = static_cast<float>((at(ix, iy) * (1 - tx) + at(jx, iy) * tx) * (1 - ty) +
                                           (at(ix, jy) * (1 - tx) + at(jx, jy) * tx) * ty);
            missing[k] = 0;
        }
    return true;
}

namespace {

// The region's samples from the decoded rows (stored samples a pixel, of
// bytesPerSample bytes), as 0..1 of raster.top.
void CopyPngWindow(const std::vector<png_bytep>& rows, const Region& region, std::size_t stored,
                   int bytesPerSample, Raster& raster) {
    const float top = raster.top;
    float* out = raster.samples.data();
    for (int y = region.row; y < region.row + region.height; y++)
        for (int x = region.column; x < region.column + region.width; x++)
            for (int c = 0; c < raster.channels; c++) {
                // Steps by the stored samples but reads the first raster.channels of them, so an
                // extra alpha sample is passed over. PNG puts the high byte of a 16-bit sample
                // first: bytes 1 and 0 make 256.
                const png_byte* p = rows[y] + (std::size_t(x) * stored + c) * bytesPerSample;
                *out++ = (bytesPerSample == 2 ? (p[0] << 8) | p[1] : p[0]) / top;
            }
}

// PNGs are read with libpng: GDAL 3.6 swaps the bytes of interlaced 16-bit
// PNGs. The header's size is checked against the limit before the picture
// is decoded; the window is then cut from the decoded rows.
std::optional<Raster> ReadPng(std::FILE* file, const std::string& path,
                              const std::optional<RasterWindow>& window, std::string& error,
                              const ReadProgress& progress, const Raster* matchTo) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Raster raster;
    std::vector<png_byte> data;
    std::vector<png_bytep> rows;
    enum { Damaged, Refused, Read } volatile outcome = Damaged; // survives libpng's longjmp
    if (info && !setjmp(png_jmpbuf(png))) {
        // From here a libpng error jumps back to the setjmp above, which then skips the whole
        // block with outcome still Damaged. Warnings are dropped, so they do not reach the
        // terminal.
        png_set_error_fn(
            png, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
            [](png_structp, png_const_charp) {});
        png_init_io(png, file);
        // ReadIfPng has placed the file just after the 8 signature bytes, and libpng must be told
        // not to expect them.
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
        const int width = static_cast<int>(png_get_image_width(png, info)),
                  height = static_cast<int>(png_get_image_height(png, info));
        // Pixel positions serve as coordinates, so a coordinate window on a PNG is read as left,
        // top, right and bottom in pixels.
        const double identity[6] = {0, 1, 0, 0, 0, 1};
        std::optional<Region> region =
            RegionOf(width, height, identity, WantedWindow(window, width, height, false, matchTo));
        Region whole{0, 0, width, height};
        bool refused = UpsideDown(path, identity, window, matchTo, error);
        if (!refused && !region) {
            error = "the window lies outside the data of " + path + " (" +
                    Extent(width, height, identity) + ")";
            refused = true;
        }
        // The size test takes the whole picture, not the window, because all rows are decoded
        // before the cut. It comes second so that it cannot overwrite an error already set.
        if (refused || !SizeAllowed(path, whole, error)) {
            outcome = Refused;
        } else {
            int colourType = png_get_color_type(png, info);
            int depth = png_get_bit_depth(png, info);
            raster.paletted = colourType == PNG_COLOR_TYPE_PALETTE;
            // These requests bring all colour types to 8 or 16 bit grey or RGB. They must come
            // before png_read_update_info, since the depth and row size read after it describe the
            // converted rows.
            if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
            if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
            if (colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
            png_set_interlace_handling(png);
            png_read_update_info(png, info);
            raster.channels =
                (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) ? 1
                                                                                               : 3;
            const int bytesPerSample = png_get_bit_depth(png, info) == 16 ? 2 : 1;
            const std::size_t rowBytes = png_get_rowbytes(png, info);
            data.resize(rowBytes * height);
            rows.resize(height);
            for (int y = 0; y < height; y++)
                rows[y] = data.data() + rowBytes * y;
            png_read_image(png, rows.data());
            if (progress) progress(1);
            // Worked out from the row size rather than taken from raster.channels, because
            // expanding a palette with transparency can add a fourth sample to each pixel.
            const std::size_t stored = rowBytes / (std::size_t(width) * bytesPerSample);
            raster.width = region->width;
            raster.height = region->height;
            raster.column = region->column;
            raster.row = region->row;
            raster.sourceWidth = width;
            raster.sourceHeight = height;
            raster.picture = true;
            raster.samples.resize(std::size_t(raster.width) * raster.height * raster.channels);
            // CopyPngWindow divides by top and writes into samples, so both must be set before it
            // is called.
            raster.top = bytesPerSample == 2 ? 65535.0f : 255.0f;
            CopyPngWindow(rows, *region, stored, bytesPerSample, raster);
            outcome = Read;
        }
    }
    // Reached by success, refusal and libpng errors alike, so the structures are freed in each
    // case. Refused keeps the error line that was set earlier.
    png_destroy_read_struct(&png, &info, nullptr);
    if (outcome == Damaged) error = path + " is a damaged PNG picture";
    if (outcome != Read) return std::nullopt;
    return raster;
}

// A PNG's size refused on its header's word, before libpng allocates a row;
// head holds the signature, then the IHDR chunk's length, type, width and
// height. True when it is allowed (or the header is not one).
bool PngHeaderAllowed(const std::string& path, const unsigned char (&head)[24],
                      std::string& error) {
    // Without an IHDR chunk in its place the numbers behind it mean nothing, so the file is passed
    // on for libpng to judge.
    if (std::memcmp(head + 12, "IHDR", 4) != 0) return true;
    auto be32 = [&](int at) {
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
               std::uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    const std::uint32_t width = be32(16), height = be32(20);
    // Capped before the conversion to int: a width of 0xFFFFFFFF would otherwise become -1 and
    // pass as small.
    Region whole{0, 0, int(std::min<std::uint32_t>(width, 1u << 30)),
                 int(std::min<std::uint32_t>(height, 1u << 30))};
    return SizeAllowed(path, whole, error);
}

// A PNG read with libpng into raster; false when path is no PNG (or cannot
// be opened), so that GDAL is asked instead.
bool ReadIfPng(const std::string& path, const std::optional<RasterWindow>& window,
               std::string& error, const ReadProgress& progress, const Raster* matchTo,
               std::optional<Raster>& raster) {
    // True means that the file was a PNG and has been dealt with: either raster is set or error
    // holds the reason. ReadRaster then returns without asking GDAL.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char head[24] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    const bool isPng = got >= 8 && png_sig_cmp(head, 0, 8) == 0;
    // A file with the signature but fewer than 24 bytes skips this test and goes to libpng, which
    // reports it as damaged.
    if (isPng && got == sizeof head && !PngHeaderAllowed(path, head, error)) {
        std::fclose(file);
        return true;
    }
    if (isPng && std::fseek(file, 8, SEEK_SET) == 0)
        raster = ReadPng(file, path, window, error, progress, matchTo);
    else if (isPng)
        error = path + " is a damaged PNG picture";
    std::fclose(file);
    return isPng;
}

// Opens path with GDAL; false with one line in error when it cannot.
bool OpenDataset(const std::string& path, Dataset& dataset, std::string& error) {
    dataset.handle =
        GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (dataset.handle) return true;
    std::error_code ignored;
    // Paths beginning with /vsi belong to GDAL's virtual file systems, which the ordinary
    // existence test knows nothing of, so they get GDAL's own message.
    if (path.rfind("/vsi", 0) != 0 && !std::filesystem::exists(path, ignored))
        error = "cannot open " + path + ": No such file or directory";
    else
        error = path + " is not a picture or elevation data GDAL can read" + QuietErrors::Last();
    return false;
}

// GDAL reads whole blocks, and a pixel-interleaved block holds every band:
// one beyond the limit would be allocated whole, whatever the window.
bool BlocksAllowed(const std::string& path, GDALRasterBandH first, int bands, std::string& error) {
    int blockWidth = 0, blockHeight = 0;
    GDALGetBlockSize(first, &blockWidth, &blockHeight);
    if (std::int64_t(blockWidth) * blockHeight * bands <= kMaxRasterSamples) return true;
    error = path + " is damaged: it is stored in blocks of " + std::to_string(blockWidth) + " x " +
            std::to_string(blockHeight) + " samples of " + std::to_string(bands) + " bands";
    return false;
}

// The region's samples as floats, kRowsPerRead rows a call, reporting the
// progress after each.
bool ReadSamples(const std::string& path, const Dataset& dataset, const Region& region,
                 int readBands, Raster& raster, std::string& error, const ReadProgress& progress) {
    // Bands after the third, such as alpha, are not read.
    int bandList[3] = {1, 2, 3};
    const int stride = raster.channels;
    for (int row = 0; row < raster.height; row += kRowsPerRead) {
        int rows = std::min(kRowsPerRead, raster.height - row);
        float* out = raster.samples.data() + static_cast<std::size_t>(row) * raster.width * stride;
        // The spacings interleave the bands: the next pixel is stride floats on, the next row
        // stride times width, the next band one float. The buffer has the region's size, so
        // nothing is resampled. A palette file reads one band into a stride of 3, leaving the
        // index in the first slot and zeros in the other two.
        if (GDALDatasetRasterIO(
                dataset.handle, GF_Read, region.column, region.row + row, raster.width, rows, out,
                raster.width, rows, GDT_Float32, readBands, bandList, int(sizeof(float)) * stride,
                GSpacing(sizeof(float)) * stride * raster.width, int(sizeof(float))) != CE_None) {
            error = path + " is damaged: reading row " + std::to_string(region.row + row) +
                    " failed" + QuietErrors::Last();
            return false;
        }
        // For 600 rows the calls cover 256, 256 and 88 rows, and the last one reports exactly 1.
        if (progress) progress(double(row + rows) / raster.height);
    }
    return true;
}

// Missing samples: the band's no-data value, or any channel not a finite
// number (a float raster may hold infinities as well as NaN).
std::vector<std::uint8_t> MissingSamples(const Raster& raster, GDALRasterBandH first) {
    const int stride = raster.channels;
    int hasNoData = 0;
    const double noData = GDALGetRasterNoDataValue(first, &hasNoData);
    // The samples were read as floats, so the no-data value has to be rounded the same way: 0.1 as
    // a double does not equal 0.1 as a float.
    const float noDataValue = static_cast<float>(noData);
    std::vector<std::uint8_t> missing(raster.samples.size() / stride);
    for (std::size_t i = 0; i < missing.size(); i++) {
        // Compared with the first channel alone, and on raw values, so this must run before
        // ScaleSamples. A no-data value that is NaN equals nothing here and is caught by the
        // finite test below.
        bool gap = hasNoData && raster.samples[i * stride] == noDataValue;
        for (int c = 0; c < stride; c++)
            gap = gap || !std::isfinite(raster.samples[i * stride + c]);
        missing[i] = gap;
    }
    return missing;
}

// Palette indices become the palette's colours; a picture's samples 0..1
// of its type's range.
void ScaleSamples(Raster& raster, GDALColorTableH palette, GDALDataType type) {
    if (raster.paletted) {
        raster.top = 255;
        const int entries = GDALGetColorEntryCount(palette);
        for (std::size_t i = 0; i < raster.samples.size() / 3; i++) {
            // The index is taken out before its slot is overwritten with red. An index outside the
            // colour table becomes black.
            int index = static_cast<int>(raster.samples[i * 3]);
            const GDALColorEntry* e =
                index >= 0 && index < entries ? GDALGetColorEntry(palette, index) : nullptr;
            raster.samples[i * 3] = e ? e->c1 / 255.0f : 0.0f;
            raster.samples[i * 3 + 1] = e ? e->c2 / 255.0f : 0.0f;
            raster.samples[i * 3 + 2] = e ? e->c3 / 255.0f : 0.0f;
        }
    } else if (raster.picture) {
        raster.top = type == GDT_Byte ? 255.0f : 65535.0f;
        const float scale = 1 / raster.top;
        for (float& v : raster.samples)
            v *= scale;
    }
}

// Each channel's missing samples filled from their neighbours.
void FillMissing(Raster& raster, const std::vector<std::uint8_t>& missing) {
    const int stride = raster.channels;
    for (int c = 0; c < stride; c++) {
        std::vector<float> channel(missing.size());
        for (std::size_t i = 0; i < channel.size(); i++)
            channel[i] = raster.samples[i * stride + c];
        // A fresh copy for each channel, because FillGaps clears the flags it is given; with a
        // shared one the second channel would seem to have no gaps. ReadRaster has already refused
        // data that is all gaps, so the result is not tested.
        std::vector<std::uint8_t> gaps = missing;
        FillGaps(channel, gaps, raster.width, raster.height);
        for (std::size_t i = 0; i < channel.size(); i++)
            raster.samples[i * stride + c] = channel[i];
    }
}

} // namespace

// Tries libpng first and GDAL for the rest. The GDAL path checks the window, then the sizes, then
// reads, marks the gaps, scales and fills. Null means that error holds one line saying why.
std::optional<Raster> ReadRaster(const std::string& path, const std::optional<RasterWindow>& window,
                                 std::string& error, const ReadProgress& progress,
                                 const Raster* matchTo) {
    std::optional<Raster> png;
    if (ReadIfPng(path, window, error, progress, matchTo, png)) return png;
    RegisterDrivers();
    // Declared before dataset so that it is destroyed after it, which keeps GDAL quiet while the
    // file is closed too.
    QuietErrors quiet;
    Dataset dataset;
    if (!OpenDataset(path, dataset, error)) return std::nullopt;
    const int bands = GDALGetRasterCount(dataset.handle);
    if (bands < 1) {
        error = path + " holds no raster band";
        return std::nullopt;
    }
    double gt[6];
    // When the file has no geotransform GDAL fills in the identity, so coordinates then mean
    // pixels and gt can be used below either way.
    const bool georeferenced = GDALGetGeoTransform(dataset.handle, gt) == CE_None;
    const int fileWidth = GDALGetRasterXSize(dataset.handle),
              fileHeight = GDALGetRasterYSize(dataset.handle);
    std::optional<Region> region =
        RegionOf(fileWidth, fileHeight, gt,
                 WantedWindow(window, fileWidth, fileHeight, georeferenced, matchTo));
    // Tested before the missing region, so that swapped edges get their own message even if the
    // window also lies outside the data.
    if (UpsideDown(path, gt, window, matchTo, error)) return std::nullopt;
    if (!region) {
        error = "the window lies outside the data of " + path + " (" +
                Extent(fileWidth, fileHeight, gt) + ")";
        return std::nullopt;
    }
    // Refuse what is too large before anything is allocated.
    if (!SizeAllowed(path, *region, error)) return std::nullopt;
    const std::int64_t count = std::int64_t(region->width) * region->height;
    GDALRasterBandH first = GDALGetRasterBand(dataset.handle, 1);
    if (!BlocksAllowed(path, first, bands, error)) return std::nullopt;
    // The table belongs to the dataset, so it may be used only while the dataset is open, as it
    // still is in ScaleSamples.
    GDALColorTableH palette = GDALGetRasterColorTable(first);
    const GDALDataType type = GDALGetRasterDataType(first);
    Raster raster;
    raster.width = region->width;
    raster.height = region->height;
    raster.column = region->column;
    raster.row = region->row;
    raster.sourceWidth = fileWidth;
    raster.sourceHeight = fileHeight;
    raster.georeferenced = georeferenced;
    // A colour table alone is not enough: the band must also say that its samples are palette
    // indices.
    raster.paletted =
        palette != nullptr && GDALGetRasterColorInterpretation(first) == GCI_PaletteIndex;
    // A palette gives three channels from one band. Files with two bands are read as one channel,
    // from the first.
    raster.channels = raster.paletted || bands >= 3 ? 3 : 1;
    raster.picture = raster.paletted || IsPictureType(type);
    raster.samples.resize(static_cast<std::size_t>(count) * raster.channels);
    if (!ReadSamples(path, dataset, *region, raster.paletted ? 1 : raster.channels, raster, error,
                     progress))
        return std::nullopt;
    std::vector<std::uint8_t> missing = MissingSamples(raster, first);
    // Counts pixels, not channel values, so it can be compared with count.
    raster.filledSamples = std::count(missing.begin(), missing.end(), 1);
    if (raster.filledSamples == count) {
        error = path + " holds no data in the window";
        return std::nullopt;
    }
    ScaleSamples(raster, palette, type);
    // Filling comes after scaling because it averages: a mean of palette indices would be an
    // unrelated colour, while a mean of colours is a blend.
    if (raster.filledSamples > 0) FillMissing(raster, missing);
    return raster;
}

} // namespace trackgen
