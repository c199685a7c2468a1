#include "engine/ui/UISystem.h"

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRenderer.h"

namespace engine::ui {
namespace {
// The runtimes that have the UI steps; a hook's token dies with its runtime.
std::vector<std::pair<Runtime*, std::weak_ptr<int>>>& Installed() {
    static std::vector<std::pair<Runtime*, std::weak_ptr<int>>> list;
    return list;
}
}  // namespace

void UISystem::EnsureInstalled() {
    static bool passRegistered = false;
    if (!passRegistered) {
        passRegistered = true;
        render::FrameRenderer::RegisterPass("ui", 0, [](render::Rasterizer& r) { UIRenderer::Draw(r); });
    }
    if (!Runtime::HasCurrent()) return;
    Runtime& rt = Runtime::Current();
    auto& list = Installed();
    std::erase_if(list, [](const auto& e) { return e.second.expired(); });
    for (const auto& e : list)
        if (e.first == &rt) return;
    auto token = std::make_shared<int>(0);
    // Input's own hook comes first in the phase and takes the frame's events in; the event
    // system then walks them.
    input::Input::EnsureInstalled();
    rt.AddHook(Runtime::Phase::Input, [token] {
        if (EventSystem* es = EventSystem::current()) es->Process();
    });
    rt.AddHook(Runtime::Phase::UIRebuild, [token] { UISystem::Rebuild(); });
    list.emplace_back(&rt, token);
}

void UISystem::Rebuild() {
    Canvas::ForceUpdateCanvases();
    // Each graphic rebuilds only when marked dirty or when its rectangle changed.
    UIRenderer::RebuildMeshes();
}

}  // namespace engine::ui
