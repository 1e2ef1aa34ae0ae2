#include "sdl/texture_store.h"

#include "engine/log.h"

namespace engine {

TextureStore::~TextureStore() {
    for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
}

GLuint TextureStore::upload(const TextureImage& image) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // GL counts rows from the bottom: the picture's last row goes first.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, image.height - 1 - y, image.width, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, image.rgba.data() + row * static_cast<std::size_t>(y));
    const GLint wrap = image.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Tiling surfaces shrink into the distance and need mipmaps; one level at a time (no blend
    // between levels) keeps software rasterisers fast. Clamped pictures (sky, sprites) are
    // shown near their own size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (image.repeat) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

void TextureStore::makeAll() {
    for (std::string_view name : proceduralTextureNames()) get(std::string(name));
}

GLuint TextureStore::get(const std::string& name) {
    const std::string& key = name.empty() ? std::string("white") : name;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    auto image = makeProceduralTexture(key);
    if (!image) {
        if (reported_.insert(key).second)
            Log::line("Render: no texture named \"", key, "\"; drawn plain");
        return white();
    }
    for (std::size_t i = 3; i < image->rgba.size(); i += 4)
        if (image->rgba[i] < 255) {
            withAlpha_.insert(key);
            break;
        }
    const GLuint id = upload(*image);
    textures_.emplace(key, id);
    return id;
}

}  // namespace engine
