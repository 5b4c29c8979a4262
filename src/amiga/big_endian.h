// Big-endian words, the 680x0's byte order (most significant byte first): the
// order of every word in a track file and a picture lump, and of a PNG's
// chunk lengths. Callers bound p by the length of what they loaded.
#pragma once

#include <vector>

#include "amiga/exec.h"

inline ULONG ReadBE16(const UBYTE* p) {
    return (ULONG(p[0]) << 8) | ULONG(p[1]);
}
inline ULONG ReadBE32(const UBYTE* p) {
    return (ULONG(p[0]) << 24) | (ULONG(p[1]) << 16) | (ULONG(p[2]) << 8) | ULONG(p[3]);
}
inline LONG ReadBE32Signed(const UBYTE* p) {
    return static_cast<LONG>(ReadBE32(p));
}
inline void StoreBE32(UBYTE* p, ULONG v) {
    p[0] = static_cast<UBYTE>(v >> 24);
    p[1] = static_cast<UBYTE>(v >> 16);
    p[2] = static_cast<UBYTE>(v >> 8);
    p[3] = static_cast<UBYTE>(v);
}
// Appends the word to out.
inline void PutBE16(std::vector<UBYTE>& out, ULONG v) {
    out.push_back(static_cast<UBYTE>(v >> 8));
    out.push_back(static_cast<UBYTE>(v));
}
inline void PutBE32(std::vector<UBYTE>& out, ULONG v) {
    PutBE16(out, v >> 16);
    PutBE16(out, v & 0xFFFF);
}
