/*
 * Puts fixture files on disk for the tests, runs the track builder through the shell and reads
 * back what it left. PNG fixtures go through libpng and rasters through GDAL, and both writers
 * report failure through their bool result. Scratch folders and run logs lie under
 * HAMSCAPE_BINARY_DIR. ReadBytes serves both the run log and the folder snapshots, so two
 * snapshots can be compared byte for byte.
 */
#include "test_support.h"

#include <gdal.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace trackgen::testing {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& name) {
    path_ = fs::path(HAMSCAPE_BINARY_DIR) / "trackgen-test" / name;
    // Clears what a run that died before its destructor left behind. Two live objects with the
    // same name would delete each other's files, so names must differ between tests that can
    // overlap.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload is used because an exception leaving a destructor would end the
    // process.
    fs::remove_all(path_, ignored);
}

bool WriteTestPng(const fs::path& path, int width, int height, int channels, int depth,
                  const std::vector<int>& samples, bool interlaced) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to the setjmp below; volatile keeps this local's value
    // defined after such a jump.
    volatile bool ok = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, depth,
                     channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::size_t rowBytes = static_cast<std::size_t>(width) * channels * (depth / 8);
        std::vector<png_byte> image(rowBytes * height);
        for (int y = 0; y < height; y++)
            for (int i = 0; i < width * channels; i++) {
                int v = samples[static_cast<std::size_t>(y) * width * channels + i];
                // With width 2, RGB and depth 16, rowBytes is 12, so row 1, sample 4 starts at
                // byte 12 + 8 = 20.
                png_byte* p = image.data() + y * rowBytes + i * (depth / 8);
                if (depth == 16) {
                    // PNG stores 16-bit samples high byte first: 0x1234 becomes 0x12, 0x34.
                    p[0] = static_cast<png_byte>(v >> 8);
                    p[1] = static_cast<png_byte>(v);
                } else {
                    p[0] = static_cast<png_byte>(v);
                }
            }
        std::vector<png_bytep> rows(height);
        for (int y = 0; y < height; y++)
            rows[y] = image.data() + y * rowBytes;
        // Given all the rows at once, libpng runs the Adam7 passes itself, so interlaced output
        // needs no loop here.
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

bool WriteTestRaster(const fs::path& path, const char* driver, const TestRaster& raster) {
    GDALAllRegister();
    GDALDriverH mem = GDALGetDriverByName("MEM"), out = GDALGetDriverByName(driver);
    if (!mem || !out) return false;
    GDALDataType type = raster.type ? GDALDataType(raster.type) : GDT_Float32;
    // The raster is built in memory first because some GDAL drivers can only copy a dataset, not
    // create one.
    GDALDatasetH source =
        GDALCreate(mem, "", raster.width, raster.height, raster.bands, type, nullptr);
    std::vector<double> samples = raster.samples;
    // The size is checked before GDAL reads the buffer, which would otherwise run past a short
    // vector. Zero spacings mean tightly packed bands: 3 x 2 with 2 bands needs 12 samples, and
    // band 2 starts at index 6.
    bool ok = source &&
              samples.size() == std::size_t(raster.width) * raster.height * raster.bands &&
              GDALDatasetRasterIO(source, GF_Write, 0, 0, raster.width, raster.height,
                                  samples.data(), raster.width, raster.height, GDT_Float64,
                                  raster.bands, nullptr, 0, 0, 0) == CE_None;
    if (ok && raster.geoTransform) {
        std::array<double, 6> gt = *raster.geoTransform;
        GDALSetGeoTransform(source, gt.data());
    }
    if (ok && raster.noData)
        for (int b = 1; b <= raster.bands; b++)
            GDALSetRasterNoDataValue(GDALGetRasterBand(source, b), *raster.noData);
    GDALDatasetH copy =
        ok ? GDALCreateCopy(out, path.c_str(), source, FALSE, nullptr, nullptr, nullptr) : nullptr;
    ok = copy != nullptr;
    // Closing flushes the copy, so the file is complete only after this.
    if (copy) GDALClose(copy);
    if (source) GDALClose(source);
    return ok;
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    // A file that can't be opened gives empty Bytes, just like an empty file.
    return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
}

std::map<std::string, Bytes> FolderContents(const fs::path& folder) {
    std::map<std::string, Bytes> contents;
    // Only regular files are recorded, so an empty subfolder leaves no trace in the result.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            contents[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
    return contents;
}

int RunTrackgen(const std::string& arguments, std::string& output, const std::string& environment,
                const fs::path& folder) {
    static int counter = 0;
    // Tests run in parallel processes: the log is named after the test.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = test ? std::string(test->test_suite_name()) + "." + test->name() : "run";
    fs::path log = fs::path(HAMSCAPE_BINARY_DIR) /
                   ("trackgen-test-" + tag + "-" + std::to_string(++counter) + ".log");
    // The redirection is resolved after the cd, so with a folder given the log and program paths
    // must be absolute. Arguments and environment reach the shell unquoted; callers quote what
    // needs it.
    std::string command = (folder.empty() ? "" : "cd '" + folder.string() + "' && ") +
                          (environment.empty() ? "" : "env " + environment + " ") +
                          std::string(TRACKGEN_EXE) + " " + arguments + " > " + log.string() +
                          " 2>&1";
    int status = std::system(command.c_str());
    Bytes bytes = ReadBytes(log);
    output.assign(bytes.begin(), bytes.end());
    std::error_code ignored;
    fs::remove(log, ignored);
    // std::system returns the shell's wait status: the exit code is in
    // bits 8-15, or the signal that ended the shell in bits 0-6.
    if (status == -1) return -1;
    // Status 0x0200 gives 2 and status 9 gives 137. When the shell itself survives a killed child,
    // it exits with 128 + the signal, which the second branch passes on unchanged.
    return (status & 0x7F) ? 128 + (status & 0x7F) : (status >> 8) & 0xFF;
}

} // namespace trackgen::testing
