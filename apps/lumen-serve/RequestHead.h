// lumen-serve: one request head (request line and header fields) as a client sent it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lumen::serve {

class RequestHead {
public:
    // Parses the bytes before the blank line. On failure `status` names the answer (400, 505)
    // and the fields read so far stay.
    static RequestHead Parse(std::string_view head);

    int status = 0;  // 0: parsed; else the error status to answer with
    std::string method;
    std::string target;    // as sent
    std::string path;      // decoded, without query or fragment; starts with "/"
    int minorVersion = 1;  // HTTP/1.x
    // The first value of a field, by name without regard to letter case; empty when absent.
    std::string Field(std::string_view name) const;
    bool HasField(std::string_view name) const;
    // Whether the connection may serve another request after this one.
    bool KeepAlive() const;
    // Whether the head announces a body (which this server never reads).
    bool HasBody() const;

private:
    std::vector<std::pair<std::string, std::string>> mFields;  // names in lower case
};

}  // namespace lumen::serve
