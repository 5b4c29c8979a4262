// dos — our stand-in for dos.library: files, locks and the current directory,
// AddPart, AmigaDOS wildcard patterns and Delay.
//
// LIMITATIONS: files open read-only (MODE_OLDFILE only). Names are resolved
// component by component, each matched without regard to letter case (an
// exact match first, else the first case-insensitive match in name order). A
// volume part "vol:" is ignored, an empty component ("a//b") means the parent
// drawer, and a name starting with "/" is a host absolute path (the engine
// never uses AmigaDOS's leading-slash parent form). No file notification, no
// record locking, no multiple assigns.
// DEPENDENCIES: host_file.h (the machine's files), std::filesystem, clock.h
// (HostClock_Wait for Delay), test_hooks.h (handle counter), fault.h (why a
// name was not opened).
#include "amiga/dos.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "amiga/fault.h"
#include "amiga/test_hooks.h"
#include "platform/clock.h"
#include "platform/host_file.h"

namespace fs = std::filesystem;

// A file handle (Fd ≥ 0) or a lock (Fd < 0) on a host path.
struct DosHandle {
    int Fd;
    std::string Path;
};

namespace {

BPTR currentDir = nullptr; // null: the directory the program was started in
long openHandles = 0;
std::string startPath; // kept so HostCurrentDirPath can return a stable pointer

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); i++) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

fs::path BaseDir() {
    if (currentDir) return currentDir->Path;
    std::error_code error;
    return fs::current_path(error);
}

// The entry of folder named component in any letter case; empty when none.
fs::path MatchComponent(const fs::path& folder, std::string_view component) {
    std::error_code error;
    fs::path exact = folder / std::string(component);
    if (fs::exists(exact, error)) return exact;
    std::string best;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (SameNoCase(name, component) && (best.empty() || name < best)) best = name;
    }
    return best.empty() ? fs::path() : folder / best;
}

// Resolves an AmigaDOS-style name to an existing host path; empty when none.
fs::path Resolve(CONST_STRPTR name) {
    if (!name) return {};
    std::string_view rest = name;
    if (std::size_t colon = rest.find(':'); colon != std::string_view::npos)
        rest.remove_prefix(colon + 1);
    fs::path path = BaseDir();
    if (!rest.empty() && rest.front() == '/' && rest.data() == name) {
        path = "/";
        rest.remove_prefix(1);
    }
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view component = rest.substr(0, slash);
        bool last = slash == std::string_view::npos;
        rest = last ? std::string_view() : rest.substr(slash + 1);
        if (component.empty()) {
            path = path.parent_path();
            continue;
        }
        path = MatchComponent(path, component);
        if (path.empty()) return {};
    }
    return path;
}

// Notes that name matched nothing, and where it was looked for.
BPTR NotFound(CONST_STRPTR name) {
    if (name) HostFault_Set("%s not found in %s", name, BaseDir().string().c_str());
    return nullptr;
}

BPTR NewHandle(int fd, std::string path) {
    openHandles++;
    return new DosHandle{fd, std::move(path)};
}

void DeleteHandle(BPTR handle) {
    delete handle;
    openHandles--;
}

// What a name that is no regular file names, for the fault note.
const char* KindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::character:
    case fs::file_type::block:
        return "a device";
    case fs::file_type::fifo:
        return "a FIFO";
    case fs::file_type::socket:
        return "a socket";
    default:
        return "something else";
    }
}

} // namespace

// --- files -----------------------------------------------------------------------

BPTR Open(CONST_STRPTR name, LONG mode) {
    if (mode != MODE_OLDFILE) return nullptr;
    fs::path path = Resolve(name);
    if (path.empty()) return NotFound(name);
    std::error_code error;
    if (const fs::file_type type = fs::status(path, error).type(); type != fs::file_type::regular) {
        HostFault_Set("%s is %s, not a file", name, KindOf(type));
        return nullptr;
    }
    int fd = HostFile_OpenRead(path.c_str());
    if (fd < 0) {
        HostFault_Set("cannot read %s: %s", name, std::strerror(errno)); // errno from open
        return nullptr;
    }
    return NewHandle(fd, path.string());
}

LONG Seek(BPTR file, LONG position, LONG mode) {
    if (!file || file->Fd < 0) return -1;
    const std::int64_t before = HostFile_Tell(file->Fd);
    if (mode != OFFSET_BEGINNING && mode != OFFSET_CURRENT && mode != OFFSET_END) return -1;
    const HostSeekFrom from = mode == OFFSET_BEGINNING ? HostSeekFrom::Start
                              : mode == OFFSET_END     ? HostSeekFrom::End
                                                       : HostSeekFrom::Current;
    if (before < 0 || !HostFile_Seek(file->Fd, position, from)) return -1;
    return before > 0x7FFFFFFF ? -1 : static_cast<LONG>(before);
}

LONG Read(BPTR file, APTR buffer, LONG length) {
    if (!file || file->Fd < 0 || length < 0) return -1;
    return static_cast<LONG>(HostFile_Read(file->Fd, buffer, length));
}

LONG Close(BPTR file) {
    if (!file || file->Fd < 0) return FALSE;
    HostFile_Close(file->Fd);
    DeleteHandle(file);
    return TRUE;
}

// --- locks and the current directory -----------------------------------------------

BPTR Lock(CONST_STRPTR name, LONG mode) {
    (void)mode;
    fs::path path = Resolve(name);
    if (path.empty()) return NotFound(name);
    return NewHandle(-1, path.string());
}

void UnLock(BPTR lock) {
    if (!lock || lock->Fd >= 0) return;
    if (lock == currentDir) currentDir = nullptr;
    DeleteHandle(lock);
}

BPTR CurrentDir(BPTR lock) {
    BPTR previous = currentDir;
    currentDir = lock;
    return previous;
}

const char* HostCurrentDirPath() {
    if (currentDir) return currentDir->Path.c_str();
    startPath = BaseDir().string();
    return startPath.c_str();
}

bool HostResolvePath(CONST_STRPTR name, char* out, ULONG size) {
    std::string path = Resolve(name).string();
    if (path.empty() || path.size() + 1 > size) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

long HostHook_OpenFiles() {
    return openHandles;
}

// --- names -----------------------------------------------------------------------

BOOL AddPart(STRPTR dirname, CONST_STRPTR file, ULONG size) {
    std::size_t have = std::strlen(dirname);
    std::size_t add = std::strlen(file);
    if (std::strchr(file, ':')) { // an absolute name replaces the drawer
        if (add + 1 > size) return FALSE;
        std::memmove(dirname, file, add + 1);
        return TRUE;
    }
    bool slash = have > 0 && dirname[have - 1] != ':' && dirname[have - 1] != '/';
    if (have + (slash ? 1 : 0) + add + 1 > size) return FALSE;
    if (slash) dirname[have++] = '/';
    std::memcpy(dirname + have, file, add + 1);
    return TRUE;
}

LONG PutStr(CONST_STRPTR text) {
    const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    return written ? 0 : -1;
}

void Delay(ULONG ticks) {
    // One tick is 1/50 s.
    HostClock_Wait(ticks / 50, ticks % 50 * 20000);
}
