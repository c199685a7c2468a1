// animation: UISpriteAnimation, a frame animation that swaps whole sprites on the UI image of
// its object, with the sheet animation's time accumulator and a repeat flag.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/asset/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace lumen {

// The index is kept apart from the sprite list: replacing the list shows its first sprite but
// leaves the index as it is. Play is what returns it to 0.
class UISpriteAnimation : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<UISpriteAnimation>& t);

    std::vector<engine::Sprite*> sprites() const;
    void SetSpritesProperty(const std::vector<engine::Sprite*>& value);
    int32_t fps() const { return m_FPS; }
    void SetFps(int32_t value);
    bool isPlay() const { return m_IsPlay; }
    void SetIsPlay(bool v) { m_IsPlay = v; }
    bool isLoop() const { return m_IsLoop; }
    void SetIsLoop(bool v) { m_IsLoop = v; }
    bool isSnap() const { return m_IsSnap; }
    void SetIsSnap(bool v) { m_IsSnap = v; }
    float Length() const;

    void RebuildData();
    void RebuildSprite();
    void RebuildAll();
    // Unlike SetSpritesProperty, this also recomputes the step time.
    void SetSprites(const std::vector<engine::Sprite*>& value);
    void Play();
    void Stop();

    // Runs when a pass ends with m_IsLoop false. m_IsPlay is already false by then, so the
    // callback may call Play to start again.
    std::function<void()> onComplete;

    int32_t index() const { return m_Index; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Store(const std::vector<engine::Sprite*>& value);
    bool LookupImage();
    void ChangeFrame(int32_t index);

    std::vector<engine::Ref<engine::Sprite>> m_Sprites;
    int32_t m_FPS = 8;
    bool m_IsPlay = true;
    bool m_IsLoop = true;
    bool m_IsSnap = true;
    float m_DeltaTime = 0;
    // Seconds per sprite, 0 when m_FPS is 0 or less. RebuildData derives it, so a new m_FPS takes
    // effect on the step only after that call.
    float m_FStep = 0;
    int32_t m_Index = 0;
    engine::Ref<engine::ui::Image> m_Image;
};

}  // namespace lumen
