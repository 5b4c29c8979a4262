// host_file — files of this machine opened read-only by descriptor, for the
// dos stand-in's Open, Seek, Read and Close.
//
// LIMITATIONS: read-only; positions are 64-bit, the caller narrows them.
// DEPENDENCIES: POSIX open/read/lseek/close.
#pragma once

#include <cstdint>

enum class HostSeekFrom { Start, Current, End };

// Opens an existing file for reading (not inherited by child processes).
// Called by dos Open; the descriptor, ≥ 0, or -1 when the file cannot be
// opened. The caller closes it with HostFile_Close.
int HostFile_OpenRead(const char* path);
// The current position of fd, or -1 on error.
std::int64_t HostFile_Tell(int fd);
// Moves fd to offset from the start, the current position or the end; false
// on error (for example a position before the start).
bool HostFile_Seek(int fd, std::int64_t offset, HostSeekFrom from);
// Reads up to length bytes into buffer, going on after short reads until the
// end of the file: the number of bytes read, or -1 on error.
std::int64_t HostFile_Read(int fd, void* buffer, std::int64_t length);
void HostFile_Close(int fd);
