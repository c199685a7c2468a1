// Script bindings of the ball machine and the spinning disk: their members beyond the fields
// their descriptors give (RigidBodyBallRoot.h, Disk.h).
#include "engine/lua/Lua.h"
#include "engine/physics2d/Collider2D.h"
#include "host/gameplay/Disk.h"
#include "host/gameplay/RigidBodyBallRoot.h"

namespace lumen {

void BindBallMachine(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using R = RigidBodyBallRoot;

    b.Class<R>("RigidBodyBallRoot")
        .Method("ReSet", &R::ReSet)
        .Doc("Stops the machine, hides the end ball back at its start and recentres balls far outside.")
        .Method("OnStart", &R::OnStart)
        .Doc("Resets the machine and starts pushing the balls.")
        .Method("OnEnd", &R::OnEnd, V{"_a"})
        .Callback<void(engine::GameObject*)>({"ball"})
        .Doc("Shows the end ball and pushes it right; calls the function with it when it arrives.")
        .Method("OnTriggerEnter2D", &R::OnTriggerEnter2D, V{"collision"})
        .Doc("Stops the machine, freezes the end ball and calls the OnEnd function once.");

    b.Class<Disk>("Disk")
        .Method("Left", &Disk::Left)
        .Doc("Turns the disk 120 degrees one way over 0.5 s; answers the new target angle in degrees.")
        .Method("Right", &Disk::Right)
        .Doc("Turns the disk 120 degrees the other way over 0.5 s; answers the new target angle.");
}

}  // namespace lumen
