// Script bindings of the platform services.
#include <memory>
#include <string>

#include "engine/lua/Lua.h"
#include "engine/lua/LuaAny.h"
#include "host/platform/ByteBuffer.h"
#include "host/platform/NetworkManager.h"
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

    // Texts cross as std::string: a string_view has no reading conversion.
    b.Class<ByteBuffer>("ByteBuffer")
        .Constructor<>()
        .Static("New", [](const std::string& data) { return std::make_shared<ByteBuffer>(std::string_view(data)); }, V{"data"})
        .Static("New", [](ByteBuffer::Bytes data) { return std::make_shared<ByteBuffer>(std::move(data)); }, V{"data"})
        .Method("WriteByte", &ByteBuffer::WriteByte, V{"v"})
        .Method("WriteShort", &ByteBuffer::WriteShort, V{"v"})
        .Method("WriteInt", &ByteBuffer::WriteInt, V{"v"})
        .Method("WriteLong", &ByteBuffer::WriteLong, V{"v"})
        .Method("WriteFloat", &ByteBuffer::WriteFloat, V{"v"})
        .Method("WriteDouble", &ByteBuffer::WriteDouble, V{"v"})
        .Method("WriteString", [](ByteBuffer& buf, const std::string& v) { buf.WriteString(v); }, V{"v"})
        .Method("WriteBytes", &ByteBuffer::WriteBytes, V{"v"})
        .Method("WriteBuffer", [](ByteBuffer& buf, const std::string& v) { buf.WriteBuffer(v); }, V{"strBuffer"})
        .Method("ReadByte", &ByteBuffer::ReadByte)
        .Method("ReadShort", &ByteBuffer::ReadShort)
        .Method("ReadInt", &ByteBuffer::ReadInt)
        .Method("ReadLong", &ByteBuffer::ReadLong)
        .Method("ReadFloat", &ByteBuffer::ReadFloat)
        .Method("ReadDouble", &ByteBuffer::ReadDouble)
        .Method("ReadString", &ByteBuffer::ReadString)
        .Method("ReadBytes", &ByteBuffer::ReadBytes)
        .Method("ReadBuffer", &ByteBuffer::ReadBuffer)
        .Method("ToBytes", &ByteBuffer::ToBytes)
        .Method("Length", &ByteBuffer::Length)
        .Method("Remaining", &ByteBuffer::Remaining)
        .Method("Close", &ByteBuffer::Close);

    b.Class<NetworkManager>("NetworkManager")
        .Base<Manager>()
        .Method("Connect", &NetworkManager::Connect, V{"host", "port"})
        .Method("SendMessage", &NetworkManager::SendMessage, V{"buffer"})
        .Method("Close", &NetworkManager::Close)
        .Method("IsConnected", &NetworkManager::IsConnected);
}

}  // namespace

void RegisterPlatformBindings() {
    // The message buffer NetworkManager hands to "network.onmessage" travels as std::any.
    engine::lua::LuaAny::RegisterType<std::shared_ptr<ByteBuffer>>();
    engine::lua::LuaBindings::Add("Platform", &BindPlatform);
}

}  // namespace lumen
