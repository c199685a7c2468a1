// render/gl: an OpenGL ES 3 context without a display (EGL on Mesa's surfaceless platform, or a
// pbuffer), so a headless run draws through the GPU path too. libEGL is opened at run time.
#pragma once
#include <memory>
#include <string>

#include "engine/render/gl/GlApi.h"

namespace engine::render::gl {

class EglContext {
public:
    // A current context on the calling thread, or null with the reason in `*why`.
    static std::unique_ptr<EglContext> Create(std::string* why);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    const GlApi& api() const { return mApi; }
    // The GL_RENDERER string, for the log.
    std::string renderer() const;

private:
    EglContext() = default;
    GlApi mApi;
    void* mDisplay = nullptr;
    void* mContext = nullptr;
};

}  // namespace engine::render::gl
