// host_file — read-only POSIX files. See host_file.h.
#include "platform/host_file.h"

#include <cstddef>

#include <fcntl.h>
#include <unistd.h>

namespace {

// HostSeekFrom in its order.
constexpr int Whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};

} // namespace

int HostFile_OpenRead(const char* path) {
    return ::open(path, O_RDONLY | O_CLOEXEC);
}

std::int64_t HostFile_Tell(int fd) {
    // Seeking by 0 from the current position moves nothing and returns that position.
    return ::lseek(fd, 0, SEEK_CUR);
}

bool HostFile_Seek(int fd, std::int64_t offset, HostSeekFrom from) {
    // The enum's value indexes Whence, so both must keep the same order.
    return ::lseek(fd, static_cast<off_t>(offset), Whence[static_cast<int>(from)]) >= 0;
}

std::int64_t HostFile_Read(int fd, void* buffer, std::int64_t length) {
    auto* at = static_cast<char*>(buffer);
    std::int64_t total = 0;
    while (total < length) {
        ssize_t got = ::read(fd, at + total, static_cast<std::size_t>(length - total));
        // An error after some successful reads still gives -1; the bytes already stored are not
        // reported.
        if (got < 0) return -1;
        // End of file: the total may be less than length, or 0.
        if (got == 0) break;
        total += got;
    }
    return total;
}

void HostFile_Close(int fd) {
    ::close(fd);
}
