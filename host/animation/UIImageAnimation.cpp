/*
 * Animates by moving a UV rectangle over a grid texture: the column gives x, the row gives y.
 * RebuildData derives the cell size and frame time from the settings, RebuildRect places the
 * rectangle and RebuildTexture assigns the sheet and sizes the object. Start runs all three, and
 * Update then moves only x. The raw image is looked up on first need and kept.
 */
#include "host/animation/UIImageAnimation.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "host/core/UtilLog.h"

namespace lumen {

void UIImageAnimation::SetTexture(engine::Texture2D* value) {
    m_Texture = value;
    RebuildTexture();
}

void UIImageAnimation::SetHCount(int32_t value) {
    if (value < 1) {
        Util::LogWarning("UIImageAnimation: hCount " + std::to_string(value) + " refused, it must be at least 1");
        return;
    }
    m_HCount = value;
    RebuildAll();
}

void UIImageAnimation::SetVCount(int32_t value) {
    if (value < 1) {
        Util::LogWarning("UIImageAnimation: vCount " + std::to_string(value) + " refused, it must be at least 1");
        return;
    }
    m_VCount = value;
    RebuildAll();
}

void UIImageAnimation::SetFps(int32_t value) {
    m_FPS = value;
    RebuildData();
}

void UIImageAnimation::SetDir(int32_t value) {
    m_Direction = value;
    RebuildRect();
}

float UIImageAnimation::Length() const {
    if (m_FPS <= 0) return 0;
    // 8 columns at 4 frames per second give 0.25 x 8 = 2 seconds.
    return (1.0f / static_cast<float>(m_FPS)) * static_cast<float>(m_HCount);
}

void UIImageAnimation::RebuildData() {
    // Counts from a template are not checked on load; a bad one counts as 1 here.
    int32_t h = m_HCount < 1 ? 1 : m_HCount;
    int32_t v = m_VCount < 1 ? 1 : m_VCount;
    m_HStep = 1.0f / static_cast<float>(h);
    m_VStep = 1.0f / static_cast<float>(v);
    m_FStep = m_FPS > 0 ? 1.0f / static_cast<float>(m_FPS) : 0.0f;
}

bool UIImageAnimation::LookupImage() {
    if (!m_Image) {
        m_Image = GetComponent<engine::ui::RawImage>();
        // Starts from the image's own rectangle, so a texture set before the first RebuildRect
        // changes only x.
        if (m_Image) m_UVRect = m_Image->uvRect();
    }
    return static_cast<bool>(m_Image);
}

int32_t UIImageAnimation::Row() const {
    int32_t v = m_VCount < 1 ? 1 : m_VCount;
    return m_Direction < 0 || m_Direction >= v ? 0 : m_Direction;
}

void UIImageAnimation::RebuildRect() {
    if (!LookupImage()) return;  // without a raw image the component stays inert
    // A new direction starts at its first column with no time carried over.
    m_Index = 0;
    m_DeltaTime = 0;
    m_UVRect.width = m_HStep;
    m_UVRect.height = m_VStep;
    m_UVRect.x = m_HStep * static_cast<float>(m_Index);
    // Row 2 of 4 rows gives y = 0.5.
    m_UVRect.y = m_VStep * static_cast<float>(Row());
    m_Image->SetUVRect(m_UVRect);
}

void UIImageAnimation::RebuildTexture() {
    if (!LookupImage()) return;
    m_Image->SetTexture(m_Texture.Get());
    engine::Texture2D* tex = m_Texture.Get();
    // An empty texture is still passed to the image, but the object's size and the rectangle stay
    // as they were.
    if (!tex) return;
    int32_t h = m_HCount < 1 ? 1 : m_HCount;
    int32_t v = m_VCount < 1 ? 1 : m_VCount;
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform())) {
        using Axis = engine::ui::RectTransform::Axis;
        rt->SetSizeWithCurrentAnchors(Axis::Horizontal, static_cast<float>(tex->width() / h));
        rt->SetSizeWithCurrentAnchors(Axis::Vertical, static_cast<float>(tex->height() / v));
    }
    m_Index = 0;
    ChangeFrame(0);
}

void UIImageAnimation::RebuildAll() {
    // Must come first: the rectangle is built from the steps computed here.
    RebuildData();
    RebuildRect();
    RebuildTexture();
}

void UIImageAnimation::ChangeFrame(int32_t index) {
    if (!m_Image) return;
    m_UVRect.x = m_HStep * static_cast<float>(index);
    m_Image->SetUVRect(m_UVRect);
}

void UIImageAnimation::Play() {
    m_IsPlay = true;
    // The shown cell changes only at the next advance. The pass count is not refilled: after a
    // finite run it is 0, so Play gives one more pass.
    m_Index = 0;
}

void UIImageAnimation::Stop() { m_IsPlay = false; }

void UIImageAnimation::Start() { RebuildAll(); }

void UIImageAnimation::Update() {
    if (!m_Texture || m_FPS <= 0 || !m_IsPlay || !m_Image) return;
    m_DeltaTime += engine::Time::deltaTime();
    if (m_DeltaTime < m_FStep) return;
    m_DeltaTime -= m_FStep;  // one column per frame at most; the rest carries over
    ++m_Index;
    if (m_Index < m_HCount) {
        ChangeFrame(m_Index);
        return;
    }
    // Counted down as each pass ends: 3 goes to 2, 1, then 0, which makes three passes. A negative
    // count is never lowered, so it never reaches 0.
    if (m_Loop > 0) --m_Loop;
    if (m_Loop != 0) {
        m_Index = 0;
        ChangeFrame(0);
        return;
    }
    // Cleared before the callback, so a Play called from it stays in force.
    m_IsPlay = false;
    if (onComplete) {
        auto call = onComplete;  // the callback may replace itself
        call();
    }
}

// Frees whatever the callback holds along with the component.
void UIImageAnimation::OnDestroy() { onComplete = nullptr; }

}  // namespace lumen
