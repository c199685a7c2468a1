// script: how scripts reach the host's managers: each getter answers the manager registered on
// the facade under that name (typed as its own class), or nil when there is none.
#pragma once
#include <string>

namespace lumen {

class Manager;

class LuaHelper {
public:
    LuaHelper() = delete;

    static Manager* GetManager(const std::string& name);
    static Manager* GetLuaManager() { return GetManager("LuaManager"); }
    static Manager* GetTimerManager() { return GetManager("TimerManager"); }
    static Manager* GetNetManager() { return GetManager("NetworkManager"); }
    static Manager* GetThreadManager() { return GetManager("ThreadManager"); }
    static Manager* GetGameManager() { return GetManager("GameManager"); }
    static Manager* GetAssetManager() { return GetManager("AssetManager"); }
    static Manager* GetSoundManager() { return GetManager("SoundManager"); }
    static Manager* GetPoolManager() { return GetManager("PoolManager"); }
    static Manager* GetLayerManager() { return GetManager("LayerManager"); }
};

}  // namespace lumen
