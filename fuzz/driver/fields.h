// Helpers shared by the harnesses that read several texts from one input,
// and by those that need a small folder tree to look names up in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "driver/scratch_folder.h"

namespace fuzz {

// The input split at its zero bytes into at most maxFields texts; the last
// one takes the rest (with its zero bytes cut off, as a C string would be).
inline std::vector<std::string> SplitFields(const std::uint8_t* data, std::size_t size,
                                            std::size_t maxFields) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; i++) {
        if (data[i] == 0 && fields.size() < maxFields)
            fields.emplace_back();
        else if (data[i] != 0)
            fields.back() += static_cast<char>(data[i]);
    }
    return fields;
}

// A name the harness may look up: leading "/" dropped, so every lookup
// starts in the tree below (a host absolute path would walk the machine).
inline std::string Relative(std::string name) {
    name.erase(0, name.find_first_not_of('/'));
    return name;
}

// A folder made once per process and removed at exit:
//   RData/ Alps.trk alps.TRK Valley.Trk notes.txt Alps.info .hidden
//          Extra/ Moon.trk  Extra/Deeper/  up -> ..  loop -> loop
inline const std::filesystem::path& Tree() {
    static const ScratchFolder tree("tree", [](const std::filesystem::path& root) {
        namespace fs = std::filesystem;
        fs::create_directories(root / "RData/Extra/Deeper");
        for (const char* name : {"Alps.trk", "alps.TRK", "Valley.Trk", "notes.txt", "Alps.info",
                                 ".hidden", "Extra/Moon.trk"})
            std::ofstream(root / "RData" / name) << "VTrk";
        std::error_code error;
        fs::create_directory_symlink("..", root / "RData/up", error);
        fs::create_symlink("loop", root / "RData/loop", error);
    });
    return tree.Path();
}

} // namespace fuzz
