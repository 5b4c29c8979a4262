// Printable — the one escape for every echo of a word taken from a file or a
// command line: the stand-ins' fault notes, the object text's report lines,
// the host's and the tools' messages. Header only, so that every layer may
// use it without reaching another at link time.
//
// DEPENDENCIES: the C++ standard library.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// text with every byte below 0x20, 0x7F and the backslash written as "\xNN"
// or "\\", so that it prints on one readable line.
inline std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, c == '\\' ? "\\\\" : "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}
