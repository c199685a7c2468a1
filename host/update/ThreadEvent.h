// update: a job for the worker thread as scripts name it: its key ("ExtractFile",
// "ExtrectStream") and its parameters. The thread manager turns it into a typed WorkerJob when
// it is queued.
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
