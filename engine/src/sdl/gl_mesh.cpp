#include "sdl/gl_mesh.h"

namespace engine {

namespace {

void floats(GLuint location, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
}

}  // namespace

GlMesh::~GlMesh() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlMesh::make() {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
}

void GlMesh::upload(const MeshData& data) {
    make();
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    floats(0, 3, stride, offsetof(MeshVertex, position));
    floats(1, 3, stride, offsetof(MeshVertex, normal));
    floats(2, 2, stride, offsetof(MeshVertex, uv));
    glBindVertexArray(0);
    count_ = static_cast<GLsizei>(data.indices.size());
}

void GlMesh::upload(const std::vector<BatchVertex>& vertices,
                    const std::vector<std::uint32_t>& indices) {
    make();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BatchVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    floats(0, 3, stride, offsetof(BatchVertex, position));
    floats(1, 3, stride, offsetof(BatchVertex, normal));
    floats(2, 2, stride, offsetof(BatchVertex, uv));
    floats(kColorAttribute, 4, stride, offsetof(BatchVertex, color));
    floats(kEmissiveAttribute, 4, stride, offsetof(BatchVertex, emissive));
    glBindVertexArray(0);
    count_ = static_cast<GLsizei>(indices.size());
}

void GlMesh::draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

void GlMesh::drawInstanced(GLuint buffer, std::size_t first, GLsizei count) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = first * sizeof(InstanceData);
    auto perInstance = [&](GLuint location, GLint size, std::size_t offset) {
        floats(location, size, stride, base + offset);
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint c = 0; c < 4; ++c)
        perInstance(kModelAttribute + c, 4, offsetof(InstanceData, model) + c * sizeof(glm::vec4));
    for (GLuint c = 0; c < 3; ++c)
        perInstance(kNormalMatrixAttribute + c, 3,
                    offsetof(InstanceData, normalMatrix) + c * sizeof(glm::vec3));
    perInstance(kColorAttribute, 4, offsetof(InstanceData, color));
    perInstance(kEmissiveAttribute, 4, offsetof(InstanceData, emissive));
    glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
}

void GlMesh::drawRuns(const std::vector<GLsizei>& counts,
                      const std::vector<const void*>& offsets) const {
    glBindVertexArray(vao_);
    glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(),
                        static_cast<GLsizei>(counts.size()));
}

}  // namespace engine
