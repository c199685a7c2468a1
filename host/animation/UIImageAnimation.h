// animation: UIImageAnimation, a frame animation out of one texture laid out as a grid of
// equal cells. Columns are the frames of one pass, rows alternative sequences (`dir`); the
// current cell is shown by the UV rectangle of the raw image on the same object, so no pixel
// is ever copied and one sheet serves any number of components.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/asset/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RawImage.h"

namespace lumen {

class UIImageAnimation : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<UIImageAnimation>& t);

    engine::Texture2D* texture() const { return m_Texture.Get(); }
    void SetTexture(engine::Texture2D* value);
    int32_t hCount() const { return m_HCount; }
    // Counts below 1 would divide by zero: they are refused with a warning line.
    void SetHCount(int32_t value);
    int32_t vCount() const { return m_VCount; }
    void SetVCount(int32_t value);
    int32_t fps() const { return m_FPS; }
    void SetFps(int32_t value);
    int32_t dir() const { return m_Direction; }
    void SetDir(int32_t value);
    int32_t times() const { return m_Loop; }
    void SetTimes(int32_t value) { m_Loop = value; }
    bool isPlay() const { return m_IsPlay; }
    void SetIsPlay(bool value) { m_IsPlay = value; }
    // Seconds of one pass; 0 while the rate cannot advance.
    float Length() const;

    void RebuildData();
    void RebuildRect();
    void RebuildTexture();
    void RebuildAll();
    void Play();
    void Stop();

    // Called when a finite run ends.
    std::function<void()> onComplete;

    int32_t index() const { return m_Index; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool LookupImage();
    void ChangeFrame(int32_t index);
    // The row the rectangle shows: a direction outside the sheet shows row 0.
    int32_t Row() const;

    engine::Ref<engine::Texture2D> m_Texture;
    int32_t m_HCount = 1;
    int32_t m_VCount = 1;
    int32_t m_FPS = 8;
    int32_t m_Direction = 0;
    int32_t m_Loop = -1;
    bool m_IsPlay = true;
    float m_DeltaTime = 0;
    float m_HStep = 0;
    float m_VStep = 0;
    float m_FStep = 0;
    int32_t m_Index = 0;
    engine::Ref<engine::ui::RawImage> m_Image;
    engine::Rect m_UVRect{};
};

}  // namespace lumen
