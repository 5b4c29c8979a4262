// The harnesses' scratch folder: a fresh folder of the harness's own under
// the machine's temporary folder, for the files a loader is to find.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace fuzz {

// "hamscape-fuzz-<name>-<random number>" in the temporary folder, made at
// construction (with fill, when given, writing what the harness keeps there)
// and removed with everything in it at destruction. A harness keeps one in a
// function's static, so the folder is made on the first input and goes when
// the process exits.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name,
                           void (*fill)(const std::filesystem::path&) = nullptr) {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("hamscape-fuzz-" + name + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
        if (fill) fill(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace fuzz
