/*
 * Ties the animation components to the strings under which the engine's type registry knows them.
 * One call enters them all, and it has to happen before a template that names one of these
 * components is built.
 */
#include "host/animation/AnimationTypes.h"

#include "engine/core/TypeRegistry.h"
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

void RegisterAnimationTypes() {
    using engine::TypeRegistry;
    // The strings leave out the C++ namespaces, so components from GameFramework,
    // EasyAnimationSpace and LM_Game share one flat set of names. Changing a string breaks the
    // templates that use it, while renaming the C++ class does not.
    TypeRegistry::Register<GameFramework::GFBehaviour>("GFBehaviour");
    TypeRegistry::Register<UIImageAnimation>("UIImageAnimation");
    TypeRegistry::Register<UISpriteAnimation>("UISpriteAnimation");
    TypeRegistry::Register<ImageFrameAnimation>("ImageFrameAnimation");
    TypeRegistry::Register<EasyAnimationSpace::EasyAnimation>("EasyAnimation");
    TypeRegistry::Register<LM_Game::LMSpriteAnimation>("LMSpriteAnimation");
    TypeRegistry::Register<LM_Game::LMShowFlyingEccect001>("LMShowFlyingEccect001");
    TypeRegistry::Register<LM_Game::LMText>("LMText");
    TypeRegistry::Register<LM_Game::LMTextListener>("LMTextListener");
    TypeRegistry::Register<LM_Game::LMImageRecovery>("LMImageRecovery");
    TypeRegistry::Register<LM_Game::LMUIButton>("LMUIButton");
}

}  // namespace lumen
