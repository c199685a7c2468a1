#include "engine/native/NativeClass.h"

#include <mutex>

#include "engine/native/DesktopActivity.h"
#include "engine/native/NativeMessages.h"
#include "engine/native/NativeResponder.h"

namespace engine::native {
namespace {

struct ActivityState {
    std::mutex lock;
    bool looked = false;
    std::shared_ptr<NativeObject> activity;
};

ActivityState& Activity() {
    static ActivityState s;
    return s;
}

}  // namespace

std::shared_ptr<NativeObject> NativeClass::GetStatic(const std::string& field) const {
    // The lookup happens on the main thread, so the message drain goes in here, before any
    // reply can be posted.
    NativeMessages::EnsureInstalled();
    if (mName != PLAYER_CLASS || field != CURRENT_ACTIVITY) return nullptr;
    ActivityState& s = Activity();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.looked) {
        NativeResponder responder = NativeResponder::Load();
        if (responder.activity()) s.activity = std::make_shared<DesktopActivity>(std::move(responder));
        s.looked = true;
    }
    return s.activity;
}

void NativeClass::Reset() {
    ActivityState& s = Activity();
    std::lock_guard<std::mutex> g(s.lock);
    s.looked = false;
    s.activity.reset();
}

}  // namespace engine::native
