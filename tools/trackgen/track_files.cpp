// Track container and file set writing.
#include "track_files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace trackgen {

void PutBE32(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

std::uint32_t GetBE32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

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

} // namespace

Bytes MakeContainer(const std::string& skyName, const StartPoint& start) {
    Bytes lumps;
    Bytes name(skyName.begin(), skyName.end());
    name.push_back(0);
    while (name.size() % 4)
        name.push_back(0);
    PutId(lumps, "SkyM");
    PutBE32(lumps, static_cast<std::uint32_t>(name.size()));
    lumps.insert(lumps.end(), name.begin(), name.end());
    PutId(lumps, "SpPt");
    PutBE32(lumps, 32);
    // Words 2 and 6 are not read by the engine; we leave them 0.
    for (std::int32_t word :
         {start.viewX, start.viewY, 0, start.viewAngle, start.carX, start.carY, 0, start.carAngle})
        PutBE32(lumps, static_cast<std::uint32_t>(word));
    PutId(lumps, "FEnd");
    PutBE32(lumps, 0);
    Bytes out;
    PutId(out, "VTrk");
    PutBE32(out, static_cast<std::uint32_t>(lumps.size()));
    out.insert(out.end(), lumps.begin(), lumps.end());
    return out;
}

bool WriteFileSet(const std::filesystem::path& folder, const std::vector<OutputFile>& files,
                  std::string& message) {
    namespace fs = std::filesystem;
    std::vector<fs::path> temporaries;
    auto fail = [&](const std::string& text) {
        std::error_code ignored;
        for (const fs::path& t : temporaries)
            fs::remove(t, ignored);
        message = text;
        return false;
    };
    // The same file may come from several tracks (shared sprites): write it
    // once.
    std::vector<const OutputFile*> unique;
    for (const OutputFile& file : files) {
        auto same = std::find_if(unique.begin(), unique.end(),
                                 [&](const OutputFile* u) { return u->name == file.name; });
        if (same == unique.end()) {
            unique.push_back(&file);
        } else if ((*same)->bytes != file.bytes) {
            message = "two different files would be written as " + file.name;
            return false;
        }
    }
    for (const OutputFile* entry : unique) {
        const OutputFile& file = *entry;
        fs::path target = folder / file.name;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (error)
            return fail("cannot create folder " + target.parent_path().string() + ": " +
                        error.message());
        fs::path temporary = target;
        temporary += ".part";
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream) return fail("cannot write " + temporary.string());
        temporaries.push_back(temporary);
        stream.write(reinterpret_cast<const char*>(file.bytes.data()),
                     static_cast<std::streamsize>(file.bytes.size()));
        stream.close();
        if (!stream) return fail("cannot write " + temporary.string() + " (disk full?)");
    }
    for (std::size_t i = 0; i < unique.size(); i++) {
        std::error_code error;
        fs::rename(temporaries[i], folder / unique[i]->name, error);
        if (error) {
            temporaries.erase(temporaries.begin(), temporaries.begin() + i);
            return fail("cannot rename " + temporaries.front().string() + ": " + error.message());
        }
    }
    return true;
}

} // namespace trackgen
