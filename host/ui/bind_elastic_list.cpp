// Script bindings of the elastic list, under LM_Game.
#include "engine/lua/Lua.h"
#include "host/ui/LMElasticList.h"

namespace lumen {

// Each Doc describes the Method just before it, and V names that method's parameters in the order
// of its C++ signature, so the three have to change together.
void BindElasticList(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using LM_Game::LMElasticList;
    // The class goes under the dotted name that bind_module.cpp also gives as the component's
    // second name. Slots and positions are 0-based here, unlike UIScrollPage's pages and the index
    // passed to UILayout's onUpdate, which start at 1.
    b.Class<LMElasticList>("LM_Game.LMElasticList")
        .Method("AddToStart", &LMElasticList::AddToStart, V{"ts", "childWidth", "isHorizontal"})
        .Doc("Destroys the current entries, sets width and direction, then adds the transforms.")
        .Method("AddToList", &LMElasticList::AddToList, V{"ts"})
        .Doc("Places the transforms in the slots after the current entries, without animation.")
        .Method("Refresh", &LMElasticList::Refresh, V{"pos"})
        .Doc("Removes the entries at the 0-based positions with an animation and closes the gaps.")
        .Method("DestroyChild", &LMElasticList::DestroyChild, V{"t"})
        .Doc("Drops and shrinks the transform over moveTime and destroys it 0.55 s later.")
        .Method("MoveChild", &LMElasticList::MoveChild, V{"t", "i"})
        .Doc("Glides the transform to the 0-based slot over moveTime.")
        .Method("Clean", &LMElasticList::Clean)
        .Doc("Destroys every entry at once and empties the list.");
}

}  // namespace lumen
