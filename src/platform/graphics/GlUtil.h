#pragma once
// Private to the graphics folder: OpenGL helpers shared by the renderers.
#include <epoxy/gl.h>

#include <string>

namespace eng::gl {

// Compiles and links a vertex + fragment program; returns 0 and an error on failure.
GLuint buildProgram(const char* vertexSrc, const char* fragmentSrc, std::string* error);
// Checks glGetError and logs the first error with a context label; true when clean.
bool checkError(const char* where);
// Remembers the size of the window's default framebuffer (the window keeps it current).
void noteDrawableSize(int width, int height);
// Last size given to noteDrawableSize, zero before any window exists.
void drawableSize(int* width, int* height);

}  // namespace eng::gl
