#pragma once
// Textures made in code when the renderer starts, so the game needs no art files. Materials
// and images name them ("road", "grass", ...); the pictures are the same on every run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows from the top
    bool repeat = true;              // tiles when its texture scale is above 1; else clamps

    struct Pixel {
        std::uint8_t r, g, b, a;
    };
    Pixel at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// The names known, in a fixed order:
//   "road"     asphalt with solid white edge lines and dashed lane marks between three lanes;
//              u runs across the road, v along it (one dash a tile)
//   "kerb"     red and white kerb blocks along u
//   "grass"    mottled green
//   "windows"  a building facade: a grid of windows, some lit
//   "sky"      a gradient from a pale horizon (bottom) to a deep blue zenith (top), clamped
//   "white"    plain white (a material colour alone)
//   "circle"   a white disc with a soft edge on transparent ground (round buttons, dots)
//   "key"      a raised key face: grey with a bevel lit from the top left (3D buttons)
//   "keyPressed" the same key pushed in: darker, the bevel lit from the bottom right
//   "broken_glass" cracks from a point of impact and rings of cracks around it, with a haze
//              where it shattered, white on transparent ground, clamped (laid over a crash)
const std::vector<std::string_view>& proceduralTextureNames();

// The "sky" picture's colour (0..1) at a height up it, from 0 (the horizon) to 1 (the zenith):
// for a sky drawn with colours of its own rather than the picture.
glm::vec3 skyGradient(float height);

// The picture of that name, or none for a name that is not known.
std::optional<TextureImage> makeProceduralTexture(std::string_view name);

struct NamedTexture {
    std::string name;
    TextureImage image;
};
// Every picture of proceduralTextureNames(), in that order. Pure: a start-up may make them on
// another thread while the window opens.
std::vector<NamedTexture> makeAllProceduralTextures();

}  // namespace engine
