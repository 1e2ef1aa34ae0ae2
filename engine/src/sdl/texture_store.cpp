#include "sdl/texture_store.h"

#include <algorithm>
#include <vector>

#include "engine/log.h"

namespace engine {

TextureStore::~TextureStore() {
    for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
}

namespace {

// The next smaller level of a mip chain: each pixel the mean of a 2x2 block (a single row or
// column where the picture is one pixel thin).
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& src, int w, int h, int& nw,
                                int& nh) {
    nw = std::max(1, w / 2);
    nh = std::max(1, h / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            for (int c = 0; c < 4; ++c) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                auto at = [&](int xx, int yy) {
                    return src[(static_cast<std::size_t>(yy) * w + xx) * 4 + c];
                };
                out[(static_cast<std::size_t>(y) * nw + x) * 4 + c] = static_cast<std::uint8_t>(
                    (at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
    return out;
}

}  // namespace

GLuint TextureStore::upload(const TextureImage& image) {
    // GL counts rows from the bottom: the picture's last row goes first.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> level(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + row * static_cast<std::size_t>(image.height - 1 - y), row,
                    level.data() + row * static_cast<std::size_t>(y));

    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLint wrap = image.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Tiling surfaces shrink into the distance and need mipmaps; one level at a time (no blend
    // between levels) keeps software rasterisers fast. Clamped pictures (sky, sprites) are
    // shown near their own size. The chain is made here rather than by the driver, whose way
    // (drawing each level) costs a software rasteriser a shader compile at start-up.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    image.repeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    int w = image.width, h = image.height;
    for (int lod = 0;; ++lod) {
        glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
        if (!image.repeat || (w == 1 && h == 1)) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, lod);
            break;
        }
        int nw = 0, nh = 0;
        level = halve(level, w, h, nw, nh);
        w = nw;
        h = nh;
    }
    return id;
}

void TextureStore::offer(std::vector<NamedTexture> pictures) {
    for (NamedTexture& p : pictures)
        if (!textures_.contains(p.name)) offered_.insert_or_assign(p.name, std::move(p.image));
}

bool TextureStore::uploadOne() {
    if (offered_.empty()) return false;
    get(offered_.begin()->first);
    return true;
}

bool TextureStore::makeOne() {
    for (std::string_view name : proceduralTextureNames())
        if (!textures_.contains(std::string(name))) {
            get(std::string(name));
            return true;
        }
    return false;
}

bool TextureStore::hasAlpha(const std::string& name) {
    if (!name.empty() && !textures_.contains(name)) get(name);
    return withAlpha_.contains(name);
}

GLuint TextureStore::get(const std::string& name) {
    const std::string& key = name.empty() ? std::string("white") : name;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (auto it = offered_.find(key); it != offered_.end()) {
        const GLuint id = add(key, it->second);
        offered_.erase(it);
        return id;
    }
    auto image = makeProceduralTexture(key);
    if (!image) {
        if (reported_.insert(key).second)
            Log::error("Render: no texture named \"", key, "\"; drawn plain");
        return white();
    }
    return add(key, *image);
}

GLuint TextureStore::add(const std::string& name, const TextureImage& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] < 255) {
            withAlpha_.insert(name);
            break;
        }
    const GLuint id = upload(image);
    textures_.emplace(name, id);
    if (!image.rgba.empty() &&
        std::all_of(image.rgba.begin(), image.rgba.end(), [](std::uint8_t v) { return v == 255; }))
        white_.insert(id);
    return id;
}

}  // namespace engine
