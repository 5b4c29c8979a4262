// The road's centre line as a loop of gates, written into the container and
// checked there.
#include "gates_lump.h"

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
constexpr std::int32_t kWorldMask = 0xFFFFFF;

std::int32_t WorldOf(double samples) {
    return static_cast<std::int32_t>(std::lround(samples * kWorldPerSample)) & kWorldMask;
}

// Where a gate's middle falls in the 512 × 512 colour grid.
int SampleOf(std::int32_t world) {
    return (world >> 15) & (kGridSize - 1);
}

} // namespace

std::vector<GateDef> GatesOfCourse(const Course& course, int start) {
    std::vector<GateDef> gates;
    const int count = static_cast<int>(course.x.size());
    if (count < 8) return gates;
    // The centre line has a point every half sample.
    const int step = static_cast<int>(kGateSpacing * 2);
    for (int k = 0; k + step / 2 < count; k += step) {
        const int i = (start + k) % count;
        const int a = (i + count - 4) % count, b = (i + 4) % count;
        const double direction = std::atan2(course.y[b] - course.y[a], course.x[b] - course.x[a]);
        long heading =
            std::lround(direction * UnitsPerTurn / (2 * std::numbers::pi)) % UnitsPerTurn;
        if (heading < 0) heading += UnitsPerTurn;
        gates.push_back(
            {WorldOf(course.x[i]), WorldOf(course.y[i]), static_cast<std::int32_t>(heading),
             static_cast<std::int32_t>(std::lround(2 * course.halfWidth * kWorldPerSample))});
    }
    if (gates.size() < std::size_t(MinimumGates)) gates.clear();
    return gates;
}

Bytes WithGates(const Bytes& container, const std::vector<GateDef>& gates) {
    if (gates.empty() || container.size() < 16) return container;
    Bytes lump;
    PutBE32(lump, ID_GATE);
    PutBE32(lump, static_cast<std::uint32_t>(4 + gates.size() * GateSize));
    PutBE32(lump, static_cast<std::uint32_t>(gates.size()));
    for (const GateDef& g : gates)
        for (std::int32_t word : {g.x, g.y, g.heading, g.width})
            PutBE32(lump, static_cast<std::uint32_t>(word));
    // "FEnd" and its length word are the last 8 bytes.
    Bytes out(container.begin(), container.end() - 8);
    out.insert(out.end(), lump.begin(), lump.end());
    out.insert(out.end(), container.end() - 8, container.end());
    const std::uint32_t length = ReadBE32(out.data() + 4) + static_cast<std::uint32_t>(lump.size());
    out[4] = static_cast<std::uint8_t>(length >> 24);
    out[5] = static_cast<std::uint8_t>(length >> 16);
    out[6] = static_cast<std::uint8_t>(length >> 8);
    out[7] = static_cast<std::uint8_t>(length);
    return out;
}

std::vector<std::string> GateFaults(const std::uint8_t* trk, const std::uint8_t* tex,
                                    std::size_t texSize) {
    std::vector<std::string> faults;
    const UBYTE* data = FindLump(trk, ID_GATE);
    if (!data) return faults;
    if (const char* fault = Gates_Fault(data, LumpLength(data))) {
        faults.emplace_back(fault);
        return faults;
    }
    static GateLoop loop; // large; the checker runs on one thread
    Gates_Parse(data, LumpLength(data), &loop);
    const bool colours = tex && texSize >= TextureFileSize;
    for (LONG i = 0; i < loop.Count; i++) {
        const Gate& g = loop.Gates[i];
        const std::string which = "gate " + std::to_string(i);
        if (colours) {
            const std::uint8_t c =
                tex[PaletteSize + std::size_t(SampleOf(g.Y)) * kGridSize + SampleOf(g.X)];
            if (c >> 5 != kRoadMaterial)
                faults.push_back(which + " at cell " + std::to_string(g.X >> 14) + "," +
                                 std::to_string(g.Y >> 14) + " is not on the road");
        }
        const Gate& next = loop.Gates[(i + 1) % loop.Count];
        const GateOffset to = Gates_Offset(g, next.X, next.Y);
        if (to.Along <= 0 || std::fabs(to.Across) > to.Along)
            faults.push_back(which + ": the next gate is not ahead of it (gates out of order)");
    }
    return faults;
}

} // namespace trackgen
