// ui: the module's descriptor: the views, layouts, layers, scroll helpers and effects for
// templates and scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "engine/ui/bind_ui_values.h"
#include "host/ui/HyperlinkText.h"
#include "host/ui/LMElasticList.h"
#include "host/ui/MessageBox.h"
#include "host/ui/PreloadPreview.h"
#include "host/ui/PreloadView.h"
#include "host/ui/ScreenAdjustor.h"
#include "host/ui/ScrollRectAutoCenter.h"
#include "host/ui/ScrollRectStageCreate.h"
#include "host/ui/UIDepth.h"
#include "host/ui/UIGradient.h"
#include "host/ui/UILayoutHorizontal.h"
#include "host/ui/UILayoutHorizontalTiled.h"
#include "host/ui/UILayoutVertical.h"
#include "host/ui/UILayoutVerticalTiled.h"
#include "host/ui/UILineRenderer.h"
#include "host/ui/UIScrollPage.h"
#include "host/ui/UIScrollbar.h"

namespace lumen {

// These four are declared here by hand, not through a header. Each signature has to match the
// definition in the file named beside it, or the program won't link.
void BindHostUI(engine::lua::LuaBinder& b);       // bind_ui.cpp
void BindUILayouts(engine::lua::LuaBinder& b);    // bind_ui_layouts.cpp
void BindUIGraphics(engine::lua::LuaBinder& b);   // bind_ui_graphics.cpp
void BindElasticList(engine::lua::LuaBinder& b);  // bind_elastic_list.cpp

// The extern is needed: a const object at namespace scope is otherwise local to its own file, and
// no other file could refer to UI_MODULE.
extern const engine::Module UI_MODULE{"host/ui", [](engine::lua::LuaModule& m) {
                                          // Entries use Type, Class or Component, each with the
                                          // name it is registered under. UILayout goes in as a
                                          // Class, while the four concrete layouts are Components.
                                          // LMElasticList also passes its dotted name, which has
                                          // to stay equal to the one in BindElasticList. The Bind
                                          // entries only hand over function addresses; nothing is
                                          // bound at this point. For UIScrollPage and UIScrollbar
                                          // the fields are listed in the class's own Describe, and
                                          // the methods and callbacks in BindUILayouts, so a new
                                          // member belongs in one of those two places. A new bind
                                          // function needs both a declaration above and a Bind
                                          // entry here.
                                          m.Type<UIDepth>("UIDepth")
                                              .Type<ScreenAdjustor>("ScreenAdjustor")
                                              .Type<MessageBox>("MessageBox")
                                              .Class<UILayout>("UILayout")
                                              .Component<UILayoutVertical>("UILayoutVertical")
                                              .Component<UILayoutHorizontal>("UILayoutHorizontal")
                                              .Component<UILayoutVerticalTiled>("UILayoutVerticalTiled")
                                              .Component<UILayoutHorizontalTiled>("UILayoutHorizontalTiled")
                                              .Component<UIScrollPage>("UIScrollPage")
                                              .Component<UIScrollbar>("UIScrollbar")
                                              .Component<ScrollRectAutoCenter>("ScrollRectAutoCenter")
                                              .Component<ScrollRectStageCreate>("ScrollRectStageCreate")
                                              .Type<PreloadView>("PreloadView")
                                              .Type<PreloadPreview>("PreloadPreview")
                                              .Component<HyperlinkText>("HyperlinkText")
                                              .Component<UILineRenderer>("UILineRenderer")
                                              .Type<UIGradient>("UIGradient")
                                              .Component<LM_Game::LMElasticList>("LMElasticList", "LM_Game.LMElasticList")
                                              .Bind(&BindHostUI)
                                              .Bind(&BindUILayouts)
                                              .Bind(&BindUIGraphics)
                                              .Bind(&BindElasticList);
                                      }};

}  // namespace lumen
