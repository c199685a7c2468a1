/*
 * Maps an event code to the dotted name of its script function; an unlisted code gives empty text,
 * which NetworkManager::Update skips.
 */
#include "host/platform/NetEvent.h"

namespace lumen {

std::string NetEvent::ScriptFunction(int code) {
    switch (code) {
        case Connect: return "network.onconnected";
        case Exception: return "network.onexception";
        case Disconnect: return "network.ondisconnected";
        case Message: return "network.onmessage";
        case ConnectFailed: return "network.onconnectfailed";
        default: return std::string();
    }
}

}  // namespace lumen
