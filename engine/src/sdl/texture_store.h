#pragma once
// The GPU copies of the procedural textures, by name. All are made when the renderer starts;
// a name that is not known is logged once and drawn as plain white.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>
#include <unordered_set>

#include "engine/procedural_textures.h"

namespace engine {

class TextureStore {
public:
    TextureStore() = default;
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // Uploads the given pictures, then makes any known one still missing.
    void makeAll(std::vector<NamedTexture> pictures = {});
    // The texture of that name; white for an empty or unknown name.
    GLuint get(const std::string& name);
    GLuint white() { return get("white"); }
    // Whether the picture has see-through parts (it then draws with blending).
    bool hasAlpha(const std::string& name) const { return withAlpha_.contains(name); }
    int uploaded() const { return static_cast<int>(textures_.size()); }

    // Uploads an RGBA picture whose rows run from the top; v = 1 is its top row.
    static GLuint upload(const TextureImage& image);

private:
    GLuint add(const std::string& name, const TextureImage& image);

    std::unordered_map<std::string, GLuint> textures_;
    std::unordered_set<std::string> withAlpha_;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
