/*
 * Uploads mesh data to OpenGL buffers and draws it whole, instanced or as a set of index runs.
 * Both uploads go through make(), which creates the objects once and binds them, then fill the
 * buffers and describe the vertex layout. uploadIndices leaves behind the count and index type
 * that the draw calls read, so an upload has to come before drawing.
 */
#include "sdl/gl_mesh.h"

#include <limits>

#include <glm/gtc/packing.hpp>

namespace engine {

namespace {

// The offset counts from the start of whichever buffer is bound to GL_ARRAY_BUFFER at this moment.
// Packed integer types are normalized, so shaders see them as fractions.
void attribute(GLuint location, GLint size, GLenum type, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, type == GL_FLOAT ? GL_FALSE : GL_TRUE, stride,
                          reinterpret_cast<void*>(offset));
}

void floats(GLuint location, GLint size, GLsizei stride, std::size_t offset) {
    attribute(location, size, GL_FLOAT, stride, offset);
}

}  // namespace

std::uint32_t packNormal(glm::vec3 n) {
    // A zero normal is packed as it is, since dividing by its length would give NaN.
    const float length = glm::length(n);
    return glm::packSnorm3x10_1x2(glm::vec4(length > 0.0f ? n / length : n, 0.0f));
}

// Ten bits each for x, y and z but two for w, so w keeps only 0, 1/3, 2/3 or 1. Values outside
// 0..1 are clamped; fitsUnit tells whether that would lose anything.
std::uint32_t packUnit(glm::vec4 v) {
    return glm::packUnorm3x10_1x2(v);
}

bool fitsUnit(glm::vec4 v) {
    return glm::all(glm::greaterThanEqual(v, glm::vec4(0.0f))) &&
           glm::all(glm::lessThanEqual(v, glm::vec4(1.0f)));
}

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
    // The vertex array comes first because it records the element buffer binding; the other order
    // would attach the indices to whatever array was bound before.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
}

void GlMesh::uploadIndices(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
    count_ = static_cast<GLsizei>(indices.size());
    // Indices start at 0, so 65536 vertices still fit 16 bits, the highest index being 65535.
    // Short indices halve the buffer.
    if (vertexCount <= std::numeric_limits<std::uint16_t>::max() + std::size_t{1}) {
        const std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
        indexType_ = GL_UNSIGNED_SHORT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(shorts.size() * sizeof(std::uint16_t)), shorts.data(),
                     GL_STATIC_DRAW);
    } else {
        indexType_ = GL_UNSIGNED_INT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
}

// A primitive's vertices stay as they are: a few hundred of them, shared by every instance.
void GlMesh::upload(const MeshData& data) {
    make();
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    uploadIndices(data.indices, data.vertices.size());
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    floats(0, 3, stride, offsetof(MeshVertex, position));
    floats(1, 3, stride, offsetof(MeshVertex, normal));
    floats(2, 2, stride, offsetof(MeshVertex, uv));
    glBindVertexArray(0);
}

void GlMesh::upload(const std::vector<BatchVertex>& vertices,
                    const std::vector<std::uint32_t>& indices) {
    make();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BatchVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    uploadIndices(indices, vertices.size());
    const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    floats(0, 3, stride, offsetof(BatchVertex, position));
    // OpenGL requires size 4 for these packed formats, even though a normal uses three components.
    attribute(1, 4, GL_INT_2_10_10_10_REV, stride, offsetof(BatchVertex, normal));
    floats(2, 2, stride, offsetof(BatchVertex, uv));
    attribute(kColorAttribute, 4, GL_UNSIGNED_INT_2_10_10_10_REV, stride,
              offsetof(BatchVertex, color));
    attribute(kEmissiveAttribute, 4, GL_UNSIGNED_INT_2_10_10_10_REV, stride,
              offsetof(BatchVertex, emissive));
    glBindVertexArray(0);
}

void GlMesh::draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, count_, indexType_, nullptr);
}

// Instances are read from an outside buffer, starting at element first. That start goes into the
// attribute offsets, so they are set again on each call. The colour and emissive locations are the
// ones a BatchVertex upload uses, so this call overwrites that layout.
void GlMesh::drawInstanced(GLuint buffer, std::size_t first, GLsizei count) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = first * sizeof(InstanceData);
    auto perInstance = [&](GLuint location, GLint size, std::size_t offset) {
        floats(location, size, stride, base + offset);
        // A divisor of 1 advances the attribute once per instance rather than per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute takes one location per column, hence four for the model matrix and three
    // for the normal matrix.
    for (GLuint c = 0; c < 4; ++c)
        perInstance(kModelAttribute + c, 4, offsetof(InstanceData, model) + c * sizeof(glm::vec4));
    for (GLuint c = 0; c < 3; ++c)
        perInstance(kNormalMatrixAttribute + c, 3,
                    offsetof(InstanceData, normalMatrix) + c * sizeof(glm::vec3));
    perInstance(kColorAttribute, 4, offsetof(InstanceData, color));
    perInstance(kEmissiveAttribute, 4, offsetof(InstanceData, emissive));
    glDrawElementsInstanced(GL_TRIANGLES, count_, indexType_, nullptr, count);
}

// Both lists need equal length. Offsets are in bytes and depend on the index type: a run starting
// at index 300 lies at 600 with short indices and at 1200 otherwise.
void GlMesh::drawRuns(const std::vector<GLsizei>& counts,
                      const std::vector<const void*>& offsets) const {
    glBindVertexArray(vao_);
    glMultiDrawElements(GL_TRIANGLES, counts.data(), indexType_, offsets.data(),
                        static_cast<GLsizei>(counts.size()));
}

}  // namespace engine
