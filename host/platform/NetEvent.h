// platform: one event of the game-server connection, queued by the connection's thread and
// handed to the scripts on the main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lumen {

struct NetEvent {
    enum Code : int {
        Connect = 101,        // connected
        Exception = 102,      // a connection error while reading or writing
        Disconnect = 103,     // the server closed the connection
        Message = 104,        // one frame's body
        ConnectFailed = 105,  // connecting failed or timed out
    };

    int code = 0;
    std::vector<uint8_t> body;

    // The global script function that receives the event ("network.onconnected", ...), or empty
    // text for an unknown code.
    static std::string ScriptFunction(int code);
};

}  // namespace lumen
