// lua: the engine's own bindings: Engine (objects, scene, transforms, value types, time,
// preferences, resources, application, 2D physics), Engine.UI (the UI toolkit) and Tween (the tween
// library). RegisterEngineBindings adds them to the binding list once.
#pragma once

namespace engine::lua {

class LuaBinder;

void RegisterEngineBindings();

void BindCore(LuaBinder& b);
void BindValueTypes(LuaBinder& b);
void BindAssets(LuaBinder& b);
void BindAudio(LuaBinder& b);
void BindPhysics2D(LuaBinder& b);
void BindUI(LuaBinder& b);
// The UI toolkit by family, in the order BindUI binds them.
void BindUIRects(LuaBinder& b);
void BindUIGraphics(LuaBinder& b);
void BindUIControls(LuaBinder& b);
void BindUIScrolling(LuaBinder& b);
void BindUIEventSystem(LuaBinder& b);
void BindTween(LuaBinder& b);

}  // namespace engine::lua
