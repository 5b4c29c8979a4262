// Writing the enhanced view's files: pictures rendered from the builder's
// own sky, scenery and car models at 4 × the designed resolution, and the
// look file that ties them to the track.
#include "enhanced_files.h"

#include "parallel.h"
#include "sky.h"
#include "sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace trackgen {

// The scale and sky size painted at here must match the constants the pictures are declared with;
// a mismatch stops the build instead of giving pictures of the wrong size.
static_assert(kEnhancedScale == EnhancedPictureScale);
static_assert(kSkyWidth * kEnhancedScale == EnhancedSkyWidth &&
              kSkyRows * kEnhancedScale == EnhancedSkyHeight);

namespace {

// Writes four bytes, a zero before red, green and blue, so what follows stays on a multiple of 4.
void PutColour(Bytes& out, Rgb colour) {
    const Rgb8 c = ToRgb8(colour);
    out.insert(out.end(), {0, c.r, c.g, c.b});
}

// An entry of the look file: length, hash, the name zero-terminated and
// padded to a multiple of 4.
void PutEntry(Bytes& out, const OutputFile& file) {
    // Hashed over the finished bytes, so a picture must be painted before its entry is written.
    const std::uint64_t hash = ContentHash(file.bytes.data(), file.bytes.size());
    PutBE32(out, static_cast<std::uint32_t>(file.bytes.size()));
    PutBE32(out, static_cast<std::uint32_t>(hash >> 32));
    PutBE32(out, static_cast<std::uint32_t>(hash));
    out.insert(out.end(), file.name.begin(), file.name.end());
    // One zero is always written, as it ends the name. The test is on the whole output, so an
    // entry must begin on a multiple of 4: a name of 8 letters gets 4 zeros, one of 10 gets 2.
    do
        out.push_back(0);
    while (out.size() % 4);
}

struct SpritePicture {
    const SpriteInfo* info;
    OutputFile file;
};

// Reads the lengths and hashes of all the pictures, so it must run after the painting and before
// their bytes are moved away.
Bytes LookFile(const TrackBuild& track, const OutputFile& trk, const OutputFile& sky,
               const std::vector<SpritePicture>& sprites) {
    Bytes out;
    PutBE32(out, ID_HLOK);
    PutBE32(out, EnhancedFileVersion);
    // The length and hash of the .trk tie the look file to this one build of the track.
    const std::uint64_t hash = ContentHash(trk.bytes.data(), trk.bytes.size());
    PutBE32(out, static_cast<std::uint32_t>(trk.bytes.size()));
    PutBE32(out, static_cast<std::uint32_t>(hash >> 32));
    PutBE32(out, static_cast<std::uint32_t>(hash));
    const SkyColours colours = SkyColoursOf(track.skyRecipe);
    PutColour(out, colours.haze);
    PutColour(out, colours.horizon);
    PutEntry(out, sky);
    PutBE32(out, static_cast<std::uint32_t>(sprites.size()));
    for (const SpritePicture& sprite : sprites) {
        // Exactly 8 bytes, with no terminator added, which keeps the entry after them aligned.
        out.insert(out.end(), sprite.info->name, sprite.info->name + 8);
        PutEntry(out, sprite.file);
    }
    return out;
}

} // namespace

Bytes PictureFileBytes(const Canvas& canvas, int frames) {
    Bytes out;
    PutBE32(out, ID_HRGB);
    PutBE32(out, EnhancedPictureVersion);
    PutBE32(out, static_cast<std::uint32_t>(canvas.width));
    // Frames lie one below another in the canvas, so frames must not be 0 and must divide the
    // height.
    PutBE32(out, static_cast<std::uint32_t>(canvas.height / frames));
    PutBE32(out, static_cast<std::uint32_t>(frames));
    auto pixel = [&canvas](std::size_t i) {
        const float cover = std::clamp(canvas.cover[i], 0.0f, 1.0f);
        // Pixels without cover all become the same value, whatever colour the canvas holds there,
        // so empty areas fall into long runs.
        const Rgb8 c = cover > 0 ? ToRgb8(canvas.pixels[i]) : Rgb8{};
        return std::array<std::uint8_t, 4>{c.r, c.g, c.b,
                                           static_cast<std::uint8_t>(std::lround(cover * 255))};
    };
    // Runs of equal pixels, at most 256 each, across rows and frames.
    const std::size_t count = canvas.pixels.size();
    for (std::size_t i = 0; i < count;) {
        const std::array<std::uint8_t, 4> p = pixel(i);
        std::size_t run = 1;
        while (run < EnhancedPictureMaxRun && i + run < count && pixel(i + run) == p)
            run++;
        // A run is never empty, so its length less one is stored and 256 fits a byte: three opaque
        // red pixels become 2, 255, 0, 0, 255.
        out.push_back(static_cast<std::uint8_t>(run - 1));
        out.insert(out.end(), p.begin(), p.end());
        i += run;
    }
    return out;
}

std::string EnhancedPictureName(const std::string& designedName) {
    const std::size_t dot = designedName.rfind('.');
    const std::size_t slash = designedName.rfind('/');
    // A dot counts only after the last slash: "a.b/sky" has no extension and becomes
    // "a.b/sky.rgba".
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? designedName.substr(0, dot) : designedName) + ".rgba";
}

void AddEnhancedFiles(const TrackBuild& track, std::vector<OutputFile>& files) {
    // A reference into files, so files must not be empty, and the look file must be made before
    // the insert below can move its elements.
    const OutputFile& trk = files.back();
    // The set keeps each kind once and in order, so the look file does not depend on the order of
    // the scenery.
    std::set<int> kinds;
    for (const SceneryObject& o : track.scenery)
        kinds.insert(static_cast<int>(o.kind));
    std::vector<SpritePicture> sprites;
    for (int k : kinds) {
        const SpriteInfo& info = InfoOf(static_cast<SpriteKind>(k));
        sprites.push_back(
            {&info, {EnhancedPictureName(track.drawer + "Sprites/" + info.name + ".lcc"), {}}});
    }
    OutputFile sky{EnhancedPictureName(track.skyName), {}};
    // The sky and each sprite on a thread of its own; each painting is
    // independent and deterministic.
    const int paintings = static_cast<int>(sprites.size()) + 1;
    // Job 0 is the sky and job i is sprite i - 1. Each job writes only its own bytes, and the
    // vector does not grow meanwhile, so no lock is needed.
    ShareOut(paintings, paintings, [&](int i) {
        if (i == 0) {
            sky.bytes = PictureFileBytes(PaintSky(track.skyRecipe, kEnhancedScale), 1);
            return;
        }
        SpritePicture& sprite = sprites[i - 1];
        sprite.file.bytes = PictureFileBytes(PaintEnhancedScenery(sprite.info->kind), 1);
    });
    std::vector<OutputFile> added;
    added.push_back(
        {track.drawer + track.name + EnhancedLookExtension, LookFile(track, trk, sky, sprites)});
    added.push_back(std::move(sky));
    for (SpritePicture& sprite : sprites)
        added.push_back(std::move(sprite.file));
    // Inserting before the last element keeps the .trk at the end.
    files.insert(files.end() - 1, std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
}

std::vector<OutputFile> EnhancedSharedFiles() {
    return {{EnhancedCarName, PictureFileBytes(PaintEnhancedCar(), kCarFrames)}};
}

} // namespace trackgen
