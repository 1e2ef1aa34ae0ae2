#pragma once
// A mesh uploaded to the GPU: vertex array, vertex and index buffers.
#include <epoxy/gl.h>

#include "engine/sdl/mesh_builder.h"

namespace engine {

class GlMesh {
public:
    GlMesh() = default;
    explicit GlMesh(const MeshData& data) { upload(data); }
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void upload(const MeshData& data);
    void draw() const;

private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
};

}  // namespace engine
