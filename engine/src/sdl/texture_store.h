#pragma once
// The GPU copies of the procedural textures, by name. Pictures made beforehand wait here until
// they are first drawn (or uploaded ahead, one at a time); any other known name is made when
// first drawn. A name that is not known is logged once and drawn as plain white. Once uploaded,
// the driver holds the only copy of a picture.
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

    // Pictures made elsewhere, kept until they are drawn; names already uploaded are skipped.
    void offer(std::vector<NamedTexture> pictures);
    // Uploads one offered picture; false when none waits.
    bool uploadOne();
    // Makes and uploads one known picture that was neither offered nor drawn; false when none.
    bool makeOne();
    // The texture of that name; white for an empty or unknown name.
    GLuint get(const std::string& name);
    GLuint white() { return get("white"); }
    // Whether the picture has see-through parts (it then draws with blending); asks for the
    // picture first, so that the answer is right before it was ever drawn.
    bool hasAlpha(const std::string& name);
    int uploaded() const { return static_cast<int>(textures_.size()); }
    // Whether the texture is white all over: it changes nothing a colour is multiplied by, so a
    // surface with it can skip the texture fetch.
    bool plainWhite(GLuint id) const { return white_.contains(id); }

    // Uploads an RGBA picture whose rows run from the top; v = 1 is its top row.
    static GLuint upload(const TextureImage& image);

private:
    GLuint add(const std::string& name, const TextureImage& image);

    std::unordered_map<std::string, GLuint> textures_;
    std::unordered_map<std::string, TextureImage> offered_;
    std::unordered_set<std::string> withAlpha_;
    std::unordered_set<GLuint> white_;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
