// Script bindings of the ball machine and the spinning disk.
#include <functional>
#include <string>
#include <vector>

#include "engine/lua/Lua.h"
#include "engine/lua/LuaBindings.h"
#include "host/gameplay/BallMachineBindings.h"
#include "host/gameplay/Disk.h"
#include "engine/physics2d/Collider2D.h"
#include "host/gameplay/RigidBodyBallRoot.h"

namespace lumen {

namespace {

// Lists of references cross as arrays of objects; a destroyed entry reads as nil.
template <class T>
std::vector<T*> Objects(const std::vector<engine::Ref<T>>& refs) {
    std::vector<T*> out;
    out.reserve(refs.size());
    for (auto& r : refs) out.push_back(r.Get());
    return out;
}

template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& objects) {
    return {objects.begin(), objects.end()};
}

void BindBallMachine(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    using engine::Rigidbody2D;
    using engine::Transform;
    using R = RigidBodyBallRoot;

    b.Class<R>("RigidBodyBallRoot")
        .Base<engine::Behaviour>()
        .Method("ReSet", &R::ReSet)
        .Method("OnStart", &R::OnStart)
        .Method("OnEnd", &R::OnEnd, V{"_a"})
        .Method("OnTriggerEnter2D", &R::OnTriggerEnter2D, V{"collision"})
        .Property("balls", [](const R& r) { return Objects(r.balls); },
                  [](R& r, std::vector<Rigidbody2D*> v) { r.balls = Refs(v); })
        .Property("endBall", [](const R& r) { return r.endBall.Get(); }, [](R& r, Rigidbody2D* v) { r.endBall = v; })
        .Property("bottom", [](const R& r) { return r.bottom.Get(); }, [](R& r, Transform* v) { r.bottom = v; })
        .Property("tops", [](const R& r) { return Objects(r.tops); },
                  [](R& r, std::vector<Transform*> v) { r.tops = Refs(v); })
        .Property("boxs", [](const R& r) { return r.boxs.Get(); }, [](R& r, engine::GameObject* v) { r.boxs = v; })
        .Property("open", &R::open)
        .Property("forces", &R::forces)
        .Property("lc", &R::lc);

    b.Class<Disk>("Disk")
        .Base<engine::Behaviour>()
        .Method("Left", &Disk::Left)
        .Method("Right", &Disk::Right)
        .Property("b", [](const Disk& d) { return d.b.Get(); }, [](Disk& d, Transform* v) { d.b = v; })
        .Property("f", [](const Disk& d) { return d.f.Get(); }, [](Disk& d, Transform* v) { d.f = v; })
        .Property("childs", [](const Disk& d) { return Objects(d.childs); },
                  [](Disk& d, std::vector<Transform*> v) { d.childs = Refs(v); })
        .Property("childController", [](const Disk& d) { return Objects(d.childController); },
                  [](Disk& d, std::vector<R*> v) { d.childController = Refs(v); });
}

}  // namespace

void RegisterBallMachineBindings() { engine::lua::LuaBindings::Add("BallMachine", BindBallMachine); }

}  // namespace lumen
