/*
 * Builds the UI layers once the root canvas is found and hands out their transforms. Initialize
 * reads the root's size and scaler first, because CreateLayer sizes each layer from mScreenSize
 * and AdjustScale needs both. Objects are held through Ref, and the accessors return null for a
 * layer that was not built.
 */
#include "host/ui/LayerManager.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "host/core/UtilLog.h"

namespace lumen {
namespace {
engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& go) { return go ? go->transform() : nullptr; }
}  // namespace

void LayerManager::Initialize() {
    engine::GameObject* root = engine::GameObject::Find("UIRoot");
    if (!root) {
        Util::LogError("UIRoot is null!!");
        return;
    }
    mUIRoot = root;
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(root->transform());
    // A root without a RectTransform gives a zero size: the layers get a zero size delta and
    // AdjustScale leaves the scaler alone.
    mScreenSize = rect ? rect->sizeDelta() : engine::Vector2{};
    mScaler = root->GetComponent<engine::ui::CanvasScaler>();

    engine::Transform* parent = root->transform();
    // Siblings are drawn in creation order, so reordering these calls would change which layer
    // covers which.
    mUIBackground = CreateLayer(parent, "UIBackground");
    mUIModule = CreateLayer(parent, "UIModule");
    mUIWindow = CreateLayer(parent, "UIWindow");
    mUIPopup = CreateLayer(parent, "UIPopup");
    mUIEffect = CreateLayer(parent, "UIEffect");
    AdjustScale();
}

engine::GameObject* LayerManager::CreateLayer(engine::Transform* parent, const std::string& name) {
    auto* layer = engine::GameObject::Create(name, parent, std::make_unique<engine::ui::RectTransform>());
    auto* t = layer->transform();
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    // The cast relies on the RectTransform handed to Create above; another transform type there
    // would break it.
    auto* rect = static_cast<engine::ui::RectTransform*>(t);
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta(mScreenSize);
    return layer;
}

void LayerManager::SetScale(float value) {
    if (auto* scaler = mScaler.Get()) scaler->SetMatchWidthOrHeight(value);
}

void LayerManager::AdjustScale() {
    // A 32-bit ratio compared strictly: exactly 0.57 keeps the authored match.
    float ratio = mScreenSize.y != 0 ? mScreenSize.x / mScreenSize.y : 0.0f;
    // A root of 1080 x 1920 gives 0.5625 and is left as it is, while 1536 x 2048 gives 0.75 and
    // switches to matching height. A zero height counts as ratio 0 and also changes nothing.
    if (ratio > WIDE_SCREEN_RATIO) SetScale(1);
}

engine::Transform* LayerManager::UIRoot() const { return TransformOf(mUIRoot); }
engine::Transform* LayerManager::UIBackground() const { return TransformOf(mUIBackground); }
engine::Transform* LayerManager::UIModule() const { return TransformOf(mUIModule); }
engine::Transform* LayerManager::UIWindow() const { return TransformOf(mUIWindow); }
engine::Transform* LayerManager::UIPopup() const { return TransformOf(mUIPopup); }
engine::Transform* LayerManager::UIEffect() const { return TransformOf(mUIEffect); }

}  // namespace lumen
