/*
 * Opens libEGL at run time and builds an OpenGL ES 3 context that needs no window or surface.
 * Create goes from library to display, config and context, makes the context current, then fills
 * the GlApi table through eglGetProcAddress. A failed step returns null with a reason, and the
 * half-built object's destructor releases what was already stored in it. The function table is one
 * process-wide static, shared by Create, GetProc and the destructor.
 */
#include "engine/render/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/core/SharedLibrary.h"

namespace engine::render::gl {

namespace {

// clang-format off
#define LUMEN_EGL_FUNCTIONS(X) \
    X(eglGetProcAddress) \
    X(eglGetDisplay) \
    X(eglInitialize) X(eglTerminate) X(eglBindAPI) X(eglChooseConfig) X(eglCreateContext) X(eglDestroyContext) \
    X(eglMakeCurrent) X(eglCreatePbufferSurface) X(eglDestroySurface) X(eglGetError) X(eglQueryString)
// clang-format on

struct Egl {
    LUMEN_EGL_FUNCTIONS(LUMEN_LIBRARY_FUNCTION)
};
const char* const EGL_NAMES[] = {LUMEN_EGL_FUNCTIONS(LUMEN_LIBRARY_FUNCTION_NAME)};

// The library is tried once per process; a failure is remembered, so later calls return null with
// the same reason.
const Egl* LoadEgl(std::string* why) {
    static Egl egl;
    static bool loaded = false;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        loaded = LoadTable("libEGL.so.1", EGL_NAMES, egl, &failure);
    }
    if (!loaded && why) *why = failure;
    return loaded ? &egl : nullptr;
}

// A plain function, so that its address fits GlApi::GetProc, which can carry no state.
void* GetProc(const char* name) {
    const Egl* egl = LoadEgl(nullptr);
    return egl ? reinterpret_cast<void*>(egl->eglGetProcAddress(name)) : nullptr;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::Create(std::string* why) {
    const Egl* egl = LoadEgl(why);
    if (!egl) return nullptr;
    std::unique_ptr<EglContext> c(new EglContext());
    EGLDisplay display = EGL_NO_DISPLAY;
    // Mesa's surfaceless platform needs no display server; otherwise the default display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(egl->eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Without a display this asks for client extensions; an EGL that lacks them returns null,
    // hence the check below.
    const char* extensions = egl->eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (getPlatformDisplay && extensions &&
        std::string(extensions).find("EGL_MESA_platform_surfaceless") != std::string::npos)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = egl->eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !egl->eglInitialize(display, &major, &minor)) {
        if (why) *why = "EGL has no display to draw on";
        return nullptr;
    }
    // Stored as soon as it is initialized, so that each later early return terminates the display
    // through the destructor.
    c->mDisplay = display;
    // eglCreateContext makes a context for the API bound on this thread, so this comes first.
    egl->eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES3_BIT,
                             EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    egl->eglChooseConfig(display, wanted, &config, 1, &count);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // If no config matched, count stays 0 and a null config is passed; a refusal then shows up as
    // EGL_NO_CONTEXT.
    EGLContext context = egl->eglCreateContext(display, count > 0 ? config : nullptr, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        if (why) *why = "EGL cannot make an OpenGL ES 3 context (error " + std::to_string(egl->eglGetError()) + ")";
        return nullptr;
    }
    c->mContext = context;
    // The frame is drawn into a framebuffer of its own: no surface is needed.
    if (!egl->eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        if (why) *why = "EGL cannot make its context current without a surface";
        return nullptr;
    }
    // Runs last because the functions are looked up for the context just made current.
    if (!c->mApi.Load(&GetProc, why)) return nullptr;
    return c;
}

EglContext::~EglContext() {
    const Egl* egl = LoadEgl(nullptr);
    if (!egl || !mDisplay) return;
    // EGL defers destroying a context while it is current, so it is released from this thread
    // first.
    egl->eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (mContext) egl->eglDestroyContext(mDisplay, mContext);
    egl->eglTerminate(mDisplay);
}

// Needs the context current on the calling thread; a null string becomes "unknown".
std::string EglContext::renderer() const {
    const GLubyte* r = mApi.glGetString ? mApi.glGetString(GL_RENDERER) : nullptr;
    return r ? reinterpret_cast<const char*>(r) : "unknown";
}

}  // namespace engine::render::gl
