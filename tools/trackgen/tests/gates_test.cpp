// The road's gates: the builder writes them where the car drives, into a
// file beside the container (which stays as the designed engine knows it),
// the engine reads them back, and the checker faults gates that are
// malformed, off the road or out of order.
#include "builder.h"
#include "check.h"
#include "gates_lump.h"
#include "shared_files.h"
#include "test_support.h"

#include "game/gates.h"
#include "system/system.h"
#include "track/track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace trackgen {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

const TrackBuild& Valley() {
    static const TrackBuild track = BuildProceduralTrack(0, 7, "Valley");
    return track;
}

// The built set with its gates file rewritten from gates; patch, when given,
// edits the file's bytes after that.
void WriteSet(const fs::path& folder, const std::vector<GateDef>& gates,
              void (*patch)(Bytes&) = nullptr) {
    std::vector<OutputFile> files = SharedFiles();
    for (OutputFile& f : Valley().Files())
        if (!f.name.ends_with(GatesExtension)) files.push_back(std::move(f));
    Bytes file = GatesFile(gates);
    if (patch) patch(file);
    files.push_back({"Valley.gates", file});
    std::string message;
    ASSERT_TRUE(WriteFileSet(folder, files, message)) << message;
}

// The built file of a name ending so.
Bytes BuiltFile(const std::string& ending) {
    for (const OutputFile& f : Valley().Files())
        if (f.name.ends_with(ending)) return f.bytes;
    return {};
}

TEST(Gates, TheBuilderPutsThemOnTheRoadFromTheStartInDrivingOrder) {
    const std::vector<GateDef>& gates = Valley().gates;
    ASSERT_GE(gates.size(), 12u);
    // Gate 0 is where the car starts (start point words count two cells).
    const double startX = Valley().start.carX * 32768.0, startY = Valley().start.carY * 32768.0;
    EXPECT_LT(std::hypot(gates[0].x - startX, gates[0].y - startY), 32768.0)
        << "gate 0 at " << gates[0].x << "," << gates[0].y;
    // The engine reads back what was written.
    const Bytes file = BuiltFile(GatesExtension);
    static GateLoop loop;
    ASSERT_EQ(Gates_ParseFile(file.data(), static_cast<ULONG>(file.size()), &loop), 1);
    ASSERT_EQ(loop.Count, LONG(gates.size()));
    for (LONG i = 0; i < loop.Count; i++) {
        EXPECT_EQ(loop.Gates[i].X, gates[i].x) << "gate " << i;
        EXPECT_EQ(loop.Gates[i].Heading, gates[i].heading) << "gate " << i;
    }
    // The container holds no gates: its bytes, and every replay's hash of
    // them, stay as the designed engine knows them.
    const Bytes trk = BuiltFile(".trk");
    auto* block = static_cast<UBYTE*>(Alloc(static_cast<ULONG>(trk.size()), 0));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, trk.data(), trk.size());
    EXPECT_EQ(FindLump(block, ID_GATE), nullptr);
    EXPECT_NE(FindLump(block, ID_SPPT), nullptr);
    Free(block);
}

TEST(Gates, TheCheckerFaultsBadGates) {
    struct Case {
        const char* what;
        void (*change)(std::vector<GateDef>& gates);
        void (*patch)(Bytes& file);
        const char* fault; // null: no fault
    } cases[] = {
        {"as built", [](std::vector<GateDef>&) {}, nullptr, nullptr},
        {"a gate moved off the road",
         [](std::vector<GateDef>& g) {
             // 60 samples to the side of its heading.
             const double a = g[3].heading * 2 * 3.14159265358979 / 2880;
             g[3].x += static_cast<std::int32_t>(-std::sin(a) * 60 * 32768);
             g[3].y += static_cast<std::int32_t>(std::cos(a) * 60 * 32768);
         },
         nullptr, "gate 3 at cell"},
        {"two gates swapped", [](std::vector<GateDef>& g) { std::swap(g[4], g[5]); }, nullptr,
         "gate 4: the next gate is not ahead of it (gates out of order)"},
        {"a gate outside the map", [](std::vector<GateDef>& g) { g[2].x = 0x1000000; }, nullptr,
         "a gate lies outside the map"},
        {"a heading of a whole turn", [](std::vector<GateDef>& g) { g[1].heading = 2880; }, nullptr,
         "a gate's heading is not 0..2879"},
        {"a gate of no width", [](std::vector<GateDef>& g) { g[1].width = 0; }, nullptr,
         "a gate's width is 0 or too wide"},
        {"a count past the lump's end", [](std::vector<GateDef>&) {},
         [](Bytes& file) { file[8 + 3] += 1; }, "the \"Gate\" lump is shorter than its gate count"},
        {"two gates", [](std::vector<GateDef>&) {},
         [](Bytes& file) {
             std::memset(&file[8], 0, 3);
             file[8 + 3] = 2;
         },
         "the \"Gate\" lump has fewer than 3 gates"},
        {"another lump's name", [](std::vector<GateDef>&) {}, [](Bytes& file) { file[0] = 'X'; },
         "the gates file is not a \"Gate\" lump"},
        {"a lump longer than its file", [](std::vector<GateDef>&) {},
         [](Bytes& file) { file.resize(file.size() - 16); },
         "the \"Gate\" lump is longer than its file"},
    };
    for (const Case& c : cases) {
        ScratchFolder start("check-gates");
        const fs::path rdata = start.Path() / "RData";
        std::vector<GateDef> gates = Valley().gates;
        c.change(gates);
        WriteSet(rdata, gates, c.patch);
        const CheckReport report = CheckTrackSet(rdata / "Valley.trk");
        std::string faults;
        bool said = false;
        for (const std::string& f : report.faults) {
            faults += "\n  " + f;
            said = said || (c.fault && f.find(c.fault) != std::string::npos);
        }
        if (!c.fault)
            EXPECT_TRUE(report.faults.empty()) << c.what << ":" << faults;
        else
            EXPECT_TRUE(said) << c.what << ": expected \"" << c.fault << "\", got:" << faults;
    }
}

} // namespace
} // namespace trackgen
