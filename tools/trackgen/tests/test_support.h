// Helpers for the track builder's tests: scratch folders and PNG fixtures.
#pragma once

#include "track_files.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace trackgen::testing {

// A fresh empty folder under the build tree, removed when the test ends.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes a PNG: channels 1 (grey) or 3 (RGB), depth 8 or 16; samples
// row-major, channels interleaved, in 0..(2^depth - 1).
bool WriteTestPng(const std::filesystem::path& path, int width, int height, int channels, int depth,
                  const std::vector<int>& samples, bool interlaced = false);

Bytes ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

// Runs hamscape-trackgen with arguments (after environment settings
// "NAME=value ...", when given); returns its exit status (128 + the signal
// when a signal ended it) and puts what it printed (both streams) in output.
int RunTrackgen(const std::string& arguments, std::string& output,
                const std::string& environment = "");

// Every file under folder (relative name → bytes).
std::map<std::string, Bytes> FolderContents(const std::filesystem::path& folder);

} // namespace trackgen::testing
