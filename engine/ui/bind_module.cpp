// ui: the module's descriptor: every UI component type for templates ("RectTransform" in place
// of the plain transform) and the UI toolkit for scripts, by family.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "engine/ui/UI.h"

namespace engine {

namespace lua {
void BindUIValues(LuaBinder& b);       // bind_ui_values.cpp
void BindUIRects(LuaBinder& b);        // bind_ui.cpp
void BindUIGraphics(LuaBinder& b);     // bind_ui_graphic.cpp
void BindUIControls(LuaBinder& b);     // bind_ui_controls.cpp
void BindUIScrolling(LuaBinder& b);    // bind_ui_scroll.cpp
void BindUIEventSystem(LuaBinder& b);  // bind_ui_events.cpp
}  // namespace lua

extern const Module UI_MODULE{"engine/ui", [](lua::LuaModule& m) {
                                  using namespace ui;
                                  m.Script("Engine.UI")
                                      .Type<RectTransform>("RectTransform")
                                      .Component<Canvas>("Canvas")
                                      .Type<CanvasScaler>("CanvasScaler")
                                      .Component<CanvasGroup>("CanvasGroup")
                                      .Type<GraphicRaycaster>("GraphicRaycaster")
                                      .Component<Graphic>("Graphic")
                                      .Type<MaskableGraphic>("MaskableGraphic")
                                      .Type<Image>("Image")
                                      .Type<RawImage>("RawImage")
                                      .Type<Text>("Text")
                                      .Type<Shadow>("Shadow")
                                      .Type<Outline>("Outline")
                                      .Component<Selectable>("Selectable")
                                      .Component<Button>("Button")
                                      .Component<Toggle>("Toggle")
                                      .Component<Slider>("Slider")
                                      .Component<Scrollbar>("Scrollbar")
                                      .Component<InputField>("InputField")
                                      .Component<ScrollRect>("ScrollRect")
                                      .Type<RectMask2D>("RectMask2D")
                                      .Component<EventSystem>("EventSystem")
                                      .Bind(&lua::BindUIValues)
                                      .Bind(&lua::BindUIRects)
                                      .Bind(&lua::BindUIGraphics)
                                      .Bind(&lua::BindUIControls)
                                      .Bind(&lua::BindUIScrolling)
                                      .Bind(&lua::BindUIEventSystem);
                              }};

}  // namespace engine
