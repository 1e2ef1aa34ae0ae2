#pragma once
// A linked GLSL program. Callers look a uniform's location up once, after building, and set it
// through that number: a lookup by name on every draw costs more than the draw's own state.
#include <epoxy/gl.h>

#include <string>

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
    // A program not built (refused by the driver) takes no uniforms.
    void use() const {
        if (id_) glUseProgram(id_);
    }
    bool built() const { return id_ != 0; }
    GLuint id() const { return id_; }
    // -1 (ignored by GL) for an unknown name.
    GLint at(const char* uniform) const { return glGetUniformLocation(id_, uniform); }
    // Ties the named uniform block to a binding point; false if the program has no such block.
    bool bindBlock(const char* block, GLuint binding) const;

    // Once every program is built: lets the driver drop what its compiler keeps between
    // compiles (Mesa keeps its whole library of built-in functions, some 6 MB). A later build
    // still works, paying for that library again.
    static void releaseCompiler();
    static void set(GLint u, float v) { glUniform1f(u, v); }
    static void set(GLint u, int v) { glUniform1i(u, v); }
    static void set(GLint u, const glm::vec2& v) { glUniform2f(u, v.x, v.y); }
    static void set(GLint u, const glm::vec3& v) { glUniform3f(u, v.x, v.y, v.z); }
    static void set(GLint u, const glm::vec4& v) { glUniform4f(u, v.x, v.y, v.z, v.w); }

private:
    GLuint id_ = 0;
};

}  // namespace engine
