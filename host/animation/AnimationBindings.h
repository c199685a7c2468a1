// animation: the scripted animations as scripts see them (UIImageAnimation,
// UISpriteAnimation, LM_Game.LMSpriteAnimation, LM_Game.LMText). RegisterAnimationBindings adds
// them to the binding list, after util's GameFramework.GFBehaviour.
#pragma once

namespace lumen {

void RegisterAnimationBindings();

}  // namespace lumen
