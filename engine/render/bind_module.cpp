// render: the module's descriptor: cameras and world sprites for templates, and the loaders of
// images, sprites and fonts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

extern const Module RENDER_MODULE{"engine/render", [](lua::LuaModule& m) {
                                      m.Script("Engine")
                                          .Component<render::Camera>("Camera")
                                          .Component<render::Renderer>("Renderer")
                                          .Component<render::SpriteRenderer>("SpriteRenderer")
                                          .Register(&render::RegisterResourceLoaders);
                                  }};

}  // namespace engine
