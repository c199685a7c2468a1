// GameManager: the pipeline's one table of stages and its one driver. The order of the stages
// (configuration, unpacking, version check, completion) and each one's retry live here; the
// bodies (GameManagerConfig.cpp, GameManagerVersion.cpp) only say how they ended.
#include <stdexcept>

#include "host/update/GameManager.h"

namespace lumen {
namespace {

// The configuration and the version list are asked for again every 3 seconds, without limit.
constexpr double RETRY_SECONDS = 3;

}  // namespace

const GameManager::StageRow& GameManager::Row(Stage stage) {
    static const StageRow table[] = {
        {Stage::Config, &GameManager::ConfigStage, RETRY_SECONDS},
        {Stage::Extract, &GameManager::ExtractStage, 0},
        {Stage::Version, &GameManager::VersionStage, RETRY_SECONDS},
        {Stage::Complete, &GameManager::CompleteStage, 0},
    };
    for (const StageRow& row : table)
        if (row.stage == stage) return row;
    throw std::logic_error("GameManager: no such stage");
}

engine::Co GameManager::LoadConfig() { return RunStage(Stage::Config); }
engine::Co GameManager::ExtractFile() { return RunStage(Stage::Extract); }
engine::Co GameManager::CheckVersion() { return RunStage(Stage::Version); }

engine::Co GameManager::RunStage(Stage stage) {
    const StageRow& row = Row(stage);
    StageEnd end = StageEnd::Next;
    co_await (this->*row.body)(end);
    switch (end) {
        case StageEnd::Next:
            // The next stage runs nested in this one, and this one ends when it ends.
            if (stage != Stage::Complete) co_await RunStage(static_cast<Stage>(static_cast<int>(stage) + 1));
            break;
        case StageEnd::Retry:
            // A fresh task of the same stage after the wait, and this one ends.
            co_await engine::Wait::Seconds(row.retrySeconds);
            StartCoroutine(RunStage(stage));
            break;
        case StageEnd::Stop: break;
    }
}

engine::Co GameManager::CompleteStage(StageEnd& end) {
    UpdateComplete();
    end = StageEnd::Stop;
    co_return;
}

}  // namespace lumen
