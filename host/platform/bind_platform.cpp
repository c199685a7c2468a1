// Script bindings of the platform services.
#include "engine/lua/Lua.h"
#include "host/platform/PlatformBindings.h"
#include "host/platform/TDClient.h"

namespace lumen {

namespace {

void BindPlatform(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    b.Class<TDClient>("TDClient")
        .Constructor<>()
        .Static("Init", &TDClient::Init, V{"id", "channel"})
        .Static("SetAccount", &TDClient::SetAccount, V{"playerid"})
        .Static("SetServer", &TDClient::SetServer, V{"servername"})
        .Static("SetName", &TDClient::SetName, V{"playername"})
        .Static("SetAge", &TDClient::SetAge, V{"age"})
        .Static("SetGender", &TDClient::SetGender, V{"gender"})
        .Static("SetLevel", &TDClient::SetLevel, V{"level"})
        .Static("ChargeRequest", &TDClient::ChargeRequest, V{"param"})
        .Static("ChargeSuccess", &TDClient::ChargeSuccess, V{"orderid"})
        .Static("GetReward", &TDClient::GetReward, V{"num", "reason"})
        .Static("ItemPurchase", &TDClient::ItemPurchase, V{"name", "number", "diamond"})
        .Static("ItemUse", &TDClient::ItemUse, V{"name", "number"})
        .Static("MissionBegin", &TDClient::MissionBegin, V{"missionId"})
        .Static("MissionCompleted", &TDClient::MissionCompleted, V{"missionId"})
        .Static("MissionFailed", &TDClient::MissionFailed, V{"missionId", "failedCause"})
        .Static("CustomEvent", &TDClient::CustomEvent, V{"eventid", "content"})
        .Static("ADInit", &TDClient::ADInit, V{"id", "channel"})
        .Static("ADRegister", &TDClient::ADRegister, V{"userid"})
        .Static("ADLogin", &TDClient::ADLogin, V{"userid"})
        .Static("ADCreateRole", &TDClient::ADCreateRole, V{"nickname"})
        .Static("ADPay", &TDClient::ADPay, V{"param"});
}

}  // namespace

void RegisterPlatformBindings() { engine::lua::LuaBindings::Add("Platform", &BindPlatform); }

}  // namespace lumen
