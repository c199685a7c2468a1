// lumen-serve: HTTP dates (Last-Modified, If-Range), always in GMT.
#pragma once
#include <ctime>
#include <string>
#include <string_view>

namespace lumen::serve {

class HttpDate {
public:
    // "Sun, 06 Nov 1994 08:49:37 GMT".
    static std::string Format(std::time_t t);
    // The three forms HTTP allows (RFC 1123, RFC 850, asctime); -1 for anything else.
    static std::time_t Parse(std::string_view text);
};

}  // namespace lumen::serve
