/*
 * Paints the engine's built-in textures pixel by pixel from formulas, with no image files. Each
 * painter fills a Canvas and moves the finished image out of it. Irregular detail comes from
 * hashing pixel, cell or ray numbers with a fixed salt, so a texture comes out the same on each
 * call. Callers ask for one texture by name or for the whole list, which is made by passing each
 * listed name through the same lookup.
 */
#include "engine/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// A well-mixed 32-bit hash: the same pictures on every machine, without touching the game's
// seeded random source.
std::uint32_t hash(std::uint32_t x) {
    // Each step can be undone (an xor with a shifted copy, a product with an odd number), so
    // different inputs never give the same result. Zero stays zero.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// b and the salt are hashed before a is mixed in, so swapping a and b gives another value. The
// result lies in 0..1, both ends included.
float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t salt) {
    return static_cast<float>(hash(a * 73856093U ^ hash(b * 19349663U ^ salt))) / 4294967295.0f;
}

// Octaves of value noise on lattices that wrap every `cells` cells across a square picture of
// `size` pixels, so the texture tiles seamlessly; in 0..1. Each lattice is drawn once.
class TileNoise {
public:
    TileNoise(int size, int baseCells, std::uint32_t salt) : size_(size) {
        float amplitude = 1;
        // Stops after four octaves or when a cell would be smaller than a pixel. With size 256 and
        // 32 base cells the lattices have 32, 64, 128 and 256 cells a side, with amplitudes 1,
        // 0.5, 0.25 and 0.125.
        for (int cells = baseCells, octave = 0; cells <= size && octave < 4; cells *= 2, ++octave) {
            Octave o{cells, amplitude, {}};
            o.lattice.resize(static_cast<std::size_t>(cells) * cells);
            for (int j = 0; j < cells; ++j)
                for (int i = 0; i < cells; ++i)
                    o.lattice[static_cast<std::size_t>(j) * cells + i] =
                        hash01(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j),
                               salt + static_cast<std::uint32_t>(octave));
            weight_ += amplitude;
            amplitude *= 0.5f;
            octaves_.push_back(std::move(o));
        }
    }

    float at(int px, int py) const {
        float sum = 0;
        for (const Octave& o : octaves_) {
            // Pixels to lattice cells: with 32 cells over 256 pixels the scale is 0.125, so pixel
            // 10 falls at 1.25, a quarter of the way from lattice point 1 to point 2.
            const float scale = static_cast<float>(o.cells) / size_;
            const float x = px * scale, y = py * scale;
            const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
            const float fx = x - x0, fy = y - y0;
            // Smoothstep weights are flat at both ends, so the lattice lines don't show as
            // creases; a fraction of 0.25 becomes about 0.156.
            const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
            auto l = [&](int i, int j) {
                // Wrapping makes the texture tile: with 32 cells, point 32 reads point 0. Adding
                // the cell count before the second remainder brings negative indices into range
                // too, so -1 reads 31.
                const int wi = ((i % o.cells) + o.cells) % o.cells,
                          wj = ((j % o.cells) + o.cells) % o.cells;
                return o.lattice[static_cast<std::size_t>(wj) * o.cells + wi];
            };
            const float top = l(x0, y0) + (l(x0 + 1, y0) - l(x0, y0)) * sx;
            const float bottom = l(x0, y0 + 1) + (l(x0 + 1, y0 + 1) - l(x0, y0 + 1)) * sx;
            sum += o.amplitude * (top + (bottom - top) * sy);
        }
        // Dividing by the summed amplitudes keeps the result in 0..1. The weight is zero when even
        // the coarsest lattice had more cells than pixels; then the noise is a flat middle value.
        return weight_ > 0 ? sum / weight_ : 0.5f;
    }

private:
    struct Octave {
        int cells;
        float amplitude;
        std::vector<float> lattice;
    };
    int size_;
    float weight_ = 0;
    std::vector<Octave> octaves_;
};

std::uint8_t byte(float v) {
    // Adding a half makes the cast round to nearest. The clamp comes first, so the largest value
    // is 255.5, which still truncates to 255, and painters may overshoot the range.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

struct Canvas {
    TextureImage image;
    Canvas(int w, int h, bool repeat) {
        image.width = w;
        image.height = h;
        image.repeat = repeat;
        // Starts as opaque white, which white() returns as it is.
        image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
    }
    // Colours and alpha are in 0..255, not 0..1. x and y must lie inside the picture, as the index
    // is not checked.
    void set(int x, int y, float r, float g, float b, float a = 255) {
        const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
        image.rgba[i] = byte(r);
        image.rgba[i + 1] = byte(g);
        image.rgba[i + 2] = byte(b);
        image.rgba[i + 3] = byte(a);
    }
};

TextureImage road() {
    constexpr int kSize = 256;
    Canvas c(kSize, kSize, true);
    const TileNoise grainNoise(kSize, 32, 11), wearNoise(kSize, 16, 23);
    for (int y = 0; y < kSize; ++y) {
        // One dash a tile along the road; v = 0 is the bottom row.
        const float v = 1.0f - (y + 0.5f) / kSize;
        for (int x = 0; x < kSize; ++x) {
            const float u = (x + 0.5f) / kSize;
            const float grain = grainNoise.at(x, y) - 0.5f;
            // About 3 pixels in 100 get a light speck.
            const float speck = hash01(x, y, 5) > 0.97f ? 14.0f : 0.0f;
            float r = 68 + grain * 26 + speck, g = 70 + grain * 26 + speck,
                  b = 74 + grain * 26 + speck;
            const bool edge = (u > 0.035f && u < 0.065f) || (u > 0.935f && u < 0.965f);
            // Dashes at one and two thirds of the width, dividing the road into three lanes. They
            // fill the middle half of the tile, rows 64 to 191, so the quarters left at either end
            // join across tiles into a gap as long as the dash.
            const bool dash =
                (std::abs(u - 1.0f / 3) < 0.014f || std::abs(u - 2.0f / 3) < 0.014f) && v > 0.25f &&
                v < 0.75f;
            if (edge || dash) {
                const float wear = 0.88f + 0.12f * wearNoise.at(x, y);
                r = g = b = 235 * wear;
            }
            c.set(x, y, r, g, b);
        }
    }
    // The image is a member, so returning it without std::move would copy all the pixels.
    return std::move(c.image);
}

TextureImage kerb() {
    constexpr int kW = 128, kH = 32;
    Canvas c(kW, kH, true);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool red = x < kW / 2;
            // A light top edge of three rows, a dark bottom edge of three rows, and a dark joint
            // two columns wide at the start of each coloured block. The white block can pass 255
            // on the light edge (236 * 1.12 is about 264); Canvas::set clamps it.
            const float shade = (y < 3        ? 1.12f
                                 : y > kH - 4 ? 0.75f
                                              : 1.0f) *
                                (x % (kW / 2) < 2 ? 0.7f : 1.0f) *
                                (0.94f + 0.06f * hash01(x, y, 7));
            if (red)
                c.set(x, y, 200 * shade, 36 * shade, 32 * shade);
            else
                c.set(x, y, 236 * shade, 236 * shade, 230 * shade);
        }
    return std::move(c.image);
}

TextureImage grass() {
    constexpr int kSize = 128;
    Canvas c(kSize, kSize, true);
    const TileNoise noise(kSize, 8, 31);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float n = noise.at(x, y);
            // A separate value for each pixel, without smoothing, to roughen the soft patches of
            // the noise.
            const float blade = hash01(x, y, 41) * 0.18f;
            c.set(x, y, 52 + n * 40 + blade * 40, 112 + n * 60 + blade * 50, 38 + n * 22);
        }
    return std::move(c.image);
}

TextureImage windows() {
    constexpr int kW = 128, kH = 256, kCols = 4, kRows = 8;
    Canvas c(kW, kH, true);
    const int cellW = kW / kCols, cellH = kH / kRows;
    // Sized by the width, so on this taller picture the noise repeats once, from row 128 on.
    const TileNoise noise(kW, 16, 53);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int col = x / cellW, row = y / cellH;
            const int cx = x % cellW, cy = y % cellH;
            const float wall = 0.9f + 0.1f * noise.at(x, y);
            float r = 150 * wall, g = 140 * wall, b = 128 * wall;
            // In a cell of 32 by 32 pixels the glass covers columns 6 to 25 and rows 7 to 26, with
            // a frame two pixels wide around it.
            const bool glass = cx >= 6 && cx < cellW - 6 && cy >= 7 && cy < cellH - 5;
            const bool frame = !glass && cx >= 4 && cx < cellW - 4 && cy >= 5 && cy < cellH - 3;
            if (frame) r = g = b = 70;
            if (glass) {
                // Hashed by cell rather than by pixel, so a whole pane is lit or dark together; a
                // bit under half are lit.
                const bool lit = hash01(col, row, 61) > 0.55f;
                const float t = static_cast<float>(cy) / cellH;
                if (lit) {
                    r = 250;
                    g = 214 - t * 30;
                    b = 130 - t * 30;
                } else {
                    r = 42 + t * 30;
                    g = 58 + t * 34;
                    b = 80 + t * 40;
                }
            }
            c.set(x, y, r, g, b);
        }
    return std::move(c.image);
}

TextureImage sky() {
    // The colour depends on height alone, so a few columns are enough.
    constexpr int kW = 4, kH = 256;
    Canvas c(kW, kH, false);
    for (int y = 0; y < kH; ++y) {
        // Row 0 is the top of the sky, height close to 1. The gradient comes in 0..1 and is scaled
        // to the range set() takes.
        const glm::vec3 colour = skyGradient(1.0f - (y + 0.5f) / kH) * 255.0f;
        for (int x = 0; x < kW; ++x) c.set(x, y, colour.r, colour.g, colour.b);
    }
    return std::move(c.image);
}

TextureImage white() {
    Canvas c(4, 4, true);
    return std::move(c.image);
}

TextureImage circle() {
    constexpr int kSize = 64;
    Canvas c(kSize, kSize, false);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
            // Distance inwards from the rim, negative outside the circle. Alpha rises from 0 to
            // full over the outermost 1.5 pixels, which smooths the edge; the colour stays white
            // even where transparent, so filtering brings in no dark fringe.
            const float edge = kSize / 2.0f - std::sqrt(dx * dx + dy * dy);
            c.set(x, y, 255, 255, 255, 255 * std::clamp(edge / 1.5f, 0.0f, 1.0f));
        }
    return std::move(c.image);
}

// The face of a pressable key: a flat grey middle inside a bevel lit from the top left when
// raised, from the bottom right (and darker) when pushed in. Materials tint it.
TextureImage keyFace(bool pressed) {
    constexpr int kSize = 64, kBevel = 6;
    Canvas c(kSize, kSize, false);
    const float middle = pressed ? 150 : 215;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int fromTopLeft = std::min(x, y), fromBottomRight = kSize - 1 - std::max(x, y);
            float v = middle;
            // Comparing the two distances cuts the bevel diagonally at the corners where light and
            // dark sides meet. At (2, 60) they are 2 and 3, so the pixel belongs to the left side;
            // at (5, 60) they are 5 and 3, so it belongs to the bottom.
            if (fromTopLeft < kBevel && fromTopLeft <= fromBottomRight)
                v = pressed ? 95 : 255;
            else if (fromBottomRight < kBevel)
                v = pressed ? 200 : 120;
            c.set(x, y, v, v, v);
        }
    return std::move(c.image);
}

// A pane broken by a blow: cracks that run jagged from the point of impact to the edges, rings
// of shorter cracks between them around it, and a milky haze where the glass shattered, in white
// on transparent ground (the crash lays it over the whole screen).
TextureImage brokenGlass() {
    constexpr int kSize = 256, kRays = 15, kJoints = 7;
    Canvas c(kSize, kSize, false);
    std::vector<float> alpha(static_cast<std::size_t>(kSize) * kSize, 0.0f);
    auto stroke = [&](glm::vec2 a, glm::vec2 b, float width, float strength) {
        // Only the box around the segment is visited, cut to the picture, so strokes may run past
        // the edges.
        const glm::vec2 lo = glm::max(glm::min(a, b) - width - 1.0f, glm::vec2(0.0f));
        const glm::vec2 hi = glm::min(glm::max(a, b) + width + 1.0f, glm::vec2(kSize - 1.0f));
        const glm::vec2 ab = b - a;
        // The lower bound avoids a division by zero when both ends coincide.
        const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
        for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
                const glm::vec2 p(x + 0.5f, y + 0.5f);
                const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
                const float d = glm::length(p - (a + ab * t));
                float& v = alpha[static_cast<std::size_t>(y) * kSize + x];
                // Full strength up to half a pixel inside the width, fading to nothing half a
                // pixel beyond it. Taking the maximum keeps crossing cracks from adding up to more
                // than the stronger one.
                v = std::max(v, strength * std::clamp(width - d + 0.5f, 0.0f, 1.0f));
            }
    };
    const glm::vec2 impact(kSize * 0.46f, kSize * 0.44f);
    // Each ray: its joints from the impact outwards, bent a little at each.
    std::vector<std::vector<glm::vec2>> rays(kRays);
    for (int r = 0; r < kRays; ++r) {
        // Each ray starts within its own fifteenth of the turn (24 degrees), shifted by up to 0.8
        // of that, so the spacing is uneven but the rays begin in order.
        const float angle = (r + 0.8f * hash01(r, 1, 401)) * 6.2831853f / kRays;
        float bend = 0.0f;
        for (int j = 0; j <= kJoints; ++j) {
            // Joint 0 is the impact itself. The last joint lies about 243 pixels out, beyond the
            // farthest corner at about 199, so each ray leaves the picture.
            const float reach = kSize * 0.95f * j / kJoints;
            // The bend adds up from joint to joint, by at most 0.125 radians either way each time.
            bend += (hash01(r, j, 409) - 0.5f) * 0.25f;
            const float a = angle + bend;
            rays[r].push_back(impact + reach * glm::vec2(std::cos(a), std::sin(a)));
        }
        for (int j = 0; j < kJoints; ++j)
            stroke(rays[r][j], rays[r][j + 1], j < 2 ? 1.4f : 0.9f, 1.0f);
    }
    // Rings: short cracks across from each ray to the next, some left out.
    for (int ring = 1; ring <= 3; ++ring)
        for (int r = 0; r < kRays; ++r) {
            if (hash01(r, ring, 419) < 0.3f) continue;
            // Joints with the same number are equally far from the impact on each ray, so these
            // chords form a rough ring; the remainder joins the last ray to the first.
            stroke(rays[r][ring], rays[(r + 1) % kRays][ring], 0.8f, 0.85f);
        }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - impact) / kSize;
            // Strongest at the impact and gone about 31 pixels away (0.12 of the picture's side).
            const float haze = 0.45f * std::clamp(1.0f - d / 0.12f, 0.0f, 1.0f);
            const float a = std::max(alpha[static_cast<std::size_t>(y) * kSize + x], haze);
            c.set(x, y, 255, 255, 255, 255 * a);
        }
    return std::move(c.image);
}

}  // namespace

// Takes 0 at the horizon to 1 at the top, clamping values outside, and returns colours in 0..1.
// The exponent speeds up the change low down: at height 0.1 the blend is already about a quarter
// done.
glm::vec3 skyGradient(float height) {
    // Most of the change is near the horizon, where the sky pales quickly.
    const float s = std::pow(std::clamp(height, 0.0f, 1.0f), 0.6f);
    return glm::mix(glm::vec3(196.0f, 220.0f, 238.0f), glm::vec3(38.0f, 92.0f, 178.0f), s) / 255.0f;
}

// A name added here needs a branch in makeProceduralTexture, because makeAllProceduralTextures
// dereferences the result without testing it.
const std::vector<std::string_view>& proceduralTextureNames() {
    static const std::vector<std::string_view> names{
        "road",  "kerb",   "grass", "windows",    "sky",
        "white", "circle", "key",   "keyPressed", "broken_glass"};
    return names;
}

std::vector<NamedTexture> makeAllProceduralTextures() {
    std::vector<NamedTexture> all;
    for (std::string_view name : proceduralTextureNames())
        all.push_back({std::string(name), *makeProceduralTexture(name)});
    return all;
}

// Names must match exactly, including case. The picture is painted anew on each call, and an
// unknown name gives an empty result.
std::optional<TextureImage> makeProceduralTexture(std::string_view name) {
    if (name == "road") return road();
    if (name == "kerb") return kerb();
    if (name == "grass") return grass();
    if (name == "windows") return windows();
    if (name == "sky") return sky();
    if (name == "white") return white();
    if (name == "circle") return circle();
    if (name == "key") return keyFace(false);
    if (name == "keyPressed") return keyFace(true);
    if (name == "broken_glass") return brokenGlass();
    return std::nullopt;
}

}  // namespace engine
