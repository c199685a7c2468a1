// sproto: the error every part of the codec throws (bad schema text, a value that does not fit
// its field, malformed bytes).
#pragma once
#include <stdexcept>

namespace engine::sproto {

class SprotoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::sproto
