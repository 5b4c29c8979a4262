// The enhanced view's extra files of a track: the look file and its
// pictures read back, the fallback colours of a track without one, and every
// damaged file refused with one line and the designed pictures used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/load_steps.h"
#include "enhanced/assets.h"
#include "track/track.h"
#include "unit/track_fixture.h"

namespace {

// A picture file of width × height × frames whose pixel i holds bytes
// (i >> 1, i >> 9, seed, 255): runs of two pixels.
Bytes MakePicture(std::uint32_t width, std::uint32_t height, std::uint32_t frames,
                  std::uint8_t seed) {
    Bytes out;
    PutBE32(out, ID_HRGB);
    PutBE32(out, EnhancedPictureVersion);
    PutBE32(out, width);
    PutBE32(out, height);
    PutBE32(out, frames);
    for (std::uint32_t i = 0; i < width * height * frames; i += 2)
        out.insert(out.end(), {1, std::uint8_t(i >> 1), std::uint8_t(i >> 9), seed, 255});
    return out;
}

void PutEntry(Bytes& out, const std::string& name) {
    PutBE32(out, 0);
    PutBE32(out, 0);
    PutBE32(out, 0);
    const Bytes text = MakeText(name);
    out.insert(out.end(), text.begin(), text.end());
}

constexpr std::uint8_t Haze[3] = {10, 20, 30}, Horizon[3] = {40, 50, 60};

// A look file naming the sky "Skies/B.rgba" and one sprite "OakTree1".
Bytes MakeLook() {
    Bytes out;
    PutBE32(out, ID_HLOK);
    PutBE32(out, EnhancedFileVersion);
    for (int i = 0; i < 3; i++)
        PutBE32(out, 0); // the track's length and hash: the checker's
    out.insert(out.end(), {0, Haze[0], Haze[1], Haze[2], 0, Horizon[0], Horizon[1], Horizon[2]});
    PutEntry(out, "Skies/B.rgba");
    PutBE32(out, 1);
    const char key[] = "OakTree1";
    out.insert(out.end(), key, key + 8);
    PutEntry(out, "Sprites/OakTree1.rgba");
    return out;
}

const UBYTE OakKey[8] = {'O', 'a', 'k', 'T', 'r', 'e', 'e', '1'};
const UBYTE CarKey[8] = {'C', 'a', 'r', '1', '.', 's', 'p', 'r'};

// Loads the fixture track with the given extra files (name, bytes) and
// returns what EnhancedAssets_Load printed.
std::string LoadWith(const std::vector<std::pair<std::string, Bytes>>& extras) {
    TrackFolder folder;
    for (const auto& [name, bytes] : extras)
        folder.Write(name, bytes);
    InFolder here(folder.Path());
    char name[] = "B.trk";
    EXPECT_EQ(LoadTrack(name, EngineLoadSteps), 1);
    testing::internal::CaptureStdout();
    EnhancedAssets_Load(name);
    std::string printed = testing::internal::GetCapturedStdout();
    FreeTrack(EngineLoadSteps);
    return printed;
}

// The fixture's sky has colour index r on every pixel of row r, and palette
// entry i is (i, 255 - i, i ^ 2): the mean of rows 89 and 90, rounded.
void ExpectFallbackColours() {
    const int expected[3] = {(89 + 90 + 1) / 2, ((255 - 89) + (255 - 90) + 1) / 2,
                             ((89 ^ SkyPaletteSeed) + (90 ^ SkyPaletteSeed) + 1) / 2};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(EnhancedTrackLook.Haze[k], expected[k]) << "haze channel " << k;
        EXPECT_EQ(EnhancedTrackLook.Horizon[k], expected[k]) << "horizon channel " << k;
    }
    EXPECT_FALSE(EnhancedTrackLook.FromTrack);
}

TEST(EnhancedAssets, ATrackWithoutALookFileTakesItsColoursFromTheSkyBelowTheHorizon) {
    EXPECT_EQ(LoadWith({}), "");
    ExpectFallbackColours();
    EXPECT_EQ(EnhancedTrackLook.Sky.Width, 0);
    EXPECT_EQ(EnhancedAssets_Sprite(OakKey), nullptr);
    EXPECT_EQ(EnhancedAssets_Sprite(CarKey), nullptr);
    EnhancedAssets_Cleanup();
}

TEST(EnhancedAssets, TheLookFileGivesTheColoursTheSkyAndTheSpritesByKey) {
    EXPECT_EQ(LoadWith({{"B.enh", MakeLook()},
                        {"Skies/B.rgba", MakePicture(4096, 512, 1, 7)},
                        {"Sprites/OakTree1.rgba", MakePicture(256, 512, 1, 8)},
                        {EnhancedCarName, MakePicture(512, 256, 19, 9)}}),
              "");
    EXPECT_TRUE(EnhancedTrackLook.FromTrack);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(EnhancedTrackLook.Haze[k], Haze[k]);
        EXPECT_EQ(EnhancedTrackLook.Horizon[k], Horizon[k]);
    }
    const EnhancedPicture& sky = EnhancedTrackLook.Sky;
    EXPECT_EQ(sky.Width, 4096);
    EXPECT_EQ(sky.Height, 512);
    ASSERT_EQ(sky.Rgba.size(), 4096u * 512 * 4);
    // Pixels 600 and 601 are one run.
    EXPECT_EQ(sky.Rgba[4 * 601], std::uint8_t(601 >> 1));
    EXPECT_EQ(sky.Rgba[4 * 601 + 1], 601 >> 9);
    EXPECT_TRUE(std::equal(&sky.Rgba[4 * 600], &sky.Rgba[4 * 601], &sky.Rgba[4 * 601]));
    EXPECT_EQ(sky.Rgba[2], 7);
    const EnhancedPicture* oak = EnhancedAssets_Sprite(OakKey);
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->Width, 256);
    EXPECT_EQ(oak->Rgba[2], 8);
    const EnhancedPicture* car = EnhancedAssets_Sprite(CarKey);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Frames, 19);
    EXPECT_EQ(car->Rgba.size(), 512u * 256 * 19 * 4);
    const UBYTE other[8] = {'O', 'a', 'k', 'T', 'r', 'e', 'e', '2'};
    EXPECT_EQ(EnhancedAssets_Sprite(other), nullptr);
    EnhancedAssets_Cleanup();
    EXPECT_EQ(EnhancedAssets_Sprite(OakKey), nullptr);
    EXPECT_EQ(EnhancedTrackLook.Sky.Rgba.size(), 0u);
    EnhancedAssets_Cleanup(); // harmless again
}

TEST(EnhancedAssets, EveryCutOfTheLookFileIsRefusedAndTheSkyFallbackUsed) {
    const Bytes look = MakeLook();
    for (std::size_t length = 0; length < look.size(); length++) {
        EnhancedLookFile parsed;
        EXPECT_NE(EnhancedAssets_ParseLook(look.data(), ULONG(length), parsed), nullptr)
            << "cut at " << length << " of " << look.size();
    }
    EnhancedLookFile parsed;
    EXPECT_EQ(EnhancedAssets_ParseLook(look.data(), ULONG(look.size()), parsed), nullptr);
    ASSERT_EQ(parsed.Sprites.size(), 1u);
    EXPECT_EQ(parsed.Sprites[0].Name, "Sprites/OakTree1.rgba");
    EXPECT_EQ(parsed.Sky.Name, "Skies/B.rgba");
    // A damaged look file, loaded: one line, the fallback colours, no sprite.
    Bytes cut(look.begin(), look.end() - 4);
    const std::string printed =
        LoadWith({{"B.enh", cut}, {"Sprites/OakTree1.rgba", MakePicture(256, 512, 1, 8)}});
    EXPECT_EQ(printed, "B.enh is damaged (a picture name is not zero-terminated); the designed "
                       "pictures are used\n");
    ExpectFallbackColours();
    EXPECT_EQ(EnhancedAssets_Sprite(OakKey), nullptr);
    EnhancedAssets_Cleanup();
}

TEST(EnhancedAssets, ADamagedPictureIsLeftOutWithOneLine) {
    auto withWord = [](Bytes bytes, std::size_t at, std::uint32_t word) {
        StoreBE32(bytes.data() + at, word);
        return bytes;
    };
    const Bytes good = MakePicture(256, 512, 1, 8);
    struct Case {
        const char* what;
        Bytes sprite;
        const char* line; // null: loaded
    };
    const Case cases[] = {
        {"whole", good, nullptr},
        {"one byte short", Bytes(good.begin(), good.end() - 1), "it ends before its last pixel"},
        {"one byte long",
         [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         }(),
         "bytes follow its last pixel"},
        {"header only", Bytes(good.begin(), good.begin() + 20), "it ends before its last pixel"},
        {"the last run past the last pixel",
         [&] {
             Bytes b = good;
             b[b.size() - 5] = 2;
             return b;
         }(),
         "a run goes past its last pixel"},
        {"short header", Bytes(good.begin(), good.begin() + 19), "shorter than its header"},
        {"not a picture", withWord(good, 0, ID_HLOK), "it does not start with \"HRGB\""},
        {"version 1 (not run-length coded)", withWord(good, 4, 1), "not version 2"},
        {"width 0", withWord(good, 8, 0), "its width or height is not 1..8192"},
        {"height past the limit", withWord(good, 12, 8193), "its width or height is not 1..8192"},
        {"frames 0", withWord(good, 16, 0), "its frames are not 1..64"},
        // 8192 × 8192 × 64 frames × 4 bytes wraps a 32-bit product to 0:
        // refused before anything that size is allocated.
        {"a size that wraps", withWord(withWord(withWord(good, 8, 8192), 12, 8192), 16, 64),
         "it ends before its last pixel"},
    };
    for (const Case& c : cases) {
        const std::string printed = LoadWith({{"B.enh", MakeLook()},
                                              {"Skies/B.rgba", MakePicture(4096, 512, 1, 7)},
                                              {"Sprites/OakTree1.rgba", c.sprite}});
        const EnhancedPicture* oak = EnhancedAssets_Sprite(OakKey);
        if (!c.line) {
            EXPECT_EQ(printed, "") << c.what;
            EXPECT_NE(oak, nullptr) << c.what;
        } else {
            EXPECT_EQ(printed, std::string("Sprites/OakTree1.rgba is damaged (") + c.line +
                                   "); the designed picture is used\n")
                << c.what;
            EXPECT_EQ(oak, nullptr) << c.what;
        }
        // The rest of the look stays.
        EXPECT_TRUE(EnhancedTrackLook.FromTrack) << c.what;
        EXPECT_EQ(EnhancedTrackLook.Sky.Width, 4096) << c.what;
        EnhancedAssets_Cleanup();
    }
    // A sky of another size is refused, the colours kept.
    EXPECT_EQ(LoadWith({{"B.enh", MakeLook()}, {"Skies/B.rgba", MakePicture(1024, 128, 1, 7)}}),
              "Skies/B.rgba is damaged (not one frame of 4096 x 512); the designed picture is "
              "used\n");
    EXPECT_EQ(EnhancedTrackLook.Sky.Width, 0);
    EXPECT_TRUE(EnhancedTrackLook.FromTrack);
    EnhancedAssets_Cleanup();
}

} // namespace
