// gameplay: ScrapeImage turns a UI image into a scratch card. While the pointer is held on it,
// a round brush clears the pixels under the pointer in a private copy of the image's texture;
// when the cleared share of the interaction rectangle reaches `percent`, the card switches
// itself off and calls onFinish once. Reset restores the full cover.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/asset/Sprite.h"
#include "engine/asset/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/lua/LuaFunction.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectOffset.h"

namespace lumen {

class ScrapeImage : public engine::Behaviour, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    using Handle = std::shared_ptr<engine::lua::LuaFunction>;
    static void Describe(auto& t) {
        t.Doc("A scratch card: the pointer clears the image's pixels until a share is uncovered.")
            .Base(engine::As<engine::Behaviour>);
        t.Field("padding", &ScrapeImage::padding, "Insets of the counted rectangle from the texture's edges, in pixels.")
            .Field("radius", &ScrapeImage::radius, "Brush radius in texture pixels; 10 by default.")
            .Field("percent", &ScrapeImage::percent,
                   "Share (0..1) of the counted rectangle to clear before onFinish; 1 by default.");
    }
    ~ScrapeImage() override;

    engine::ui::RectOffset padding;  // insets of the interaction rectangle from the texture's edges
    int32_t radius = 10;             // brush radius in texture pixels
    float percent = 1;               // share of the interaction rectangle to clear, 0..1
    Handle onStart;
    Handle onFinish;

    // A fresh copy of the source sprite's texture on the image, the count cleared, the
    // component on. The copy it replaces is freed.
    void Reset();
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

    // The brush at texture pixel (x, y): clears what it covers inside the texture, counts,
    // uploads and tests the threshold.
    void SetPixel(int x, int y);
    static bool IsPointInRect(float x, float y, const engine::Rect& rect) {
        return rect.xMin() <= x && x <= rect.xMax() && rect.yMin() <= y && y <= rect.yMax();
    }

    engine::Texture2D* scratchTexture() const { return mTexture.get(); }
    const engine::Rect& interaction() const { return mInteraction; }
    int32_t totalPixels() const { return mTotalPixels; }
    int32_t changePixels() const { return mChangePixels; }
    bool isDown() const { return mIsDown; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Image> mImage;
    engine::Ref<engine::Transform> mTransform;
    engine::Ref<engine::Sprite> mSprite;
    std::unique_ptr<engine::Texture2D> mTexture;
    std::unique_ptr<engine::Sprite> mCopySprite;
    engine::Rect mInteraction;
    int32_t mTotalPixels = 0;
    int32_t mChangePixels = 0;
    bool mIsDown = false;
};

}  // namespace lumen
