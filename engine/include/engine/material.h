#pragma once
// How a surface looks: a colour, an optional named texture, emission, and per texture property
// an offset and a scale (scrolling a texture is moving its offset).
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct TextureTransform {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
};

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    glm::vec3 emissive{0.0f};
    std::string texture;  // a procedural texture's name ("road", "grass", ...); empty for none
    bool unlit = false;   // skies and screen-facing cards ignore the light
    std::map<std::string, TextureTransform> textureTransforms;  // by property, "_MainTex" first

    glm::vec2 textureOffset(const std::string& property = "_MainTex") const {
        auto it = textureTransforms.find(property);
        return it == textureTransforms.end() ? glm::vec2(0.0f) : it->second.offset;
    }
    void setTextureOffset(const std::string& property, glm::vec2 offset) {
        textureTransforms[property].offset = offset;
    }
    glm::vec2 textureScale(const std::string& property = "_MainTex") const {
        auto it = textureTransforms.find(property);
        return it == textureTransforms.end() ? glm::vec2(1.0f) : it->second.scale;
    }
    void setTextureScale(const std::string& property, glm::vec2 scale) {
        textureTransforms[property].scale = scale;
    }
};

// Materials are shared between renderers the way scene content shares them; a renderer that
// changes its own copy first makes it unique (MeshRenderer::material()).
using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(glm::vec4 color, std::string texture = {}) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->texture = std::move(texture);
    return m;
}

}  // namespace engine
