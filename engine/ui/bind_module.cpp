// ui: the module's descriptor: every UI component type for templates ("RectTransform" in place
// of the plain transform) and the UI toolkit for scripts, by family.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "engine/render/AssetRefs.h"
#include "engine/ui/UI.h"

namespace engine {

namespace lua {
// These six declarations are written out here because no header included above is relied on for
// them. The parameter list must match the definition in the named file: a mismatch still compiles
// here and only shows up as an unresolved symbol at link time.
void BindUIValues(LuaBinder& b);       // bind_ui_values.cpp
void BindUIRects(LuaBinder& b);        // bind_ui.cpp
void BindUIGraphics(LuaBinder& b);     // bind_ui_graphic.cpp
void BindUIControls(LuaBinder& b);     // bind_ui_controls.cpp
void BindUIScrolling(LuaBinder& b);    // bind_ui_scroll.cpp
void BindUIEventSystem(LuaBinder& b);  // bind_ui_events.cpp
}  // namespace lua

// A const object at namespace scope has internal linkage by default, so without extern no other
// source file could link to UI_MODULE. The lambda captures nothing and registers nothing by
// itself; the registrations happen when it is called with a LuaModule.
extern const Module UI_MODULE{"engine/ui", [](lua::LuaModule& m) {
                                  using namespace ui;
                                  // One chain on one LuaModule: the quoted names are the ones
                                  // templates write, so renaming one breaks the templates that use
                                  // it, even if the C++ type keeps its name. A new family of
                                  // script bindings needs two edits, a declaration above and a
                                  // Bind entry at the end of this chain; with the declaration
                                  // alone it would build, but nothing here would hand it over and
                                  // scripts would not see it.
                                  m.Script("Engine.UI")
                                      .Component<RectTransform>("RectTransform")
                                      .Component<Canvas>("Canvas")
                                      .Component<CanvasScaler>("CanvasScaler")
                                      .Component<CanvasGroup>("CanvasGroup")
                                      .Type<GraphicRaycaster>("GraphicRaycaster")
                                      .Component<Graphic>("Graphic")
                                      .Component<MaskableGraphic>("MaskableGraphic")
                                      .Component<Image>("Image")
                                      .Component<RawImage>("RawImage")
                                      .Component<Text>("Text")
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
                                      .Register(&render::AssetRefs::RegisterViews)  // images' sprite and texture
                                      .Bind(&lua::BindUIValues)
                                      .Bind(&lua::BindUIRects)
                                      .Bind(&lua::BindUIGraphics)
                                      .Bind(&lua::BindUIControls)
                                      .Bind(&lua::BindUIScrolling)
                                      .Bind(&lua::BindUIEventSystem);
                              }};

}  // namespace engine
