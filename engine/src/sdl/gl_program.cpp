/*
 * Turns a vertex and a fragment source into a linked program, gathering the driver's log on
 * failure. Both stages are compiled with the same defines, then linked, and the id is stored only
 * once the link succeeds. Block binding works on that stored id, so it comes after a successful
 * build.
 */
#include "sdl/gl_program.h"

#include <vector>

namespace engine {

namespace {

GLuint compile(GLenum kind, const std::string& defines, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    // GLSL wants #version ahead of everything else, so the defines go after it and the source
    // carries no version line.
    const std::string header = "#version 330 core\n" + defines;
    const char* parts[] = {header.c_str(), source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero; with no log, one zero byte still makes
        // a valid empty string.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const std::string& defines, const char* vertexSource,
                      const char* fragmentSource, std::string& error) {
    std::string why;
    GLuint vs = compile(GL_VERTEX_SHADER, defines, vertexSource, why);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, defines, fragmentSource, why) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = std::string(name) + " " + why;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string(name) + " program: " + log;
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

void GlProgram::releaseCompiler() {
    // The call is core from GL 4.1 (epoxy reports 41); a 3.3 context (33) needs the extension.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
}

bool GlProgram::bindBlock(const char* block, GLuint binding) const {
    const GLuint index = glGetUniformBlockIndex(id_, block);
    if (index == GL_INVALID_INDEX) return false;
    glUniformBlockBinding(id_, index, binding);
    return true;
}

}  // namespace engine
