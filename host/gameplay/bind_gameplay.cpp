// Script bindings of the path finders and their cells.
#include <memory>
#include <string>

#include "engine/lua/Lua.h"
#include "host/gameplay/AStar.h"
#include "host/gameplay/AStarPoint.h"
#include "host/gameplay/GameplayBindings.h"
#include "host/gameplay/MapPoint.h"
#include "host/gameplay/NewAStar.h"

namespace lumen {

namespace {

void BindGameplay(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;

    // Map texts cross as std::string: a string_view has no reading conversion.
    b.Class<AStar>("AStar")
        .Static("New", [](const std::string& mapdata) { return std::make_shared<AStar>(mapdata); }, V{"mapdata"})
        .Method("SetMapWidthAndHeigth", &AStar::SetMapWidthAndHeigth, V{"_w", "_h"})
        .Method("GetPosition", &AStar::GetPosition, V{"_point"})
        .Method("GetPointCan", &AStar::GetPointCan, V{"x", "y"})
        .Method("RandomCanRun", &AStar::RandomCanRun)
        .Method("CanMove", &AStar::CanMove, V{"_x", "_y"})
        .Method("FindPath", &AStar::FindPath, V{"_start", "_end"});

    b.Class<AStarPoint>("AStarPoint")
        .Constructor<>()
        .Constructor<int32_t, int32_t>(V{"_x", "_y"})
        .Method("IsEqual", &AStarPoint::IsEqual, V{"_a"})
        .Method("Distance", &AStarPoint::Distance, V{"_a"})
        // Answers the script's own shared handle rather than a bare pointer into it, so the
        // answer keeps the cell alive like the receiver does.
        .Method("Finded", [](const AStarPointPtr& self) {
            self->Finded();
            return self;
        })
        .Method("ToString", &AStarPoint::ToString)
        .Property("x", &AStarPoint::x)
        .Property("y", &AStarPoint::y)
        .Property("canRun", &AStarPoint::canRun)
        .Property("closed", &AStarPoint::closed);

    b.Class<NewAStar>("NewAStar")
        .Static("New", [](const std::string& mapdata) { return std::make_shared<NewAStar>(mapdata); }, V{"mapdata"})
        .Method("SetMapWidthAndHeigth", &NewAStar::SetMapWidthAndHeigth, V{"_w", "_h"})
        .Method("GetPosition", &NewAStar::GetPosition, V{"point"})
        .Method("IsBarAndGetPosition", &NewAStar::IsBarAndGetPosition, V{"point"})
        .Method("GetMapEndPos", &NewAStar::GetMapEndPos)
        .Method("AStarFindWay", &NewAStar::AStarFindWay, V{"starPoint", "targetPoint"})
        .Method("Geteventpos", &NewAStar::Geteventpos, V{"x", "y"})
        .Method("Seteventpos", &NewAStar::Seteventpos, V{"x", "y", "num"})
        .Method("Removeeventpos", &NewAStar::Removeeventpos, V{"x", "y"})
        .Method("GetG", &NewAStar::GetG, V{"p"})
        .Method("GetH", &NewAStar::GetH, V{"p", "targetPoint"});

    b.Class<MapPoint>("MapPoint")
        .Constructor<>()
        .Constructor<int32_t, int32_t, int32_t, int32_t, std::shared_ptr<MapPoint>>(V{"x", "y", "G", "H", "fatherPoint"})
        .Property("x", &MapPoint::x)
        .Property("y", &MapPoint::y)
        .Property("G", &MapPoint::G)
        .Property("H", &MapPoint::H)
        .Property("fatherPoint", &MapPoint::fatherPoint)
        .ReadOnly("GetF", &MapPoint::GetF);
}

}  // namespace

void RegisterGameplayBindings() { engine::lua::LuaBindings::Add("Gameplay", &BindGameplay); }

}  // namespace lumen
