// update: the jobs the thread manager's worker runs, each a type of its own. Scripts still name
// a job by its key ("ExtractFile", "ExtrectStream") in a ThreadEvent; the manager turns the
// event into one of these when it is queued (ThreadManager::JobOf), so the worker never looks at
// a key or an untyped parameter.
#pragma once
#include <istream>
#include <memory>
#include <string>
#include <variant>

namespace lumen {

// Unpacks the archive at `archive`, a path relative to the packaged files, into `destination`.
// With `flushAfterFinish`, "ExtractFinish" comes once every file is written, and the files are
// flushed to disk after it ("ExtractFlushed", or "ExtractFailed" when they cannot be): for a
// caller that reads the files at once and only needs them on disk before it records the
// unpacking. Files removed or replaced meanwhile are the caller's and are left alone.
struct ExtractPackagedArchive {
    std::string archive;
    std::string destination;
    bool flushAfterFinish = false;
};

// Unpacks the archive that `stream` holds into `destination`.
struct ExtractArchiveStream {
    std::shared_ptr<std::istream> stream;
    std::string destination;
};

// An event that names no job, or a job with parameters it cannot take: the worker says so in
// its turn, as it would have said of a job that failed.
struct RefusedEvent {
    std::string key;
    std::string reason;  // empty: no job has this key
};

using WorkerJob = std::variant<ExtractPackagedArchive, ExtractArchiveStream, RefusedEvent>;

}  // namespace lumen
