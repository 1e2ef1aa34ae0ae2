#pragma once
// A linked GLSL program and its uniform locations, looked up once by name.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links GLSL 3.30 sources, each preceded by `defines` (lines of "#define");
    // on failure `error` holds the driver's log and the program is empty.
    bool build(const char* name, const std::string& defines, const char* vertexSource,
               const char* fragmentSource, std::string& error);
    // A program not built (yet, or refused by the driver) takes no uniforms: GL would flag
    // each as an error, and the frame's read-back checks for errors.
    void use() const {
        if (id_) glUseProgram(id_);
    }
    bool built() const { return id_ != 0; }
    GLint at(const char* uniform);  // -1 (ignored by GL) for an unknown name

    void set(const char* u, float v) {
        if (id_) glUniform1f(at(u), v);
    }
    void set(const char* u, int v) {
        if (id_) glUniform1i(at(u), v);
    }
    void set(const char* u, const glm::vec2& v) {
        if (id_) glUniform2f(at(u), v.x, v.y);
    }
    void set(const char* u, const glm::vec3& v) {
        if (id_) glUniform3f(at(u), v.x, v.y, v.z);
    }
    void set(const char* u, const glm::vec4& v) {
        if (id_) glUniform4f(at(u), v.x, v.y, v.z, v.w);
    }
    void set(const char* u, const glm::mat3& m) {
        if (id_) glUniformMatrix3fv(at(u), 1, GL_FALSE, &m[0][0]);
    }
    void set(const char* u, const glm::mat4& m) {
        if (id_) glUniformMatrix4fv(at(u), 1, GL_FALSE, &m[0][0]);
    }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
