// whole_file — reading and writing a small file whole (see whole_file.h).
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

WholeFileFault HostWholeFile_Read(const std::string& path, std::size_t limit, std::string& text) {
    text.clear();
    std::error_code status;
    // The error_code overload keeps a failed lookup from throwing; a missing path passes both kind
    // tests below and ends as Unreadable at the open.
    const fs::file_status kind = fs::status(path, status);
    if (fs::is_directory(kind)) return WholeFileFault::Folder;
    if (fs::exists(kind) && !fs::is_regular_file(kind)) return WholeFileFault::NotRegular;
    std::ifstream file(path, std::ios::binary);
    if (!file) return WholeFileFault::Unreadable;
    char chunk[1 << 16];
    // A short last chunk makes read fail but still leaves its bytes in gcount: 70000 bytes arrive
    // as 65536, then 4464, and the next pass gets 0 and stops.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
        // Tested after the append, so a file of exactly limit bytes passes and a refused one
        // leaves text longer than limit, by one chunk at most.
        if (text.size() > limit) return WholeFileFault::TooLong;
    }
    // The loop also stops on a read error, which leaves the end-of-file flag unset.
    return file.eof() ? WholeFileFault::None : WholeFileFault::Unreadable;
}

std::string HostWholeFile_Why(WholeFileFault fault, const char* what, std::size_t limit) {
    switch (fault) {
    case WholeFileFault::Folder:
        return std::string("a folder, not ") + what;
    case WholeFileFault::NotRegular:
        return "not a regular file";
    case WholeFileFault::TooLong:
        return "longer than " + std::to_string(limit >> 20) + " MiB";
    case WholeFileFault::Unreadable:
    case WholeFileFault::None:
        break;
    }
    return "cannot read the file";
}

bool HostWholeFile_Write(const std::string& path, const std::string& text, std::string& why) {
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (!ok) why = std::strerror(errno);
    // A full disk shows at the latest when the file is closed.
    if (std::fclose(file) != 0 && ok) {
        // The close runs even after a failed write, but then why keeps the first error.
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    // Removed last, after why is set, because remove may change errno itself.
    if (!ok) std::remove(temporary.c_str());
    return ok;
}
