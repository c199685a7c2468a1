// render/gl: the OpenGL ES 3 (or desktop GL 3.3 core) functions the GPU backend calls, taken at
// run time from whoever made the context (SDL_GL_GetProcAddress, eglGetProcAddress), so the
// program links against no GL library.
#pragma once
#include <string>

#include <GLES3/gl3.h>

namespace engine::render::gl {

// clang-format off
#define LUMEN_GL_FUNCTIONS(X) \
    X(glActiveTexture) \
    X(glAttachShader) \
    X(glBindAttribLocation) X(glBindBuffer) X(glBlitFramebuffer) X(glBindFramebuffer) X(glBindTexture) X(glBindVertexArray) \
    X(glBlendFuncSeparate) X(glBufferData) X(glBufferSubData) X(glCheckFramebufferStatus) X(glClear) X(glClearColor) \
    X(glCompileShader) X(glCreateProgram) X(glCreateShader) X(glDeleteBuffers) X(glDeleteFramebuffers) \
    X(glDeleteProgram) X(glDeleteShader) X(glDeleteTextures) X(glDeleteVertexArrays) X(glDisable) \
    X(glDrawArrays) X(glEnable) X(glEnableVertexAttribArray) X(glFinish) X(glFramebufferTexture2D) \
    X(glGenBuffers) X(glGenFramebuffers) X(glGenTextures) X(glGenVertexArrays) X(glGetError) X(glGetIntegerv) \
    X(glGetProgramInfoLog) X(glGetProgramiv) X(glGetShaderInfoLog) X(glGetShaderiv) X(glGetString) \
    X(glGetUniformLocation) X(glLinkProgram) X(glPixelStorei) X(glReadPixels) X(glScissor) \
    X(glShaderSource) X(glTexImage2D) X(glTexParameteri) X(glTexSubImage2D) X(glUniform1i) \
    X(glUniform2f) X(glUseProgram) X(glVertexAttribPointer) X(glViewport)
// clang-format on

struct GlApi {
#define LUMEN_GL_MEMBER(name) decltype(&::name) name = nullptr;
    LUMEN_GL_FUNCTIONS(LUMEN_GL_MEMBER)
#undef LUMEN_GL_MEMBER

    using GetProc = void* (*)(const char* name);
    // Fills every function from `getProc`; false with the first missing name in `*why`.
    bool Load(GetProc getProc, std::string* why);
};

}  // namespace engine::render::gl
