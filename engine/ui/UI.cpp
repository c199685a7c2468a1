/*
 * Makes the toolkit's component types known by name to the type registry, and creates scene
 * objects that carry a UI rectangle. The registration has to run before anything looks these types
 * up by name.
 */
#include "engine/ui/UI.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/FrameRenderer.h"

namespace engine::ui {

void RegisterUITypes() {
    // The render types go in before the UI ones. The order below matters too: Graphic comes before
    // MaskableGraphic, Shadow before Outline, and Selectable before the Toggle built on it.
    render::RegisterRenderTypes();
    // Bases first: their fields are taken over by the types built on them.
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasScaler>("CanvasScaler");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    TypeRegistry::Register<Graphic>("Graphic");
    TypeRegistry::Register<MaskableGraphic>("MaskableGraphic");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<RawImage>("RawImage");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<Shadow>("Shadow");
    TypeRegistry::Register<Outline>("Outline");
    TypeRegistry::Register<Selectable>("Selectable");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<Scrollbar>("Scrollbar");
    TypeRegistry::Register<InputField>("InputField");
    TypeRegistry::Register<ScrollRect>("ScrollRect");
    TypeRegistry::Register<RectMask2D>("RectMask2D");
    TypeRegistry::Register<EventSystem>("EventSystem");
}

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
    // The RectTransform is handed over at creation, so the object starts with it as its transform.
    return GameObject::Create(name, parent, std::make_unique<RectTransform>());
}

}  // namespace engine::ui
