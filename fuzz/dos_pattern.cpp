// AmigaDOS wildcard patterns over any texts: ParsePatternNoCase into a buffer
// of exactly 2 × length + 2 bytes (the size every caller uses), then
// MatchPatternNoCase against a name. Nothing may be read or written past the
// buffers; a pattern without wildcards matches exactly the names that equal
// it ignoring letter case.
// Input: pattern and name, split at the first zero byte; each at most 64
// bytes, as file names are (matching backtracks).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "amiga/dos.h"
#include "driver/fields.h"

namespace {

constexpr std::size_t MaxText = 64;

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); i++) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Characters that carry meaning in a pattern.
bool Plain(const std::string& text) {
    return text.find_first_of("?#()|[]~%'") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> fields = fuzz::SplitFields(data, size, 2);
    fields.resize(2);
    std::string pattern = fields[0].substr(0, MaxText), name = fields[1].substr(0, MaxText);

    const LONG length = static_cast<LONG>(2 * pattern.size() + 2);
    std::vector<char> tokens(static_cast<std::size_t>(length));
    const LONG kind = ParsePatternNoCase(pattern.c_str(), tokens.data(), length);
    if (kind < -1 || kind > 1) std::abort();
    if (kind < 0) return 0;
    // The name in a block of its exact length, so a read past it is caught.
    std::vector<char> text(name.begin(), name.end());
    text.push_back(0);
    const bool matched = MatchPatternNoCase(tokens.data(), text.data());
    if (Plain(pattern) && matched != SameIgnoringCase(pattern, name)) std::abort();
    if (Plain(pattern) && kind != 0) std::abort();
    return 0;
}
