// animation: the module's descriptor: the sprite-sheet, sprite-list, easing and frame animations
// and the effect components for templates and scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "host/animation/EasyAnimation.h"
#include "host/animation/ImageFrameAnimation.h"
#include "host/animation/LMImageRecovery.h"
#include "host/animation/LMShowFlyingEccect001.h"
#include "host/animation/LMSpriteAnimation.h"
#include "host/animation/LMText.h"
#include "host/animation/LMTextListener.h"
#include "host/animation/LMUIButton.h"
#include "host/animation/UIImageAnimation.h"
#include "host/animation/UISpriteAnimation.h"

namespace lumen {

// Describes the animation components to the engine as one module: a path-like name and a function
// that fills in the LuaModule it receives. That function registers the C++ types first and hands
// over BindAnimation last, which supplies the members scripts can use.
void BindAnimation(engine::lua::LuaBinder& b);  // bind_animation.cpp

// A const at namespace scope is private to its source file by default; extern lets other files
// refer to the descriptor. The lambda registers nothing until it is called with a LuaModule.
extern const engine::Module ANIMATION_MODULE{"host/animation", [](engine::lua::LuaModule& m) {
                                                 // The four Component entries are the classes that
                                                 // BindAnimation binds, and a second string repeats
                                                 // the dotted class name used there, so both places
                                                 // must change together. The Type entries have no
                                                 // class binding in that function.
                                                 m.Component<UIImageAnimation>("UIImageAnimation")
                                                     .Component<UISpriteAnimation>("UISpriteAnimation")
                                                     .Type<ImageFrameAnimation>("ImageFrameAnimation")
                                                     .Type<EasyAnimationSpace::EasyAnimation>("EasyAnimation")
                                                     .Component<LM_Game::LMSpriteAnimation>("LMSpriteAnimation",
                                                                                            "LM_Game.LMSpriteAnimation")
                                                     .Type<LM_Game::LMShowFlyingEccect001>("LMShowFlyingEccect001")
                                                     .Component<LM_Game::LMText>("LMText", "LM_Game.LMText")
                                                     .Type<LM_Game::LMTextListener>("LMTextListener")
                                                     .Type<LM_Game::LMImageRecovery>("LMImageRecovery")
                                                     .Type<LM_Game::LMUIButton>("LMUIButton")
                                                     .Bind(&BindAnimation);
                                             }};

}  // namespace lumen
