// The host's name lookup over any names: Lock, Open (with a short read),
// HostResolvePath into a buffer of the input's chosen size, and AddPart into
// a buffer of exactly its size. Nothing may be read or written past a buffer,
// every handle must be given back, and AddPart must keep its promise.
// Input: a size byte, then name and file (split at zero bytes).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "amiga/dos.h"
#include "amiga/in_folder.h"
#include "amiga/test_hooks.h"
#include "driver/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const ULONG room = data[0];
    std::vector<std::string> fields = fuzz::SplitFields(data + 1, size - 1, 2);
    fields.resize(2);
    const std::string name = fuzz::Relative(fields[0]), file = fields[1];

    InFolder tree(fuzz::Tree());
    const long handles = HostHook_OpenFiles();

    if (BPTR lock = Lock(name.c_str(), ACCESS_READ)) UnLock(lock);
    if (BPTR handle = Open(name.c_str(), MODE_OLDFILE)) {
        char bytes[8];
        Seek(handle, 0, OFFSET_END);
        Seek(handle, 0, OFFSET_BEGINNING);
        if (Read(handle, bytes, sizeof bytes) > LONG(sizeof bytes)) std::abort();
        Close(handle);
    }
    std::vector<char> resolved(room);
    if (room > 0 && HostResolvePath(name.c_str(), resolved.data(), room) &&
        std::memchr(resolved.data(), 0, room) == nullptr)
        std::abort();
    if (HostHook_OpenFiles() != handles) std::abort();

    // AddPart: the buffer holds the drawer (when it fits) and nothing more.
    std::vector<char> buffer(room + 1);
    const std::size_t have = std::min<std::size_t>(name.size(), room);
    std::memcpy(buffer.data(), name.data(), have);
    buffer[have] = 0;
    const std::string before = buffer.data();
    if (AddPart(buffer.data(), file.c_str(), room + 1)) {
        if (std::strlen(buffer.data()) > room) std::abort();
    } else if (before != buffer.data()) {
        std::abort(); // a refusal leaves the drawer as it was
    }
    return 0;
}
