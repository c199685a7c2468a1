// Script bindings of the elastic list, under LM_Game.
#include "engine/lua/Lua.h"
#include "host/ui/LMElasticList.h"

namespace lumen {

void BindElasticList(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using LM_Game::LMElasticList;
    using engine::Transform;
    b.Class<LMElasticList>("LM_Game.LMElasticList")
        .Doc("Keeps a row or column of objects evenly spaced and animates removals.")
        .Base<GameFramework::GFBehaviour>()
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
        .Method("Clean", &LMElasticList::Clean).Doc("Destroys every entry at once and empties the list.")
        .Property("moveTime", &LMElasticList::moveTime)
        .Doc("Seconds every animation of the list takes; 0.3 by default.")
        .Property("width", &LMElasticList::width).Doc("Size of one entry along the list; entries are width + 10 apart.")
        .Property("isHorizontal", &LMElasticList::isHorizontal)
        .Doc("True runs the list along x (towards negative x); false along y (downward).")
        .ReadOnly("childs", [](const LMElasticList& l) {
            std::vector<Transform*> out;
            for (const auto& c : l.childs) out.push_back(c.Get());
            return out;
        }).Doc("The entries in display order; a destroyed entry reads as nil.");
}

}  // namespace lumen
