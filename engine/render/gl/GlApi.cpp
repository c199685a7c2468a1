/*
 * Fills the GL function table by name through a caller's lookup function, stopping at the first
 * name it cannot find.
 */
#include "engine/render/gl/GlApi.h"

#include <cstring>

namespace engine::render::gl {

bool GlApi::Load(GetProc getProc, std::string* why) {
    bool ok = true;
    // Each address becomes the member's function pointer, as POSIX lets dlsym's be used.
#define LUMEN_GL_LOAD(name)                                                       \
    if (ok) {                                                                     \
        void* p = getProc(#name);                                                 \
        if (!p) {                                                                 \
            ok = false;                                                           \
            if (why) *why = "the GL context has no " #name;                       \
        } else {                                                                  \
            std::memcpy(reinterpret_cast<void*>(&this->name), &p, sizeof(void*)); \
        }                                                                         \
    }
    // Expands to one guarded block per listed function, in list order. If glClear were the first
    // one missing, `why` would read "the GL context has no glClear", and the members after it
    // would keep their earlier values.
    LUMEN_GL_FUNCTIONS(LUMEN_GL_LOAD)
#undef LUMEN_GL_LOAD
    return ok;
}

}  // namespace engine::render::gl
