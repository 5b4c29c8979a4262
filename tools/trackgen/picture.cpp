// Picture files and quantisation of drawn canvases.
#include "picture.h"

#include <algorithm>
#include <unordered_map>

namespace trackgen {

// Reduces a float canvas to at most 256 palette colours and flattens the result to bytes. Quantise
// converts the pixels to 8-bit colour, has a palette chosen from the visible ones, then gives each
// visible pixel its nearest entry, looked up once per distinct colour. Bytes writes no width or
// height, so a reader must know them already.
std::vector<std::uint8_t> IndexedPicture::Bytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(1024 + pixels.size());
    AppendPalette(palette, out);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

IndexedPicture Quantise(const Canvas& canvas, bool transparent) {
    IndexedPicture picture;
    picture.width = canvas.width;
    picture.height = canvas.height;
    std::vector<Rgb8> opaque;
    std::vector<Rgb8> all(canvas.pixels.size());
    for (std::size_t i = 0; i < canvas.pixels.size(); i++) {
        all[i] = ToRgb8(canvas.pixels[i]);
        // Transparent pixels are left out here so that their hidden colours take no palette
        // entries.
        if (!transparent || canvas.cover[i] >= 0.5f) opaque.push_back(all[i]);
    }
    int first = transparent ? 1 : 0;
    std::vector<Rgb8> chosen = ChoosePalette(opaque, 256 - first);
    for (std::size_t i = 0; i < chosen.size(); i++)
        picture.palette[first + i] = chosen[i];
    // Counts at least one entry, so a fully transparent canvas still gives a range of 1 to 2.
    int last = first + static_cast<int>(std::max<std::size_t>(chosen.size(), 1));
    picture.pixels.resize(all.size());
    std::unordered_map<std::uint32_t, std::uint8_t> nearest; // distinct colours repeat a lot
    for (std::size_t i = 0; i < all.size(); i++) {
        if (transparent && canvas.cover[i] < 0.5f) {
            picture.pixels[i] = 0;
            continue;
        }
        std::uint32_t key = (all[i].r << 16) | (all[i].g << 8) | all[i].b;
        auto found = nearest.find(key);
        if (found == nearest.end())
            found = nearest
                        .emplace(key, static_cast<std::uint8_t>(
                                          NearestEntry(picture.palette, all[i], first, last)))
                        .first;
        picture.pixels[i] = found->second;
    }
    return picture;
}

} // namespace trackgen
