// GameManager's restart: ExitGame reloads the first scene, and the restart task rebuilds what
// the scripts and the UI had and runs the pipeline again from the configuration.
#include "engine/core/SceneManager.h"
#include "host/assets/AssetManager.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/core/UtilLog.h"
#include "host/script/LuaManager.h"
#include "host/ui/LayerManager.h"
#include "host/ui/PreloadMediator.h"
#include "host/update/GameManager.h"
#include "host/update/RestartCommand.h"
#include "host/util/UtilScript.h"

namespace lumen {

void GameManager::ExitGame() {
    Util::Log("Exit Game...");
    // The patch checks end before anything of the restart runs: their transfers are cancelled
    // and their temporary files removed, and the restart's version check finds the folder free.
    CancelSessions();
    // A second ExitGame before the scene has loaded still restarts once.
    if (mSceneLoadedToken == 0) {
        engine::Ref<GameManager> self(this);
        mSceneLoadedToken = engine::SceneManager::AddSceneLoaded([self](int index) {
            if (self) self->OnSceneLoaded(index);
        });
    }
    engine::SceneManager::LoadScene(0);
}

void GameManager::OnSceneLoaded(int) {
    if (mSceneLoadedToken != 0) engine::SceneManager::RemoveSceneLoaded(mSceneLoadedToken);
    mSceneLoadedToken = 0;
    StartCoroutine(RestartGame());
}

engine::Co GameManager::RestartGame() {
    AppFacade* app = AppFacade::Instance();
    if (auto* lua = app->GetManager<LuaManager>()) co_await lua->RestartTask();

    auto* layers = app->GetManager<LayerManager>();
    if (layers) layers->Initialize();
    co_await engine::Wait::NextFrame();

    PreloadMediator::Show(layers ? layers->UIRoot() : nullptr);
    co_await engine::Wait::NextFrame();

    if (auto* assets = app->GetManager<AssetManager>()) assets->UnloadAllAssetBundle(true);
    co_await engine::Wait::NextFrame();

    // The host's memory has no collector: the memory release frees what a full collection
    // would (the heap's free pages, assets nothing holds, the new script state's garbage).
    Util::ClearMemory();
    co_await engine::Wait::NextFrame();

    app->RegisterCommand<RestartCommand>(NotiConst::RESTART);
    co_await LoadConfig();
}

}  // namespace lumen
