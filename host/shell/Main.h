// shell: the entry component on the first scene. On its first enable it guards against a second
// start, sets the screen and frame-rate policy, reads Setting.xml into AppConst, starts analytics
// and hands its scene object to the facade.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Co.h"
#include "engine/core/DocText.h"

namespace lumen {

class AppFacade;

class Main : public engine::Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("The entry component of the first scene: the screen policy, Setting.xml and analytics, then the facade.")
            .Base(engine::As<engine::Behaviour>);
    }

    engine::Co LoadSetting();
    // Throws the XML parser's error on a malformed document.
    void ReadSetting(const std::string& bytes);
    void Startup();

    // "Splash", "Preload" and "Startup", in that order: what the facade's construction registers.
    static void RegisterCommands(AppFacade* facade);

    // The channel label sent to analytics: the store this build is made for.
    static const char* StoreChannel();
    // A settings file longer than this counts as a failed load.
    static constexpr uint64_t MAX_SETTINGS_BYTES = 1024 * 1024;

protected:
    void Start() override;
};

}  // namespace lumen
