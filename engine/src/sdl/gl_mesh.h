#pragma once
// A mesh uploaded to the GPU: vertex array, vertex and index buffers.
//
// The mesh programs read these attributes: 0 position, 1 normal, 2 texture coordinates, 3 the
// colour, 4 the emission (rgb) and whether the surface is unlit (w), 5..8 the model matrix's
// columns and 9..11 the normal matrix's. A primitive mesh has 0..2 per vertex and takes 3..11
// per instance from a buffer of InstanceData; a merged (batch) mesh has 0..4 per vertex and
// takes the matrices as constant attribute values for the whole draw.
//
// [Memory] A software rasteriser keeps buffer storage in the process's own memory, so every
// byte of a vertex is resident for as long as the mesh lives: the vertices are packed (normals
// and colours in 10 bits a component) and indices are 16 bits wherever a mesh has
// few enough vertices.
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

// A vertex of a merged mesh, 32 bytes. Colour and emission keep 10 bits a channel (a rounding
// of a tenth of a screen colour step) and 2 bits of alpha (merged parts are opaque), so only
// materials whose values lie in 0..1 can be merged (see fitsUnit).
struct BatchVertex {
    glm::vec3 position;
    std::uint32_t normal;  // GL_INT_2_10_10_10_REV, normalized; any length (the shader normalizes)
    glm::vec2 uv;
    std::uint32_t color;     // GL_UNSIGNED_INT_2_10_10_10_REV, normalized
    std::uint32_t emissive;  // the same; w: 1 when unlit
};
static_assert(sizeof(BatchVertex) == 32);

// The packed forms of a direction (made unit length first) and of values in 0..1.
std::uint32_t packNormal(glm::vec3 n);
std::uint32_t packUnit(glm::vec4 v);
// Whether these values lie in 0..1, the range packUnit keeps.
bool fitsUnit(glm::vec4 v);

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
    // Some runs of the index list (counts and offsets from indexOffset), in one call.
    void drawRuns(const std::vector<GLsizei>& counts,
                  const std::vector<const void*>& offsets) const;
    GLsizei indexCount() const { return count_; }
    // Where the index `first` of the list lies in the index buffer, as drawRuns takes it.
    const void* indexOffset(GLsizei first) const {
        const std::size_t bytes = indexType_ == GL_UNSIGNED_SHORT ? 2 : 4;
        return reinterpret_cast<const void*>(static_cast<std::size_t>(first) * bytes);
    }

private:
    void make();
    // Stores the indices, in 16 bits when every one fits.
    void uploadIndices(const std::vector<std::uint32_t>& indices, std::size_t vertexCount);
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
    GLenum indexType_ = GL_UNSIGNED_INT;
};

}  // namespace engine
