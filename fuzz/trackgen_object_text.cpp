// The track builder's object text reader (used by --check) on arbitrary
// bytes: it must never read past the text nor hang, whatever the words.
#include "objects_text.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {
bool Loads(const std::string& name, void*) {
    return !name.empty() && name[0] != 'x';
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    trackgen::ParsedText parsed = trackgen::ParseObjectText(std::span(data, size), Loads, nullptr);
    (void)parsed;
    return 0;
}
