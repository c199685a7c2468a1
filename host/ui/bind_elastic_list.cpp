// Script bindings of the elastic list, under LM_Game.
#include "engine/lua/Lua.h"
#include "host/ui/ElasticListRegistration.h"
#include "host/ui/LMElasticList.h"

namespace lumen {

namespace {

void BindElasticList(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    using LM_Game::LMElasticList;
    using engine::Transform;
    b.Class<LMElasticList>("LM_Game.LMElasticList")
        .Base<GameFramework::GFBehaviour>()
        .Method("AddToStart", &LMElasticList::AddToStart, V{"ts", "childWidth", "isHorizontal"})
        .Method("AddToList", &LMElasticList::AddToList, V{"ts"})
        .Method("Refresh", &LMElasticList::Refresh, V{"pos"})
        .Method("DestroyChild", &LMElasticList::DestroyChild, V{"t"})
        .Method("MoveChild", &LMElasticList::MoveChild, V{"t", "i"})
        .Method("Clean", &LMElasticList::Clean)
        .Property("moveTime", &LMElasticList::moveTime)
        .Property("width", &LMElasticList::width)
        .Property("isHorizontal", &LMElasticList::isHorizontal)
        .ReadOnly("childs", [](const LMElasticList& l) {
            std::vector<Transform*> out;
            for (const auto& c : l.childs) out.push_back(c.Get());
            return out;
        });
}

}  // namespace

void RegisterElasticListBindings() { engine::lua::LuaBindings::Add("ElasticList", &BindElasticList); }

}  // namespace lumen
