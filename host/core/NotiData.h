// core: the payload of a worker-thread event: its name and one parameter (may be empty).
#pragma once
#include <any>
#include <string>

namespace lumen {

class NotiData {
public:
    NotiData(std::string name, std::any param) : evName(std::move(name)), evParam(std::move(param)) {}
    std::string evName;
    std::any evParam;
};

}  // namespace lumen
