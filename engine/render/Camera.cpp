/*
 * Picks the main camera among the enabled ones and converts points between the world and the
 * screen. Both conversions go through the camera's transform and the same pixels-per-unit scale,
 * with the view's centre at the middle of the screen. That scale divides by the orthographic size,
 * which is why the setter keeps it above zero.
 */
#include "engine/render/Camera.h"

#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Transform.h"

namespace engine::render {

void Camera::SetOrthographicSize(float v) {
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(v > 0)) {
        std::ostringstream line;
        line << "Camera: orthographicSize " << v << " refused, it must be above 0";
        Debug::LogWarning(line.str());
        return;
    }
    mOrthographicSize = v;
}

Camera* Camera::main() {
    if (!Runtime::HasCurrent()) return nullptr;
    // The cameras are found once and kept until the scene changes shape; their depths are read
    // each time.
    static const Runtime* runtime = nullptr;
    static uint64_t changes = 0;
    static std::vector<Camera*> all;
    // Change counts of two runtimes may coincide, so the runtime is compared as well.
    if (runtime != &Runtime::Current() || changes != SceneChanges::count()) {
        runtime = &Runtime::Current();
        changes = SceneChanges::count();
        all.clear();
        for (GameObject* root : Runtime::Current().roots())
            for (Camera* c : root->GetComponentsInChildren<Camera>())
                if (c->isActiveAndEnabled()) all.push_back(c);
    }
    Camera* best = nullptr;
    // Strictly greater: of equal depths the first found wins.
    for (Camera* c : all)
        if (!best || c->depth() > best->depth()) best = c;
    return best;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 local = transform()->InverseTransformPoint(world);
    // With size 5 and a screen 1000 pixels high this is 100 pixels per unit.
    float ppu = pixelHeight() / (2 * mOrthographicSize);
    return {local.x * ppu + pixelWidth() / 2.0f, local.y * ppu + pixelHeight() / 2.0f, world.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float ppu = pixelHeight() / (2 * mOrthographicSize);
    Vector3 local{(screen.x - pixelWidth() / 2.0f) / ppu, (screen.y - pixelHeight() / 2.0f) / ppu, 0};
    Vector3 w = transform()->TransformPoint(local);
    w.z = screen.z;
    return w;
}

}  // namespace engine::render
