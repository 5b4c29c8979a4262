// whole_file — the host's own small files read and written whole: replays,
// event scripts, the settings and the best laps. A read takes only a regular
// file and never more than its caller's limit; a write goes to a temporary
// file beside the target and is renamed over it once all of it is on the
// disk, so a full disk or a kill leaves the old file or the new one.
//
// DEPENDENCIES: the C++ standard library's files (<filesystem>, <fstream>) and
// <cstdio> for the write.
#pragma once

#include <cstddef>
#include <string>

// Why a file could not be read whole.
enum class WholeFileFault {
    None,
    Folder,     // a folder: it opens and reads as nothing on Linux
    NotRegular, // a FIFO or a device: it would block the open or never end
    Unreadable, // no file there, or it cannot be opened or read
    TooLong,    // more than the caller's limit
};

// Reads the whole file at path into text, at most limit bytes (text then
// holds what was read so far).
WholeFileFault HostWholeFile_Read(const std::string& path, std::size_t limit, std::string& text);
// A fault in the words of the host's messages about a file given on the
// command line, what naming the kind of file ("a replay"): "a folder, not
// a replay", "not a regular file", "cannot read the file" or "longer than
// 256 MiB" (limit in whole MiB).
std::string HostWholeFile_Why(WholeFileFault fault, const char* what, std::size_t limit);
// Writes text to path + ".part" and renames that to path when all of it is
// on the disk. False with why (the system's words) when it could not, the
// temporary file removed.
bool HostWholeFile_Write(const std::string& path, const std::string& text, std::string& why);
