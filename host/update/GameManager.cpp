// GameManager's creation, progress reports, the end of the pipeline and the download question.
// The stages live in GameManagerConfig.cpp (configuration, extraction), GameManagerVersion.cpp
// (version lists, downloads) and GameManagerPatch.cpp (patch check).
#include "host/update/GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/core/UtilLog.h"
#include "host/ui/MessageBox.h"
#include "host/util/UtilValue.h"

namespace lumen {

void GameManager::Awake() {
    mViewData = std::make_shared<PreloadViewData>();
    engine::DontDestroyOnLoad(gameObject());
    // The unpacking needs nothing of the configuration: it runs while the configuration loads.
    StartFirstExtraction();
    StartCoroutine(LoadConfig());
}

void GameManager::OnDestroy() {
    RecordExtractionBeforeEnd();
    Util::Log("GameManager was destroyed");
}

void GameManager::UpdateView(const std::string& label, float progress) {
    mViewData->label = label;
    // NaN is tested first because std::clamp would return it unchanged; 1.5 becomes 1.
    mViewData->progress = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    facade->SendNotification(NotiConst::UPDATE_PROGRESS, mViewData);
}

void GameManager::UpdateComplete() {
    Util::Log("Check version finish...");
    UpdateView("Check version finish..", 1);
    facade->SendNotification(NotiConst::STARTUP);
    // Checked after STARTUP, so a command registered while that is handled counts too.
    if (facade->HasCommand(NotiConst::RESTART)) facade->SendNotification(NotiConst::RESTART);
}

void GameManager::DownLoadAbCon(int flag) {
    if (flag == 1)
        downloadflag = true;
    else
        engine::Application::Quit();
}

void GameManager::AskToDownload(const std::string& text) {
    // The box may be answered after this manager is gone, so the callback tests the reference
    // first.
    engine::Ref<GameManager> self(this);
    MessageBox::Show(text, MessageBox::YES | MessageBox::NO, [self](int32_t answer) {
        if (self) self->DownLoadAbCon(answer);
    });
}

int64_t GameManager::NextStamp() {
    static int64_t last = 0;
    // If the clock still reads 1000 after a stamp of 1000, the result is 1001; a clock set back
    // also keeps counting up.
    last = std::max(Util::GetTime(), last + 1);
    return last;
}

std::string GameManager::ScriptBundlePrefix() { return sizeof(void*) == 4 ? "lua32" : "lua64"; }

}  // namespace lumen
