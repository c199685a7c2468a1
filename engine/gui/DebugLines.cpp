/*
 * Keeps a process-wide list of timed lines and strokes them in a render pass. DrawLine stamps each
 * line with its frame and end time, the pass projects both ends through the main camera, and Prune
 * drops stale entries whenever lines are added, drawn or listed.
 */
#include "engine/gui/DebugLines.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"

namespace engine::gui {
namespace {

std::vector<DebugLines::Line>& Lines() {
    static std::vector<DebugLines::Line> l;
    return l;
}

double Now() { return Runtime::HasCurrent() ? Runtime::Current().unscaledTime() : 0; }
int Frame() { return Runtime::HasCurrent() ? Runtime::Current().frameCount() : 0; }

void Prune() {
    double now = Now();
    int frame = Frame();
    // A line goes when both tests hold. With duration 0, `until` equals the time of the call, so
    // the frame test is what carries the line through its own frame.
    std::erase_if(Lines(), [&](const DebugLines::Line& l) { return l.frame < frame && l.until < now; });
}

// Drawn through the main camera after the world, before the canvases.
struct PassRegistration {
    PassRegistration() {
        render::FrameRenderer::RegisterPass("debug-lines", -100, [](render::Rasterizer& r) {
            Prune();
            const render::Camera* cam = render::Camera::main();
            if (!cam) return;
            for (const auto& l : Lines()) {
                Vector3 a = cam->WorldToScreenPoint(l.start), b = cam->WorldToScreenPoint(l.end);
                r.DrawLine({a.x, a.y}, {b.x, b.y}, l.color);
            }
        });
    }
};

}  // namespace

void DebugLines::DrawLine(Vector3 start, Vector3 end, const Color& color, float duration) {
    // The function-local static registers the pass on the first call and never again, however many
    // lines follow.
    static PassRegistration registration;
    Prune();
    Lines().push_back({start, end, color, Now() + std::max(0.0f, duration), Frame()});
}

std::vector<DebugLines::Line> DebugLines::active() {
    Prune();
    return Lines();
}

void DebugLines::Clear() { Lines().clear(); }

}  // namespace engine::gui
