/*
 * Steps through a list of sprites by accumulated time and hands the current one to the UI image.
 * Store replaces the list, RebuildData derives the frame time and RebuildSprite finds the image
 * and shows the first sprite. Update does nothing until that lookup has succeeded.
 */
#include "host/animation/UISpriteAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace lumen {

std::vector<engine::Sprite*> UISpriteAnimation::sprites() const {
    std::vector<engine::Sprite*> out;
    out.reserve(m_Sprites.size());
    for (const auto& s : m_Sprites) out.push_back(s.Get());
    return out;
}

void UISpriteAnimation::Store(const std::vector<engine::Sprite*>& value) {
    m_Sprites.clear();
    m_Sprites.reserve(value.size());
    for (engine::Sprite* s : value) m_Sprites.emplace_back(s);
}

void UISpriteAnimation::SetSpritesProperty(const std::vector<engine::Sprite*>& value) {
    Store(value);
    RebuildSprite();
}

void UISpriteAnimation::SetFps(int32_t value) {
    m_FPS = value;
    RebuildData();
}

float UISpriteAnimation::Length() const {
    if (m_Sprites.empty() || m_FPS <= 0) return 0;
    // 12 sprites at 8 frames per second last 1.5 seconds.
    return static_cast<float>(m_Sprites.size()) * (1.0f / static_cast<float>(m_FPS));
}

void UISpriteAnimation::RebuildData() { m_FStep = m_FPS > 0 ? 1.0f / static_cast<float>(m_FPS) : 0.0f; }

bool UISpriteAnimation::LookupImage() {
    if (!m_Image) m_Image = GetComponent<engine::ui::Image>();
    return static_cast<bool>(m_Image);
}

void UISpriteAnimation::RebuildSprite() {
    if (!LookupImage()) return;
    // An empty list leaves the image showing what it had.
    if (!m_Sprites.empty()) ChangeFrame(0);
}

void UISpriteAnimation::RebuildAll() {
    RebuildData();
    RebuildSprite();
}

void UISpriteAnimation::SetSprites(const std::vector<engine::Sprite*>& value) {
    Store(value);
    RebuildData();
    RebuildSprite();
}

void UISpriteAnimation::Play() {
    m_IsPlay = true;
    m_Index = 0;
}

void UISpriteAnimation::Stop() { m_IsPlay = false; }

void UISpriteAnimation::ChangeFrame(int32_t index) {
    if (!m_Image) return;
    // An index outside the list shows nothing rather than reading past it.
    engine::Sprite* s = index >= 0 && static_cast<size_t>(index) < m_Sprites.size() ? m_Sprites[index].Get() : nullptr;
    m_Image->SetSprite(s);
    if (m_IsSnap && s) m_Image->SetNativeSize();
}

void UISpriteAnimation::Start() {
    RebuildData();
    RebuildSprite();
}

void UISpriteAnimation::Update() {
    // Without a UI image there is nothing to show: the component stays inert.
    if (m_FPS <= 0 || !m_IsPlay || !m_Image) return;
    m_DeltaTime += engine::Time::deltaTime();
    if (m_DeltaTime < m_FStep) return;
    // The rest carries over, one sprite per call: 0.5 seconds at 8 frames per second advances once
    // and leaves 0.375 for the next calls.
    m_DeltaTime -= m_FStep;
    ++m_Index;
    if (static_cast<size_t>(m_Index) < m_Sprites.size()) {
        ChangeFrame(m_Index);
        return;
    }
    // The index returns to 0 even when the run ends, while the last sprite stays on the image.
    m_Index = 0;
    // Written before the callback runs, so the callback can call Play and keep it playing.
    m_IsPlay = m_IsLoop;
    if (m_IsLoop) {
        if (!m_Sprites.empty()) ChangeFrame(0);
        return;
    }
    if (onComplete) {
        // The copy keeps the running function alive if the callback assigns a new onComplete.
        auto call = onComplete;
        call();
    }
}

void UISpriteAnimation::OnDestroy() { onComplete = nullptr; }

}  // namespace lumen
