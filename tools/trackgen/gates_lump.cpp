// The road's centre line as a loop of gates, written as the gates file beside
// the container and checked there.
#include "gates_lump.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/gates.h"
#include "grid.h"
#include "render/maths.h"
#include "styles.h"
#include "track/track.h"

namespace trackgen {

namespace {

constexpr double kWorldPerSample = 32768; // two map cells
// The map repeats after 512 samples of 32768 units, which is 0x1000000, so the mask wraps a
// coordinate.
constexpr std::int32_t kWorldMask = 0xFFFFFF;

// Sample 512 becomes 0, and sample -1 becomes 16744448, just short of the far edge.
std::int32_t WorldOf(double samples) {
    return static_cast<std::int32_t>(std::lround(samples * kWorldPerSample)) & kWorldMask;
}

// Where a gate's middle falls in the 512 × 512 colour grid.
int SampleOf(std::int32_t world) {
    // Rounds down to the sample: 3.5 samples are 114688 units and give 3.
    return (world >> 15) & (kGridSize - 1);
}

} // namespace

std::vector<GateDef> GatesOfCourse(const Course& course, int start) {
    std::vector<GateDef> gates;
    const int count = static_cast<int>(course.x.size());
    if (count < 8) return gates;
    // The centre line has a point every half sample.
    const int step = static_cast<int>(kGateSpacing * 2);
    // Leaves out a last gate that would lie less than half a spacing from gate 0. With steps of 96
    // points, a course of 1000 points ends at gate 864, and one of 1010 still gets a gate at 960.
    for (int k = 0; k + step / 2 < count; k += step) {
        const int i = (start + k) % count;
        // The direction is taken over four points either side, wrapping at the ends; count is
        // added so the remainder is not negative.
        const int a = (i + count - 4) % count, b = (i + 4) % count;
        const double direction = std::atan2(course.y[b] - course.y[a], course.x[b] - course.x[a]);
        long heading =
            std::lround(direction * UnitsPerTurn / (2 * std::numbers::pi)) % UnitsPerTurn;
        // atan2 gives negative angles for half the directions: minus a quarter turn is stored as
        // three quarters.
        if (heading < 0) heading += UnitsPerTurn;
        gates.push_back(
            {WorldOf(course.x[i]), WorldOf(course.y[i]), static_cast<std::int32_t>(heading),
             static_cast<std::int32_t>(std::lround(2 * course.halfWidth * kWorldPerSample))});
    }
    // Too few gates count as none, and GatesFile then returns an empty file.
    if (gates.size() < std::size_t(MinimumGates)) gates.clear();
    return gates;
}

Bytes GatesFile(const std::vector<GateDef>& gates) {
    Bytes file;
    if (gates.empty()) return file;
    PutBE32(file, ID_GATE);
    // Counts what follows this word: the gate count and the gates, four words each, so GateSize
    // must match the loop below.
    PutBE32(file, static_cast<std::uint32_t>(4 + gates.size() * GateSize));
    PutBE32(file, static_cast<std::uint32_t>(gates.size()));
    for (const GateDef& g : gates)
        for (std::int32_t word : {g.x, g.y, g.heading, g.width})
            PutBE32(file, static_cast<std::uint32_t>(word));
    return file;
}

std::vector<std::string> GateFaults(const std::uint8_t* file, std::size_t size,
                                    const std::uint8_t* tex, std::size_t texSize) {
    std::vector<std::string> faults;
    if (!file) return faults;
    const ULONG length = static_cast<ULONG>(std::min<std::size_t>(size, 0xFFFFFFFF));
    // Parsing comes only after this check; a malformed file gives this single fault.
    if (const char* fault = Gates_FileFault(file, length)) {
        faults.emplace_back(fault);
        return faults;
    }
    static GateLoop loop; // large; the checker runs on one thread
    Gates_ParseFile(file, length, &loop);
    const bool colours = tex && texSize >= TextureFileSize;
    for (LONG i = 0; i < loop.Count; i++) {
        const Gate& g = loop.Gates[i];
        const std::string which = "gate " + std::to_string(i);
        if (colours) {
            const std::uint8_t c =
                tex[PaletteSize + std::size_t(SampleOf(g.Y)) * kGridSize + SampleOf(g.X)];
            // The upper three bits of a colour index are its group and the lower five its shade:
            // index 69 is group 2, shade 5.
            if (c >> 5 != kRoadMaterial)
                faults.push_back(which + " at cell " + std::to_string(g.X >> 14) + "," +
                                 std::to_string(g.Y >> 14) + " is not on the road");
        }
        // Wraps, so the last gate is checked against gate 0 too.
        const Gate& next = loop.Gates[(i + 1) % loop.Count];
        const GateOffset to = Gates_Offset(g, next.X, next.Y);
        // The next gate must lie within 45 degrees of the heading: 100 along and 60 across passes,
        // 100 along and 120 across does not.
        if (to.Along <= 0 || std::fabs(to.Across) > to.Along)
            faults.push_back(which + ": the next gate is not ahead of it (gates out of order)");
    }
    return faults;
}

} // namespace trackgen
