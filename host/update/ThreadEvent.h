// update: one job for the worker thread: its key ("ExtractFile", "ExtrectStream") and its
// parameters.
#pragma once
#include <any>
#include <string>
#include <vector>

namespace lumen {

class ThreadEvent {
public:
    std::string Key;
    std::vector<std::any> evParams;
};

}  // namespace lumen
