#pragma once
// A mesh uploaded to the GPU: vertex array, vertex and index buffers.
//
// The mesh programs read these attributes: 0 position, 1 normal, 2 texture coordinates, 3 the
// colour, 4 the emission (rgb) and whether the surface is unlit (w), 5..8 the model matrix's
// columns and 9..11 the normal matrix's. A primitive mesh has 0..2 per vertex and takes 3..11
// per instance from a buffer of InstanceData; a merged (batch) mesh has 0..4 per vertex and
// takes the matrices as constant attribute values for the whole draw.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/sdl/mesh_builder.h"

namespace engine {

inline constexpr GLuint kColorAttribute = 3;
inline constexpr GLuint kEmissiveAttribute = 4;
inline constexpr GLuint kModelAttribute = 5;         // four columns
inline constexpr GLuint kNormalMatrixAttribute = 9;  // three columns

struct InstanceData {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
    glm::vec4 emissive;  // w: 1 when unlit
};

struct BatchVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 emissive;  // w: 1 when unlit
};

class GlMesh {
public:
    GlMesh() = default;
    explicit GlMesh(const MeshData& data) { upload(data); }
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void upload(const MeshData& data);
    void upload(const std::vector<BatchVertex>& vertices,
                const std::vector<std::uint32_t>& indices);
    // Every triangle, once.
    void draw() const;
    // Every triangle, once for each of `count` instances read from `buffer` at `first`.
    void drawInstanced(GLuint buffer, std::size_t first, GLsizei count) const;
    // Some runs of the index list (counts and byte offsets), in one call.
    void drawRuns(const std::vector<GLsizei>& counts,
                  const std::vector<const void*>& offsets) const;
    GLsizei indexCount() const { return count_; }

private:
    void make();
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
};

}  // namespace engine
