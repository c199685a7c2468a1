#include "host/gameplay/ScrapeImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/RectOffset.h"

namespace lumen {

namespace {

bool IsSet(const ScrapeImage::Handle& h) { return h && h->IsAlive(); }

void Release(ScrapeImage::Handle& h) {
    if (IsSet(h)) h->Dispose();
    h.reset();
}

}  // namespace

ScrapeImage::~ScrapeImage() = default;

void ScrapeImage::Start() {
    mImage = gameObject()->GetComponent<engine::ui::Image>();
    mTransform = transform();
    mSprite = mImage ? mImage->sprite() : nullptr;
    mInteraction = {};
    Reset();
}

void ScrapeImage::Reset() {
    engine::Sprite* source = mSprite.Get();
    engine::Texture2D* src = source ? source->texture() : nullptr;
    if (!src) return;
    auto copy = std::make_unique<engine::Texture2D>(src->width(), src->height(), src->name());
    copy->mutablePixels() = src->pixels();
    copy->Apply();
    auto sprite =
        std::make_unique<engine::Sprite>(copy.get(), source->rect(), source->pivot(), source->border(), source->name());
    sprite->SetPixelsPerUnit(source->pixelsPerUnit());
    if (engine::ui::Image* image = mImage.Get()) image->SetSprite(sprite.get());
    // The image now shows the new copy; the old one goes, so rounds do not pile up textures.
    mCopySprite = std::move(sprite);
    mTexture = std::move(copy);

    mChangePixels = 0;
    const int64_t w = mTexture->width(), h = mTexture->height();
    const float width = static_cast<float>(std::max<int64_t>(0, w - padding.horizontal()));
    const float height = static_cast<float>(std::max<int64_t>(0, h - padding.vertical()));
    mInteraction = {static_cast<float>(padding.left), static_cast<float>(padding.top), width, height};
    mTotalPixels = static_cast<int32_t>(static_cast<int64_t>(width) * static_cast<int64_t>(height));
    percent = std::min(1.0f, percent);
    SetEnabled(true);
    mIsDown = false;
}

void ScrapeImage::Update() {
    if (!mIsDown || !mTexture) return;
    engine::Transform* t = mTransform.Get();
    if (!t) return;
    engine::Vector2 screen = engine::input::Input::mousePosition();
    engine::Vector3 local = t->InverseTransformPoint({screen.x, screen.y, 0});
    float x = local.x + mTexture->width() / 2.0f;
    float y = local.y + mTexture->height() / 2.0f;
    // Far off the card there is nothing to clear; the clamp also keeps the cast defined.
    constexpr float FAR = 1e9f;
    if (!(std::fabs(x) < FAR && std::fabs(y) < FAR)) return;
    SetPixel(static_cast<int>(x), static_cast<int>(y));
}

void ScrapeImage::SetPixel(int x, int y) {
    if (!mTexture) return;
    const int64_t w = mTexture->width(), h = mTexture->height();
    const int64_t r = std::clamp<int64_t>(radius, 0, 1 << 20);
    // The square [-r, r) of offsets, clipped to the texture: a huge radius costs no more than
    // the texture's own pixels.
    const int64_t i0 = std::max<int64_t>(-r, -static_cast<int64_t>(y)), i1 = std::min<int64_t>(r, h - y);
    const int64_t j0 = std::max<int64_t>(-r, -static_cast<int64_t>(x)), j1 = std::min<int64_t>(r, w - x);
    const bool counts = IsPointInRect(static_cast<float>(x), static_cast<float>(y), mInteraction);
    uint8_t* px = mTexture->mutablePixels().data();
    int64_t cleared = 0;
    for (int64_t i = i0; i < i1; ++i) {
        const int64_t row = (y + i) * w;
        for (int64_t j = j0; j < j1; ++j) {
            if (j * j + i * i > r * r) continue;
            uint8_t& alpha = px[(row + x + j) * 4 + 3];
            if (alpha == 0) continue;
            alpha = 0;
            ++cleared;
        }
    }
    if (counts) mChangePixels = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, mChangePixels + cleared));
    mTexture->Apply();

    // An empty rectangle (padding wider than the texture) is reached by any counted pixel.
    bool reached = mTotalPixels > 0 ? static_cast<float>(mChangePixels) / static_cast<float>(mTotalPixels) >= percent
                                    : mChangePixels > 0;
    if (reached && IsSet(onFinish)) {
        // Off first: a new round that onFinish starts with Reset must stay on.
        SetEnabled(false);
        Handle fn = onFinish;  // held: the function may clear or replace the field
        fn->Call();
    }
}

void ScrapeImage::OnPointerDown(engine::ui::PointerEventData&) {
    if (!isActiveAndEnabled()) return;
    mIsDown = true;
    if (Handle fn = onStart; IsSet(fn)) fn->Call();
}

void ScrapeImage::OnPointerUp(engine::ui::PointerEventData&) { mIsDown = false; }

void ScrapeImage::OnDestroy() {
    // The image must not keep a sprite that goes with this component.
    if (engine::ui::Image* image = mImage.Get(); image && mCopySprite && image->sprite() == mCopySprite.get())
        image->SetSprite(mSprite.Get());
    Release(onStart);
    Release(onFinish);
}

}  // namespace lumen
