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
    // Each entry keeps its slot, a destroyed one as a null pointer, so index i here is index i in
    // the component. Skipping dead entries would shift the later ones and break lists that are
    // paired by index, such as childs and childController below. The vector is built anew on every
    // read, so a script that edits the list must assign it back to change the component.
    std::vector<T*> out;
    out.reserve(refs.size());
    for (auto& r : refs) out.push_back(r.Get());
    return out;
}

// The way back for the list setters: the braces choose the vector's iterator-range constructor,
// which turns each pointer into a Ref in order. The result replaces the whole field, so a script
// assigns the full list and not only the entries it wants to add.
template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& objects) {
    return {objects.begin(), objects.end()};
}

// Binds both classes in one call. Single references and lists pass through lambda pairs, since the
// fields hold Ref wrappers while scripts exchange plain object pointers; the plain bool and
// integers bind by member pointer.
void BindBallMachine(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using engine::Rigidbody2D;
    using engine::Transform;
    using R = RigidBodyBallRoot;

    // Scripts have no property for OnEndAction, endBallPos or endRoot, so the end callback is set
    // through OnEnd. Writing open changes the bare flag and runs none of the reset that OnStart
    // does, so OnStart is the normal way to begin. forces governs only the push on low balls: the
    // end ball's push is the constant END_PUSH.
    b.Class<R>("RigidBodyBallRoot")
        .Doc("A ball-drawing machine: pushes low balls about until an end ball reaches its trigger.")
        .Base<engine::Behaviour>()
        .Method("ReSet", &R::ReSet)
        .Doc("Stops the machine, hides the end ball back at its start and recentres balls far outside.")
        .Method("OnStart", &R::OnStart).Doc("Resets the machine and starts pushing the balls.")
        .Method("OnEnd", &R::OnEnd, V{"_a"})
        .Callback<void(engine::GameObject*)>({"ball"})
        .Doc("Shows the end ball and pushes it right; calls the function with it when it arrives.")
        .Method("OnTriggerEnter2D", &R::OnTriggerEnter2D, V{"collision"})
        .Doc("Stops the machine, freezes the end ball and calls the OnEnd function once.")
        .Property("balls", [](const R& r) { return Objects(r.balls); },
                  [](R& r, std::vector<Rigidbody2D*> v) { r.balls = Refs(v); })
        .Doc("The tumbling balls; a destroyed entry reads as nil.")
        .Property("endBall", [](const R& r) { return r.endBall.Get(); }, [](R& r, Rigidbody2D* v) { r.endBall = v; })
        .Doc("The ball shown and pushed to the trigger at the end of a draw.")
        .Property("bottom", [](const R& r) { return r.bottom.Get(); }, [](R& r, Transform* v) { r.bottom = v; })
        .Doc("The transform the push directions start from.")
        .Property("tops", [](const R& r) { return Objects(r.tops); },
                  [](R& r, std::vector<Transform*> v) { r.tops = Refs(v); })
        .Doc("The transforms a low ball is pushed towards, one picked at random each frame.")
        .Property("boxs", [](const R& r) { return r.boxs.Get(); }, [](R& r, engine::GameObject* v) { r.boxs = v; })
        .Doc("The object shown only while this machine is the front panel of a Disk.")
        .Property("open", &R::open).Doc("True while the machine runs and pushes its balls.")
        .Property("forces", &R::forces).Doc("Strength of the push on a low ball; 10000 by default.")
        .Property("lc", &R::lc).Doc("Local height below which a ball is pushed; 30 by default.");

    // childs and childController are assigned separately but belong together by position: the
    // panel at index 2 of childs needs its machine at index 2 of childController. Reordering one
    // list calls for the same change in the other.
    b.Class<Disk>("Disk").Doc("A carousel of panels round a tilted disk; only the front panel's balls move.")
        .Base<engine::Behaviour>()
        .Method("Left", &Disk::Left)
        .Doc("Turns the disk 120 degrees one way over 0.5 s; answers the new target angle in degrees.")
        .Method("Right", &Disk::Right)
        .Doc("Turns the disk 120 degrees the other way over 0.5 s; answers the new target angle.")
        .Property("b", [](const Disk& d) { return d.b.Get(); }, [](Disk& d, Transform* v) { d.b = v; })
        .Doc("The marker at the back of the disk; panels shrink towards it.")
        .Property("f", [](const Disk& d) { return d.f.Get(); }, [](Disk& d, Transform* v) { d.f = v; })
        .Doc("The marker at the front of the disk.")
        .Property("childs", [](const Disk& d) { return Objects(d.childs); },
                  [](Disk& d, std::vector<Transform*> v) { d.childs = Refs(v); })
        .Doc("The panels, each with a canvas and a child \"Text\"; a destroyed entry reads as nil.")
        .Property("childController", [](const Disk& d) { return Objects(d.childController); },
                  [](Disk& d, std::vector<R*> v) { d.childController = Refs(v); })
        .Doc("The ball machine of each panel, at the same index as childs.");
}

}  // namespace

// Only puts the function on the list; the class entries are made when the list calls it with a
// binder. The one name BallMachine covers both the machine and the disk.
void RegisterBallMachineBindings() { engine::lua::LuaBindings::Add("BallMachine", BindBallMachine); }

}  // namespace lumen
