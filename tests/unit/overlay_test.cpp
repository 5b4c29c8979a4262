// The overlay drawn on its own, into a renderer of a surface in memory: what
// shows over the picture for each of its states.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/overlay.h"

namespace {

constexpr int Width = 640, Height = 512;

// The pixels after drawing overlay over a mid-grey window.
std::vector<std::uint8_t> Drawn(const OverlayState& overlay) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 24, SDL_PIXELFORMAT_RGB24);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 0x80, 0x80, 0x80, 0xFF);
    SDL_RenderClear(renderer);
    Overlay_Draw(renderer, overlay, 1, 1000);
    SDL_RenderPresent(renderer);
    std::vector<std::uint8_t> pixels(std::size_t(Width) * Height * 3);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), Width * 3);
    SDL_DestroyRenderer(renderer);
    Overlay_Close();
    SDL_FreeSurface(surface);
    return pixels;
}

// How many pixels of the middle third of the window differ from grey.
int ChangedInTheMiddle(const std::vector<std::uint8_t>& pixels) {
    int changed = 0;
    for (int y = Height / 3; y < 2 * Height / 3; y++)
        for (int x = Width / 3; x < 2 * Width / 3; x++) {
            const std::uint8_t* p = &pixels[(std::size_t(y) * Width + x) * 3];
            changed += p[0] != 0x80 || p[1] != 0x80 || p[2] != 0x80;
        }
    return changed;
}

// F3's pause shows over the picture, in its middle, not only in the title
// (which a fullscreen window does not show).
TEST(Overlay, APauseShowsOverThePicture) {
    OverlayState bare;
    OverlayState paused;
    paused.Paused = true;
    EXPECT_FALSE(Overlay_Visible(bare, 1000));
    EXPECT_TRUE(Overlay_Visible(paused, 1000));
    EXPECT_EQ(ChangedInTheMiddle(Drawn(bare)), 0);
    EXPECT_GT(ChangedInTheMiddle(Drawn(paused)), 100) << "no \"paused\" in the middle";
}

} // namespace
