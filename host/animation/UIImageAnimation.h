// animation: UIImageAnimation, a frame animation out of one texture laid out as a grid of
// equal cells. Columns are the frames of one pass, rows alternative sequences (`dir`); the
// current cell is shown by the UV rectangle of the raw image on the same object, so no pixel
// is ever copied and one sheet serves any number of components.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/asset/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace lumen {

class UIImageAnimation : public engine::Behaviour {
public:
    // Templates write the stored fields (m_...); scripts reach them through the properties of
    // bind_animation.cpp, whose writes rebuild the frame.
    static void Describe(auto& t) {
        using A = UIImageAnimation;
        using engine::Face;
        t.Doc("Plays the cells of a sprite sheet on an image.").Base(engine::As<engine::Behaviour>);
        t.Field("m_Texture", &A::m_Texture,
                "The sprite sheet shown on the raw image; at start the object is sized to one cell.", Face::TemplateOnly)
            .Field("m_HCount", &A::m_HCount, "Columns of the sheet, the frames of one pass; below 1 counts as 1.",
                   Face::TemplateOnly)
            .Field("m_VCount", &A::m_VCount, "Rows of the sheet, the alternative sequences; below 1 counts as 1.",
                   Face::TemplateOnly)
            .Field("m_FPS", &A::m_FPS, "Frames per second; 0 or less stops the advance.", Face::TemplateOnly)
            .Field("m_Direction", &A::m_Direction,
                   "The row of the sheet to play, 0 at the bottom; one outside it plays row 0.", Face::TemplateOnly)
            .Field("m_Loop", &A::m_Loop,
                   "How many passes to play (0 plays one); negative, the default -1, repeats for ever.", Face::TemplateOnly)
            .Field("m_IsPlay", &A::m_IsPlay, "True while the animation advances.", Face::TemplateOnly);
    }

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
