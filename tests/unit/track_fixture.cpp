/*
 * Builds the files of a test track in memory from simple formulas and writes them to a temporary
 * folder that is removed again. TrackSet::Valid assembles a full set with the Make functions. A
 * test can alter a part before TrackFolder writes the set, and a part without a value leaves its
 * file out. The pattern functions that fill the data can also give a test the value to expect at a
 * place.
 */
#include "unit/track_fixture.h"

#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// A longer id is cut to four characters and a shorter one is filled with spaces.
void PutId(Bytes& out, const std::string& id) {
    for (int i = 0; i < 4; i++)
        out.push_back(i < int(id.size()) ? static_cast<std::uint8_t>(id[i]) : ' ');
}

} // namespace

// The stored length leaves out the zero padding: 5 bytes of data get length 5 and 3 zeros after
// them. A Length given in the lump replaces the stored number but not the data, so a lump can
// claim more or less than it holds.
Bytes MakeContainer(const std::vector<FixtureLump>& lumps) {
    Bytes out;
    PutId(out, "VTrk");
    PutBE32(out, 0);
    for (const FixtureLump& lump : lumps) {
        PutId(out, lump.Id);
        PutBE32(out, lump.Length.value_or(static_cast<std::uint32_t>(lump.Data.size())));
        out.insert(out.end(), lump.Data.begin(), lump.Data.end());
        while (out.size() % 4)
            out.push_back(0);
    }
    return out;
}

Bytes MakeStartPoint(std::int32_t viewX, std::int32_t viewY, std::int32_t viewAngle,
                     std::int32_t carX, std::int32_t carY, std::int32_t carAngle) {
    Bytes out;
    for (std::int32_t word :
         {viewX, viewY, std::int32_t(0), viewAngle, carX, carY, std::int32_t(0), carAngle})
        PutBE32(out, static_cast<std::uint32_t>(word));
    return out;
}

// The closing zero is added before the padding, so "abcd" becomes 8 bytes. The padding belongs to
// the returned data and counts in a lump's length.
Bytes MakeText(const std::string& text) {
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    while (out.size() % 4)
        out.push_back(0);
    return out;
}

// Only the fourth byte of an entry depends on the seed, so palettes of different seeds differ in
// every entry.
Bytes MakePalette(std::uint8_t seed) {
    Bytes out;
    for (int i = 0; i < 256; i++) {
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(255 - i));
        out.push_back(static_cast<std::uint8_t>(i ^ seed));
    }
    return out;
}

// The unequal weights make swapped axes show: (1, 0) gives 3 and (0, 1) gives 5. Sums wrap at 256,
// so (100, 0) gives 44.
std::uint8_t FixtureHeight(int x, int y) {
    return static_cast<std::uint8_t>((x * 3 + y * 5) & 0xFF);
}
std::uint8_t FixtureColour(int x, int y) {
    return static_cast<std::uint8_t>((x ^ y) & 0xFF);
}

std::uint8_t CarTexel(int frame, int x, int y) {
    return static_cast<std::uint8_t>((frame * 13 + x + y * 3) & 0xFF);
}

// The palette and 19 frames of 64 rows of 128 bytes make 156672 bytes.
Bytes MakeCarSprite() {
    Bytes car = MakePalette(5);
    for (int f = 0; f < 19; f++)
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 128; x++)
                car.push_back(CarTexel(f, x, y));
    return car;
}

// Filled cells hold 1 to 32, so none can be taken for an empty one: (0, 2) is 0 and (1, 2) is 3.
std::uint8_t FixtureGlyphCell(int r, int c) {
    return ((r + c) % 2 == 1 || c % 8 == 0) ? static_cast<std::uint8_t>(1 + c) : 0;
}

TrackSet TrackSet::Valid() {
    TrackSet set;
    set.Trk = MakeContainer({
        {"SkyM", MakeText(set.SkyName), std::nullopt},
        {"SpPt",
         MakeStartPoint(FixtureViewX, FixtureViewY, FixtureViewAngle, FixtureCarX, FixtureCarY,
                        FixtureCarAngle),
         std::nullopt},
        {"FEnd", {}, std::nullopt},
    });
    Bytes alt, tex = MakePalette(TexturePaletteSeed);
    // Rows go on the outside, so both files are stored row by row; only the .tex data has a
    // palette in front.
    for (int y = 0; y < 512; y++) {
        for (int x = 0; x < 512; x++) {
            alt.push_back(FixtureHeight(x, y));
            tex.push_back(FixtureColour(x, y));
        }
    }
    set.Alt = alt;
    set.Tex = tex;
    std::string obs = "End\n"; // no sprites, no objects
    set.Obs = Bytes(obs.begin(), obs.end());
    Bytes sky = MakePalette(SkyPaletteSeed);
    // Each run of 1024 bytes holds one value, 0 to 127, which tells its row.
    for (int i = 0; i < 128 * 1024; i++)
        sky.push_back(static_cast<std::uint8_t>(i / 1024));
    set.Sky = sky;
    Bytes wave = MakePalette(3);
    wave.resize(wave.size() + 64 * 64, 7);
    set.WaveMap = wave;
    Bytes background = MakePalette(4);
    // As 320 is no multiple of 251, neighbouring rows start differently: row 1 starts with 69.
    for (int i = 0; i < 320 * 256; i++)
        background.push_back(static_cast<std::uint8_t>(i % 251));
    set.Background = background;
    set.CarSprite = MakeCarSprite();
    Bytes glyphs;
    for (int r = 0; r < 7; r++)
        for (int c = 0; c < 32; c++)
            glyphs.push_back(FixtureGlyphCell(r, c));
    set.Glyphs = glyphs;
    return set;
}

TempFolder::TempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    fs::path base = fs::temp_directory_path();
    // A name already taken makes create_directory return false, and another is drawn; other
    // failures throw.
    do {
        path = base / ("hamscape-test-" + std::to_string(random()));
    } while (!fs::create_directory(path));
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    std::error_code error;
    fs::remove_all(path, error);
}

void TempFolder::Write(const std::string& name, const Bytes& bytes) const {
    fs::path file = path / name;
    // Names such as "Cars/Car1.lcc" need their folder made first, since ofstream does not create
    // it.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TrackFolder::TrackFolder(const TrackSet& set, const std::string& subfolder)
    : trackDir(subfolder.empty() ? Path() : Path() / subfolder) {
    fs::create_directories(trackDir);
    const std::pair<std::string, const std::optional<Bytes>*> files[] = {
        {set.Base + ".trk", &set.Trk},
        {set.Base + ".alt", &set.Alt},
        {set.Base + ".tex", &set.Tex},
        {set.Base + ".obs", &set.Obs},
        {set.SkyName, &set.Sky},
        {"WaveMap.lcc", &set.WaveMap},
        {"Background.lcc", &set.Background},
        {"Cars/Car1.lcc", &set.CarSprite},
        {"OSD.cbm", &set.Glyphs},
    };
    for (const auto& [name, bytes] : files) {
        if (*bytes) WriteTrackFile(name, **bytes);
    }
}

void TrackFolder::WriteTrackFile(const std::string& name, const Bytes& bytes) const {
    // Write counts names from the temporary folder, so the track folder is first made relative to
    // it.
    Write((trackDir.lexically_relative(Path()) / name).string(), bytes);
}
