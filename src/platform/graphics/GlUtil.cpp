/*
 * Builds shader programs from source text, reports OpenGL errors through the log and holds the
 * drawable size in two file-wide integers. buildProgram runs both stages through compile and links
 * the results; on failure it deletes the GL objects it made and returns 0. The size is written by
 * noteDrawableSize and read back by drawableSize, with no lock between them.
 */
#include "platform/graphics/GlUtil.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/os/Log.h"

namespace eng::gl {
namespace {

GLuint compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one byte and zero-filled, so the log reads as an empty string when the driver
        // supplies none.
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        if (error)
            *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     " shader failed to compile: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint buildProgram(const char* vertexSrc, const char* fragmentSrc, std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSrc, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSrc, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only flags it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
        if (error) *error = std::string("shader program failed to link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

namespace {
int g_drawableW = 0, g_drawableH = 0;
}

void noteDrawableSize(int width, int height) {
    g_drawableW = width;
    g_drawableH = height;
}

void drawableSize(int* width, int* height) {
    *width = g_drawableW;
    *height = g_drawableH;
}

bool checkError(const char* where) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) return true;
    Log::warn(std::string("OpenGL error 0x") +
              [e] {
                  char buf[16];
                  std::snprintf(buf, sizeof buf, "%04x", unsigned(e));
                  return std::string(buf);
              }() +
              " in " + where);
    // GL may hold several error flags and each call clears one, so the rest are drained here;
    // otherwise a later check would report them under its own label.
    while (glGetError() != GL_NO_ERROR) {
    }
    return false;
}

}  // namespace eng::gl
