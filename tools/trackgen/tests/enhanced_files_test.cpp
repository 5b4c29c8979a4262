// The enhanced view's files: the 4 × pictures keep the designed shapes with
// soft edges, the haze is the colour the sky shows below its horizon, the
// designed files stay as they were, and the engine's loader reads what the
// builder wrote.
#include "builder.h"
#include "check.h"
#include "enhanced_files.h"
#include "import.h"
#include "shared_files.h"
#include "sprites.h"
#include "test_support.h"

#include "engine/load_steps.h"
#include "enhanced/assets.h"
#include "objects/objects.h"
#include "track/track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace trackgen {
namespace {

constexpr double kLand[3] = {180, 70, 40}; // an imported colour map's land

const TrackBuild& Built(int style) {
    static std::map<int, TrackBuild> builds;
    auto found = builds.find(style);
    if (found == builds.end())
        found =
            builds.emplace(style, BuildProceduralTrack(style, 7, Styles()[style].trackName)).first;
    return found->second;
}

struct ShapeAgreement {
    double agreeing = 0; // share of designed texels whose 4 × 4 block agrees on opaque or not
    double colour = 0;   // mean distance of the block's colour on texels opaque in both (0..441)
    double soft = 0;     // share of the 4 × picture's visible pixels with partial alpha
};

// The 4 × picture reduced 4 × 4 against the designed one: a block is opaque
// when its mean cover is at least one half, its colour the cover-weighted
// mean.
ShapeAgreement Compare(const IndexedPicture& designed, const Canvas& enhanced) {
    ShapeAgreement result;
    int agree = 0, both = 0, visible = 0, partial = 0;
    for (int y = 0; y < designed.height; y++)
        for (int x = 0; x < designed.width; x++) {
            double cover = 0;
            Rgb sum;
            for (int j = 0; j < 4; j++)
                for (int i = 0; i < 4; i++) {
                    const std::size_t k =
                        std::size_t(y * 4 + j) * enhanced.width + std::size_t(x * 4 + i);
                    cover += enhanced.cover[k];
                    sum = sum + enhanced.pixels[k] * enhanced.cover[k];
                }
            const bool opaque = cover / 16 >= 0.5;
            const std::uint8_t index = designed.pixels[std::size_t(y) * designed.width + x];
            agree += opaque == (index != 0);
            if (opaque && index != 0) {
                both++;
                result.colour += Distance(sum * (1 / cover), FromRgb8(designed.palette[index]));
            }
        }
    for (float c : enhanced.cover) {
        visible += c > 0;
        partial += c > 0 && c < 1;
    }
    result.agreeing = agree / double(designed.width * designed.height);
    result.colour /= std::max(both, 1);
    result.soft = partial / double(std::max(visible, 1));
    return result;
}

// Thresholds from measurement: every sprite and the car agree on at least
// 98 % of texels (measured 98.6 to 99.8 %; the rest lie on the outline, where
// a half-covered texel falls either way), their colours within 12 of 441
// (measured at most 7), and 0.5 to 40 % of the visible pixels are edge pixels
// of partial alpha (measured 0.8 to 6.7 %).
void ExpectSameShape(const std::string& what, const IndexedPicture& designed,
                     const Canvas& enhanced) {
    ASSERT_EQ(enhanced.width, designed.width * 4) << what;
    ASSERT_EQ(enhanced.height, designed.height * 4) << what;
    const ShapeAgreement a = Compare(designed, enhanced);
    EXPECT_GE(a.agreeing, 0.98) << what;
    EXPECT_LE(a.colour, 12) << what;
    EXPECT_GE(a.soft, 0.005) << what;
    EXPECT_LE(a.soft, 0.4) << what;
}

TEST(EnhancedPictures, EverySpriteAndCarFrameReducedFourTimesHasTheDesignedShape) {
    for (const SpriteInfo& info : SpriteTable())
        ExpectSameShape(info.name, DrawScenery(info.kind), PaintEnhancedScenery(info.kind));
    ExpectSameShape("the car", DrawCar(), PaintEnhancedCar());
}

// An import of a small hill, with a colour map of dusty red land or without.
std::optional<TrackBuild> Imported(const std::filesystem::path& folder, bool colourMap) {
    testing::TestRaster hill{32, 32, 1, 0, {}, std::nullopt, std::nullopt};
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            hill.samples.push_back(100 + 50 * std::sin(x * 0.2) * std::cos(y * 0.3));
    testing::TestRaster map{32, 32, 3, 1 /* bytes */, {}, std::nullopt, std::nullopt};
    for (int b = 0; b < 3; b++)
        for (int i = 0; i < 32 * 32; i++)
            map.samples.push_back(kLand[b] + (i * 7 + b) % 21 - 10);
    if (!testing::WriteTestRaster(folder / "hill.asc", "AAIGrid", hill) ||
        !testing::WriteTestRaster(folder / "map.png", "PNG", map))
        return std::nullopt;
    ImportOptions o;
    o.heightFile = (folder / "hill.asc").string();
    o.name = "T";
    if (colourMap) o.colourFile = (folder / "map.png").string();
    std::string error;
    return ImportTrack(o, error);
}

TEST(EnhancedPictures, TheHazeIsTheSkyBelowItsHorizonInEveryStyleAndImport) {
    testing::ScratchFolder folder("enhanced-haze");
    std::optional<TrackBuild> withMap = Imported(folder.Path(), true),
                              withoutMap = Imported(folder.Path(), false);
    ASSERT_TRUE(withMap && withoutMap);
    std::vector<std::pair<std::string, const TrackBuild*>> tracks;
    for (int style = 0; style < static_cast<int>(Styles().size()); style++)
        tracks.push_back({Styles()[style].key, &Built(style)});
    tracks.push_back({"import with a colour map", &*withMap});
    for (const auto& [what, track] : tracks) {
        const Bytes sky = track->sky.Bytes();
        UBYTE haze[3], horizon[3];
        EnhancedAssets_SkyFallback(sky.data(), sky.data() + PaletteSize, haze, horizon);
        const SkyColours colours = SkyColoursOf(track->skyRecipe);
        const Rgb8 written = ToRgb8(colours.haze);
        // The rows below the horizon run from the haze to the ground; the
        // two the fallback reads lie within 8 of it in every channel.
        const std::uint8_t got[3] = {written.r, written.g, written.b};
        for (int k = 0; k < 3; k++)
            EXPECT_LE(std::abs(int(got[k]) - int(haze[k])), 8)
                << what << " channel " << k << ": written " << int(got[k]) << ", sky rows "
                << int(haze[k]);
        // The horizon is the bare sky's on the horizon: the look's horizon
        // colour mixed with some of its sun glow.
        const Rgb low = Hex(track->skyRecipe.look.horizon),
                  glow = Hex(track->skyRecipe.look.sunGlow);
        EXPECT_LE(Distance(colours.horizon, low) + Distance(colours.horizon, glow),
                  Distance(low, glow) + 1e-3)
            << what;
        // And the 4 × sky's first row below its horizon shows the haze too.
        const Canvas fine = PaintSky(track->skyRecipe, 4);
        Rgb sum;
        for (int c = 0; c < fine.width; c++)
            sum = sum + fine.pixels[std::size_t(88 * 4 + 2) * fine.width + c];
        EXPECT_LE(Distance(sum * (1.0 / fine.width), colours.haze), 3) << what;
    }
    // An import's haze comes from its colour map: the far ground it hazes
    // is the land's red (within 20 of 441), and the haze nearer the land
    // than that of the same import coloured by the style.
    const Rgb land = {kLand[0], kLand[1], kLand[2]};
    EXPECT_LT(Distance(withMap->skyRecipe.ground, land), 20);
    const double mapped = Distance(SkyColoursOf(withMap->skyRecipe).haze, land),
                 styled = Distance(SkyColoursOf(withoutMap->skyRecipe).haze, land);
    EXPECT_LT(mapped, styled) << mapped << " against " << styled;
}

TEST(EnhancedPictures, TheDesignedFilesStayAndTheLookFileNamesTheAddedOnes) {
    const TrackBuild& track = Built(2);
    const std::vector<OutputFile> designed = track.Files();
    std::vector<OutputFile> files = designed;
    AddEnhancedFiles(track, files);
    // The designed files, in order and byte for byte, the .trk still last.
    std::vector<OutputFile> kept;
    for (const OutputFile& f : files)
        if (std::any_of(designed.begin(), designed.end(),
                        [&](const OutputFile& d) { return d.name == f.name; }))
            kept.push_back(f);
    ASSERT_EQ(kept.size(), designed.size());
    for (std::size_t i = 0; i < kept.size(); i++) {
        EXPECT_EQ(kept[i].name, designed[i].name);
        EXPECT_TRUE(kept[i].bytes == designed[i].bytes) << designed[i].name;
    }
    EXPECT_EQ(files.back().name, track.name + ".trk");
    // The look file: the .trk's length and hash, and every picture it names
    // among the files, as written.
    auto find = [&](const std::string& name) -> const OutputFile* {
        for (const OutputFile& f : files)
            if (f.name == name) return &f;
        return nullptr;
    };
    const OutputFile* lookFile = find(track.name + ".enh");
    ASSERT_NE(lookFile, nullptr);
    EnhancedLookFile look;
    ASSERT_EQ(EnhancedAssets_ParseLook(lookFile->bytes.data(), ULONG(lookFile->bytes.size()), look),
              nullptr);
    EXPECT_EQ(look.TrackSize, files.back().bytes.size());
    EXPECT_EQ(look.TrackHash, ContentHash(files.back().bytes.data(), files.back().bytes.size()));
    EXPECT_TRUE(look.Haze[0] | look.Haze[1] | look.Haze[2]);
    EXPECT_EQ(look.Sky.Name, "Skies/" + track.name + ".rgba");
    auto picture = [&](const EnhancedFileEntry& entry) {
        EnhancedPicture out;
        const OutputFile* file = find(entry.Name);
        EXPECT_NE(file, nullptr) << entry.Name;
        if (!file) return out;
        EXPECT_EQ(entry.Size, file->bytes.size()) << entry.Name;
        EXPECT_EQ(entry.Hash, ContentHash(file->bytes.data(), file->bytes.size())) << entry.Name;
        EXPECT_EQ(EnhancedAssets_ParsePicture(file->bytes.data(), ULONG(file->bytes.size()), out),
                  nullptr)
            << entry.Name;
        return out;
    };
    const EnhancedPicture sky = picture(look.Sky);
    EXPECT_EQ(sky.Width, EnhancedSkyWidth);
    EXPECT_EQ(sky.Height, EnhancedSkyHeight);
    std::set<std::string> expected;
    for (const SceneryObject& o : track.scenery)
        expected.insert(InfoOf(o.kind).name);
    std::set<std::string> named;
    for (const EnhancedFileEntry& entry : look.Sprites) {
        const std::string key(entry.Key, entry.Key + 8);
        named.insert(key);
        const SpriteInfo* info = nullptr;
        for (const SpriteInfo& s : SpriteTable())
            if (key == s.name) info = &s;
        ASSERT_NE(info, nullptr) << key;
        const EnhancedPicture p = picture(entry);
        EXPECT_EQ(p.Width, info->width * 4) << key;
        EXPECT_EQ(p.Height, info->height * 4) << key;
    }
    EXPECT_EQ(named, expected);
    // Everything but the designed files is the look file and its pictures.
    EXPECT_EQ(files.size(), designed.size() + 2 + look.Sprites.size());
}

TEST(EnhancedPictures, TheEngineLoadsEveryDemoTracksEnhancedFiles) {
    testing::ScratchFolder folder("enhanced-load");
    std::string output;
    ASSERT_EQ(testing::RunTrackgen("--demo " + folder.Path().string(), output), 0) << output;
    InFolder here(folder.Path());
    ASSERT_TRUE(here.Ok());
    for (const Style& style : Styles()) {
        std::string file = std::string(style.trackName) + ".trk";
        std::vector<char> name(file.begin(), file.end());
        name.push_back(0);
        ASSERT_EQ(LoadTrack(name.data(), EngineLoadSteps), 1) << file;
        ::testing::internal::CaptureStdout();
        EnhancedAssets_Load(name.data());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << file;
        EXPECT_TRUE(EnhancedTrackLook.FromTrack) << file;
        EXPECT_EQ(EnhancedTrackLook.Sky.Width, EnhancedSkyWidth) << file;
        // Every sprite the engine loaded, the car among them, has its 4 ×
        // picture of four times its size.
        int sprites = 0;
        for (Node* n = SpriteList.lh_Head; n->ln_Succ; n = n->ln_Succ, sprites++) {
            const SpriteSpec* sprite = reinterpret_cast<const SpriteSpec*>(n);
            const std::string key(sprite->Name, sprite->Name + 8);
            const EnhancedPicture* picture = EnhancedAssets_Sprite(sprite->Name);
            ASSERT_NE(picture, nullptr) << file << ": " << key;
            EXPECT_EQ(picture->Width, sprite->Width * 4) << file << ": " << key;
            EXPECT_EQ(picture->Height, sprite->Height * 4) << file << ": " << key;
        }
        EXPECT_GE(sprites, 3) << file;
        EnhancedAssets_Cleanup();
    }
    FreeTrack(EngineLoadSteps);
}

// A faultless set with each of the enhanced view's files damaged in turn:
// the checker names the fault; a missing look file or car only warns.
TEST(EnhancedPictures, TheCheckerNamesEachFaultOfTheEnhancedFiles) {
    testing::ScratchFolder pristine("check-enhanced-whole");
    const TrackBuild& track = Built(0);
    std::vector<OutputFile> files = SharedFiles();
    for (OutputFile& f : EnhancedSharedFiles())
        files.push_back(std::move(f));
    std::vector<OutputFile> trackFiles = track.Files();
    AddEnhancedFiles(track, trackFiles);
    for (OutputFile& f : trackFiles)
        files.push_back(std::move(f));
    std::string message;
    ASSERT_TRUE(WriteFileSet(pristine.Path(), files, message)) << message;
    // Another build's look file, for the case of one that does not belong.
    TrackBuild other = BuildProceduralTrack(0, 8, "Valley");
    std::vector<OutputFile> otherFiles = other.Files();
    AddEnhancedFiles(other, otherFiles);
    Bytes otherLook;
    for (const OutputFile& f : otherFiles)
        if (f.name == "Valley.enh") otherLook = f.bytes;
    ASSERT_FALSE(otherLook.empty());
    using Path = std::filesystem::path;
    auto cut = [](const Path& file, std::size_t bytes) {
        Bytes b = testing::ReadBytes(file);
        b.resize(b.size() - bytes);
        testing::WriteBytes(file, b);
    };
    struct Case {
        const char* what;
        std::function<void(const Path&)> change;
        const char* fault;   // null: no fault
        const char* warning; // null: no warning
        std::size_t faults = fault ? 1 : 0;
        std::size_t warnings = warning ? 1 : 0;
    };
    const Case cases[] = {
        {"whole", [](const Path&) {}, nullptr, nullptr},
        {"no look file", [](const Path& f) { std::filesystem::remove(f / "Valley.enh"); }, nullptr,
         "Valley.enh is missing: the enhanced view draws the designed sky"},
        {"no 4 x car", [](const Path& f) { std::filesystem::remove(f / "Cars" / "Car1.rgba"); },
         nullptr, "Cars/Car1.rgba is missing (the car's 19 frames at 4 x)"},
        {"look file cut", [&](const Path& f) { cut(f / "Valley.enh", 4); },
         "Valley.enh is damaged (a picture name is not zero-terminated)", nullptr},
        {"look file of another build",
         [&](const Path& f) { testing::WriteBytes(f / "Valley.enh", otherLook); }, nullptr,
         "Valley.enh does not belong with Valley.trk", 0,
         2}, // and the sky beside it (other clouds) does not belong with it
        {"sky missing", [](const Path& f) { std::filesystem::remove(f / "Skies" / "Valley.rgba"); },
         "Skies/Valley.rgba is missing (the 4 x sky named by Valley.enh)", nullptr},
        {"sky cut", [&](const Path& f) { cut(f / "Skies" / "Valley.rgba", 1); },
         "Skies/Valley.rgba is damaged (it ends before its last pixel)", nullptr},
        {"sprite of the wrong size",
         [](const Path& f) {
             Canvas small(64, 128, Rgb{}, 1.0f);
             testing::WriteBytes(f / "Sprites" / "OakTree1.rgba", PictureFileBytes(small, 1));
         },
         "Sprites/OakTree1.rgba holds 1 frame(s) of 64 x 128, the 4 x sprite OakTree1 named by "
         "Valley.enh needs 1 of 256 x 512",
         nullptr},
        {"sprite changed",
         [](const Path& f) {
             Bytes b = testing::ReadBytes(f / "Sprites" / "OakTree1.rgba");
             b[EnhancedPictureHeaderSize + 1] ^= 1; // the first run's red
             testing::WriteBytes(f / "Sprites" / "OakTree1.rgba", b);
         },
         nullptr, "Sprites/OakTree1.rgba does not belong with Valley.enh"},
        {"car damaged", [&](const Path& f) { cut(f / "Cars" / "Car1.rgba", 4); },
         "Cars/Car1.rgba is damaged", nullptr},
    };
    for (const Case& c : cases) {
        testing::ScratchFolder folder("check-enhanced");
        std::filesystem::copy(pristine.Path(), folder.Path(),
                              std::filesystem::copy_options::recursive);
        c.change(folder.Path());
        const CheckReport report = CheckTrackSet(folder.Path() / "Valley.trk");
        auto says = [](const std::vector<std::string>& lines, const char* part) {
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(part) != std::string::npos;
            });
        };
        std::string all;
        for (const std::string& line : report.faults)
            all += "\n  fault: " + line;
        for (const std::string& line : report.warnings)
            all += "\n  warning: " + line;
        EXPECT_EQ(report.faults.size(), c.faults) << c.what << all;
        if (c.fault) {
            EXPECT_TRUE(says(report.faults, c.fault)) << c.what << all;
        }
        EXPECT_EQ(report.warnings.size(), c.warnings) << c.what << all;
        if (c.warning) {
            EXPECT_TRUE(says(report.warnings, c.warning)) << c.what << all;
        }
    }
}

} // namespace
} // namespace trackgen
