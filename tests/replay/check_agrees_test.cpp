// The track checker and the engine agree on damaged track sets: the real
// programs, hamscape-trackgen --check and a headless hamscape run, on one
// built track with one damage each. A set the checker passes loads; a set
// it faults is refused with one line saying why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "unit/track_fixture.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as no bytes at all, the same as an empty one.
Bytes Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
// The stream is a temporary, so it is flushed and closed when the statement ends, and a program
// started next sees the whole file.
void Write(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
// Keeps the first size bytes; 0 leaves the file in place but empty. A size beyond the file's end
// would pad it with zero bytes.
void Cut(const fs::path& path, std::size_t size) {
    Bytes bytes = Read(path);
    bytes.resize(size);
    Write(path, bytes);
}
// Overwrites four bytes at offset at, most significant first: 65535 is stored as 00 00 FF FF. The
// file keeps its length, and an offset past its end makes at() throw instead of growing it.
void PutWord(const fs::path& path, std::size_t at, unsigned long value) {
    Bytes bytes = Read(path);
    for (int i = 0; i < 4; i++)
        bytes.at(at + i) = static_cast<unsigned char>(value >> (24 - 8 * i));
    Write(path, bytes);
}

// The result of one program run: its exit status, or -1 when no shell could be started, and the
// text it printed.
struct Ran {
    int status;
    std::string output;
};
// Runs command in folder; output is what it printed on standard error, and
// on standard output too when asked.
Ran Shell(const fs::path& folder, const std::string& command, bool standardOutput = true) {
    // Each run in the same folder overwrites this file, so its text is read back before Shell
    // returns.
    const fs::path out = folder / "output.txt";
    // Standard output is redirected first and standard error then joined to it; in the other order
    // standard error would miss the file.
    const std::string streams = standardOutput ? " > '" + out.string() + "' 2>&1"
                                               : " 2> '" + out.string() + "' > /dev/null";
    const int status =
        std::system(("cd '" + folder.string() + "' && " + command + streams).c_str());
    const Bytes text = Read(out);
    // The exit status sits in bits 8 to 15 of what std::system returns: a program that exits with
    // 1 gives 256, and 256 >> 8 is 1.
    return {status == -1 ? -1 : (status >> 8) & 0xFF, std::string(text.begin(), text.end())};
}

// The built Valley.trk: "VTrk", "SkyM" with "Skies/Valley.lcc" (28 bytes),
// "SpPt" (40: its words from byte 44), then the manifest from byte 76,
// "FEnd" in its last 8 bytes.
constexpr std::size_t kManifestAt = 76, kStartAt = 44;

TEST(CheckAgreesWithEngine, DamagedSetsAreRefusedByBothOrLoadedByBoth) {
    // One damage and its expected outcome. The damage is a plain function pointer, so the lambdas
    // below can capture nothing and get the RData folder as their argument.
    struct Case {
        const char* what;
        void (*damage)(const fs::path& rdata);
        bool loads;
        std::string engineLine; // part of the engine's one line when it refuses
    };
    // The offsets and lengths hold for the one track built below, where a cut at 300 removes
    // exactly the last 8 bytes. The first case is the control: with no damage, both programs must
    // accept the set.
    const Case cases[] = {
        {"as built", [](const fs::path&) {}, true, ""},
        {"cut at the manifest (76)", [](const fs::path& r) { Cut(r / "Valley.trk", 76); }, false,
         "Valley.trk is cut short: no \"FEnd\" lump ends it (76 bytes)"},
        {"cut inside the manifest (200)", [](const fs::path& r) { Cut(r / "Valley.trk", 200); },
         false, "Valley.trk is cut short: its lump at byte 76 runs past the end (200 bytes)"},
        {"cut before \"FEnd\" (300)", [](const fs::path& r) { Cut(r / "Valley.trk", 300); }, false,
         "Valley.trk is cut short: no \"FEnd\" lump ends it (300 bytes)"},
        {"cut inside \"FEnd\" (304)", [](const fs::path& r) { Cut(r / "Valley.trk", 304); }, false,
         "Valley.trk is cut short: no \"FEnd\" lump ends it (304 bytes)"},
        {"cut inside the start point (60)", [](const fs::path& r) { Cut(r / "Valley.trk", 60); },
         false, "Valley.trk is cut short: its lump at byte 36 runs past the end (60 bytes)"},
        {"a manifest of no files",
         [](const fs::path& r) {
             // Everything from byte 76 on is replaced by an "Mnfs" lump, whose length of 4 covers
             // a single zero word, and an "FEnd" lump of length 0. The file stays well formed at
             // 76 + 20 = 96 bytes.
             Bytes trk = Read(r / "Valley.trk");
             trk.resize(kManifestAt);
             const Bytes tail = {'M', 'n', 'f', 's', 0,   0,   0, 4, 0, 0,
                                 0,   0,   'F', 'E', 'n', 'd', 0, 0, 0, 0};
             trk.insert(trk.end(), tail.begin(), tail.end());
             Write(r / "Valley.trk", trk);
         },
         true, ""},
        {"no background", [](const fs::path& r) { fs::remove(r / "Background.lcc"); }, false,
         "Background.lcc not found"},
        {"an empty background", [](const fs::path& r) { Cut(r / "Background.lcc", 0); }, false,
         "Background.lcc is empty"},
        {"a short background", [](const fs::path& r) { Cut(r / "Background.lcc", 82943); }, false,
         "Background.lcc is 82943 bytes, at least 82944 needed"},
        {"ViewX at the smallest integer",
         [](const fs::path& r) { PutWord(r / "Valley.trk", kStartAt, 0x80000000ul); }, false,
         "the start point of Valley.trk has ViewX = -2147483648, outside -65535..65535"},
        {"CarY at the largest integer",
         [](const fs::path& r) { PutWord(r / "Valley.trk", kStartAt + 20, 0x7FFFFFFFul); }, false,
         "the start point of Valley.trk has CarY = 2147483647, outside -65535..65535"},
        {"ViewY just inside",
         [](const fs::path& r) { PutWord(r / "Valley.trk", kStartAt + 4, 65535); }, true, ""},
    };
    // The track is built once and copied for each case. A folder left by a run that stopped early
    // is removed first, so no old files mix with the new ones.
    const fs::path built = fs::path(HAMSCAPE_BINARY_DIR) / "check-agrees-built";
    fs::remove_all(built);
    // Runs in the binary folder because the output folder does not exist yet. Without a built
    // track no case means anything, so a failure ends the test here.
    ASSERT_EQ(Shell(fs::path(HAMSCAPE_BINARY_DIR),
                    std::string(TRACKGEN_EXE) + " --style valley --seed 7 --name Valley --out '" +
                        (built / "RData").string() + "'")
                  .status,
              0);
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one damage from carrying over into the next.
        TempFolder folder;
        fs::copy(built, folder.Path(), fs::copy_options::recursive);
        c.damage(folder.Path() / "RData");
        const Ran check =
            Shell(folder.Path(), std::string(TRACKGEN_EXE) + " --check RData/Valley.trk");
        // Both programs start in the same folder, but the checker takes a path with RData/ and the
        // engine the bare track name. Standard output is dropped here, so the line count below
        // covers standard error alone.
        const Ran engine =
            Shell(folder.Path(),
                  std::string(HAMSCAPE_EXE) + " --headless --track Valley.trk --frames 1", false);
        // The checker's text is shown only on failure; its wording is not compared, just whether
        // it exits with 0.
        EXPECT_EQ(check.status == 0, c.loads) << c.what << ": the checker said\n" << check.output;
        if (c.loads) {
            EXPECT_EQ(engine.status, 0) << c.what << ": the engine said\n" << engine.output;
            continue;
        }
        // A refusal must exit with exactly 1, so a crash with another status does not pass as one.
        EXPECT_EQ(engine.status, 1) << c.what;
        // One line, which begins with the reason.
        const std::string line = "hamscape: cannot load Valley.trk: " + c.engineLine;
        // The first newline must also be the last character, which allows one complete line and
        // nothing after it. Empty output fails on the prefix.
        EXPECT_TRUE(engine.output.starts_with(line) &&
                    engine.output.find('\n') == engine.output.size() - 1)
            << c.what << ": expected one line starting\n"
            << line << "\ngot\n"
            << engine.output;
    }
    fs::remove_all(built);
}

} // namespace
