// Track container and file set writing.
#include "track_files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace trackgen {

// Shifting makes the order independent of the host: 0x01020304 is appended as 01 02 03 04.
void PutBE32(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// The caller guarantees four readable bytes; p needs no alignment. Each byte is widened before its
// shift, since a top byte of 0x80 or more would overflow a signed int.
std::uint32_t GetBE32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// Rounding comes before wrapping, so 2880 itself can't come out. The remainder keeps the sign of
// the dividend: heading 1000 gives -280, then 2600.
std::int32_t BearingFromHeading(double headingUnits) {
    long bearing = 720 - std::lround(headingUnits);
    bearing %= 2880;
    if (bearing < 0) bearing += 2880;
    return static_cast<std::int32_t>(bearing);
}

namespace {

void PutId(Bytes& out, const char* id) {
    for (int i = 0; i < 4; i++)
        out.push_back(static_cast<std::uint8_t>(id[i]));
}

// Text, zero-terminated and padded to a multiple of 4.
void PutText(Bytes& out, const std::string& text) {
    // Padding is counted from the start of out, not of the text, so out must already be a multiple
    // of 4 long for the field to be one too. An 8-letter text takes 8 + 1 + 3 = 12 bytes.
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    while (out.size() % 4)
        out.push_back(0);
}

} // namespace

// Empty data hashes to the starting constant; the product wraps modulo 2^64 by design of FNV-1a.
std::uint64_t ContentHash(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < size; i++)
        hash = (hash ^ data[i]) * 0x100000001B3ull;
    return hash;
}

// On failure entries keeps those read before the bad one. Bytes after the last entry are ignored.
bool ParseManifest(const std::uint8_t* data, std::size_t length,
                   std::vector<ManifestEntry>& entries) {
    entries.clear();
    if (length < 4) return false;
    std::uint32_t count = GetBE32(data);
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; i++) {
        // at never exceeds length here, so the subtraction can't wrap. 16 is the 12 fixed bytes
        // plus the shortest name field, 4.
        if (length - at < 16) return false;
        ManifestEntry entry;
        entry.size = GetBE32(data + at);
        entry.hash = (std::uint64_t(GetBE32(data + at + 4)) << 32) | GetBE32(data + at + 8);
        at += 12;
        const std::uint8_t* end = std::find(data + at, data + length, 0);
        if (end == data + length) return false;
        entry.name.assign(data + at, end);
        // Steps past the zero and rounds up to a multiple of 4: a zero at 19 leads to 20, one at
        // 20 leads to 24.
        at = (static_cast<std::size_t>(end - data) + 4) & ~std::size_t(3);
        entries.push_back(std::move(entry));
        // Catches a last name whose padding is cut off.
        if (at > length) return false;
    }
    return true;
}

Bytes MakeContainer(const std::string& skyName, const StartPoint& start,
                    const std::vector<OutputFile>& members) {
    // The lumps are collected apart because the container's header needs their total length first.
    Bytes lumps;
    // A buffer of its own makes the padding count from 0 and gives the padded size before the data
    // is written.
    Bytes name;
    PutText(name, skyName);
    PutId(lumps, "SkyM");
    PutBE32(lumps, static_cast<std::uint32_t>(name.size()));
    lumps.insert(lumps.end(), name.begin(), name.end());
    PutId(lumps, "SpPt");
    PutBE32(lumps, 32);
    // Words 2 and 6 are not read by the engine; we leave them 0.
    for (std::int32_t word :
         {start.viewX, start.viewY, 0, start.viewAngle, start.carX, start.carY, 0, start.carAngle})
        PutBE32(lumps, static_cast<std::uint32_t>(word));
    if (!members.empty()) {
        Bytes manifest;
        PutBE32(manifest, static_cast<std::uint32_t>(members.size()));
        for (const OutputFile& file : members) {
            std::uint64_t hash = ContentHash(file.bytes.data(), file.bytes.size());
            PutBE32(manifest, static_cast<std::uint32_t>(file.bytes.size()));
            PutBE32(manifest, static_cast<std::uint32_t>(hash >> 32));
            PutBE32(manifest, static_cast<std::uint32_t>(hash));
            PutText(manifest, file.name);
        }
        PutId(lumps, "Mnfs");
        PutBE32(lumps, static_cast<std::uint32_t>(manifest.size()));
        lumps.insert(lumps.end(), manifest.begin(), manifest.end());
    }
    PutId(lumps, "FEnd");
    PutBE32(lumps, 0);
    Bytes out;
    PutId(out, "VTrk");
    PutBE32(out, static_cast<std::uint32_t>(lumps.size()));
    out.insert(out.end(), lumps.begin(), lumps.end());
    return out;
}

} // namespace trackgen
