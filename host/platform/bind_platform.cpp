// Script bindings of the platform services.
#include <memory>
#include <string>

#include "engine/lua/Lua.h"
#include "engine/lua/LuaAny.h"
#include "host/platform/ByteBuffer.h"
#include "host/platform/NetworkManager.h"
#include "host/platform/TDClient.h"

namespace lumen {

// Registers three script classes on the binder. Each Doc text belongs to the class or member
// registered just before it, so a new member goes after the previous one's Doc, and the V names
// follow the parameter order. Buffer lambdas take the buffer first, which V does not name. Buffer
// values carry no type tags, so reads must repeat the order and types of the writes. Byte order
// differs by type: by the member texts, WriteShort(258) appends 2, 1, while WriteFloat(1.0)
// appends 63, 128, 0, 0.
void BindPlatform(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    // Every member is static, so all scripts share one analytics account, and ResetAccount is not
    // bound, which leaves them no way to forget it. By the header's contract, ChargeRequest takes
    // six fields, as in "o1|p1|6|USD|60|card", where 6 and 60 must be numbers; five fields throw
    // and record nothing. CustomEvent given "level,5|mode,hard|x" sends level as the number 5 and
    // mode as text, and skips x for want of a comma. The AD members have empty bodies, yet
    // removing their entries would leave scripts that call them without the member.
    b.Class<TDClient>("TDClient")
        .Doc("Sends the player account, currency, items, missions and custom events to analytics.")
        .Constructor<>()
        .Doc("Makes a TDClient instance; it carries nothing, every member is static.")
        .Static("Init", &TDClient::Init, V{"id", "channel"})
        .Doc("Starts the analytics service with the application key and the channel label.")
        .Static("SetAccount", &TDClient::SetAccount, V{"playerid"})
        .Doc("Sets the analytics account to the player id; the other account setters need it first.")
        .Static("SetServer", &TDClient::SetServer, V{"servername"})
        .Doc("Sets the account's game server name; nothing before SetAccount.")
        .Static("SetName", &TDClient::SetName, V{"playername"})
        .Doc("Sets the account's player name; nothing before SetAccount.")
        .Static("SetAge", &TDClient::SetAge, V{"age"})
        .Doc("Sets the account's age in years; nothing before SetAccount.")
        .Static("SetGender", &TDClient::SetGender, V{"gender"})
        .Doc("Sets the account's gender: 0 unknown, 1 male, 2 female; nothing before SetAccount.")
        .Static("SetLevel", &TDClient::SetLevel, V{"level"})
        .Doc("Sets the account's level; nothing before SetAccount.")
        .Static("ChargeRequest", &TDClient::ChargeRequest, V{"param"})
        .Doc("Records a charge: bar-separated order, product, amount, currency, virtual amount, pay type.")
        .Static("ChargeSuccess", &TDClient::ChargeSuccess, V{"orderid"})
        .Doc("Records that the charge with this order id succeeded.")
        .Static("GetReward", &TDClient::GetReward, V{"num", "reason"})
        .Doc("Records a virtual-currency reward of the amount, with its reason.")
        .Static("ItemPurchase", &TDClient::ItemPurchase, V{"name", "number", "diamond"})
        .Doc("Records buying the count of the item for the price in virtual currency.")
        .Static("ItemUse", &TDClient::ItemUse, V{"name", "number"})
        .Doc("Records using the count of the item.")
        .Static("MissionBegin", &TDClient::MissionBegin, V{"missionId"})
        .Doc("Records that the mission began.")
        .Static("MissionCompleted", &TDClient::MissionCompleted, V{"missionId"})
        .Doc("Records that the mission was completed.")
        .Static("MissionFailed", &TDClient::MissionFailed, V{"missionId", "failedCause"})
        .Doc("Records that the mission failed, with its cause.")
        .Static("CustomEvent", &TDClient::CustomEvent, V{"eventid", "content"})
        .Doc("Records the event with \"key,value\" pairs split by bars; whole-number values go as numbers.")
        .Static("ADInit", &TDClient::ADInit, V{"id", "channel"})
        .Doc("Accepted and ignored: no advertising attribution service is attached.")
        .Static("ADRegister", &TDClient::ADRegister, V{"userid"})
        .Doc("Accepted and ignored: no advertising attribution service is attached.")
        .Static("ADLogin", &TDClient::ADLogin, V{"userid"})
        .Doc("Accepted and ignored: no advertising attribution service is attached.")
        .Static("ADCreateRole", &TDClient::ADCreateRole, V{"nickname"})
        .Doc("Accepted and ignored: no advertising attribution service is attached.")
        .Static("ADPay", &TDClient::ADPay, V{"param"})
        .Doc("Accepted and ignored: no advertising attribution service is attached.");

    // Texts cross as std::string: a string_view has no reading conversion.
    b.Class<ByteBuffer>("ByteBuffer")
        .Doc("A message buffer for the game server: writes append (up to 16 MiB), reads consume from the front.")
        .Constructor<>()
        .Doc("An empty buffer for writing, or one for reading over a byte string or an array of bytes.")
        .Static(
            "New", [](const std::string& data) { return std::make_shared<ByteBuffer>(std::string_view(data)); }, V{"data"})
        .Static(
            "New", [](ByteBuffer::Bytes data) { return std::make_shared<ByteBuffer>(std::move(data)); }, V{"data"})
        .Method("WriteByte", &ByteBuffer::WriteByte, V{"v"})
        .Doc("Appends one byte (0..255).")
        .Method("WriteShort", &ByteBuffer::WriteShort, V{"v"})
        .Doc("Appends an unsigned 16-bit number (0..65535), little-endian.")
        .Method("WriteInt", &ByteBuffer::WriteInt, V{"v"})
        .Doc("Appends a signed 32-bit number, little-endian.")
        .Method("WriteLong", &ByteBuffer::WriteLong, V{"v"})
        .Doc("Appends a signed 64-bit number, little-endian.")
        .Method("WriteFloat", &ByteBuffer::WriteFloat, V{"v"})
        .Doc("Appends a single-precision number, big-endian.")
        .Method("WriteDouble", &ByteBuffer::WriteDouble, V{"v"})
        .Doc("Appends a double-precision number, big-endian.")
        .Method(
            "WriteString", [](ByteBuffer& buf, const std::string& v) { buf.WriteString(v); }, V{"v"})
        .Doc("Appends a 16-bit byte count and the text's UTF-8 bytes; errors past 65535 bytes.")
        .Method("WriteBytes", &ByteBuffer::WriteBytes, V{"v"})
        .Doc("Appends the array of bytes as they are, without a count.")
        .Method(
            "WriteBuffer", [](ByteBuffer& buf, const std::string& v) { buf.WriteBuffer(v); }, V{"strBuffer"})
        .Doc("Appends the byte string as it is, without a count.")
        .Method("ReadByte", &ByteBuffer::ReadByte)
        .Doc("Reads one byte; errors when none is left.")
        .Method("ReadShort", &ByteBuffer::ReadShort)
        .Doc("Reads an unsigned 16-bit number, little-endian; errors when too few bytes are left.")
        .Method("ReadInt", &ByteBuffer::ReadInt)
        .Doc("Reads a signed 32-bit number, little-endian; errors when too few bytes are left.")
        .Method("ReadLong", &ByteBuffer::ReadLong)
        .Doc("Reads a signed 64-bit number, little-endian; errors when too few bytes are left.")
        .Method("ReadFloat", &ByteBuffer::ReadFloat)
        .Doc("Reads a single-precision number, big-endian; errors when too few bytes are left.")
        .Method("ReadDouble", &ByteBuffer::ReadDouble)
        .Doc("Reads a double-precision number, big-endian; errors when too few bytes are left.")
        .Method("ReadString", &ByteBuffer::ReadString)
        .Doc("Reads a text written by WriteString; errors when too few bytes are left.")
        .Method("ReadBytes", &ByteBuffer::ReadBytes)
        .Doc("Reads every byte still unread, as an array of bytes.")
        .Method("ReadBuffer", &ByteBuffer::ReadBuffer)
        .Doc("Reads every byte still unread, as a byte string.")
        .Method("ToBytes", &ByteBuffer::ToBytes)
        .Doc("Every byte written or received so far, as an array, read or not.")
        .Method("Length", &ByteBuffer::Length)
        .Doc("How many bytes the buffer holds, read or not.")
        .Method("Remaining", &ByteBuffer::Remaining)
        .Doc("How many bytes are still unread.")
        .Method("Close", &ByteBuffer::Close)
        .Doc("Releases the bytes; any later use of the buffer errors.");

    // No constructor is bound, so a script works on a manager it is handed. Connecting goes on in
    // the background, so a message sent right after Connect can find the connection still closed
    // and be dropped; wait for the connect event. The frame limit is far below the buffer's 16
    // MiB: a buffer of 70,000 bytes can be filled but not sent. Length prefixes count too, since a
    // text of 65,535 bytes written by WriteString takes 65,537 with its 16-bit count and no longer
    // fits. Close raises no event, so a script must do its own tidying after calling it.
    b.Class<NetworkManager>("NetworkManager")
        .Doc("The connection to the game server; events reach the script functions network.on*.")
        .Base<Manager>()
        .Method("Connect", &NetworkManager::Connect, V{"host", "port"})
        .Doc("Connects in the background to the host and port; ends any earlier connection first.")
        .Method("SendMessage", &NetworkManager::SendMessage, V{"buffer"})
        .Doc("Sends the buffer as one frame; dropped with an error line if closed or over 65535 bytes.")
        .Method("Close", &NetworkManager::Close)
        .Doc("Ends the connection without an event.")
        .Method("IsConnected", &NetworkManager::IsConnected)
        .Doc("True while the connection is open.");
}

}  // namespace lumen
