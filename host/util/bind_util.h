// util: what the utility bindings share with the script host's (host/script/bind_script.cpp).
#pragma once

namespace lumen {

// The class scripts know as Util: in C++ Util is a namespace, so its bindings hang on this type.
struct UtilClass {};

}  // namespace lumen
