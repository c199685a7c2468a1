/*
 * Snaps a scroll view's content to pages after a swipe. OnBeginDrag stores the content's position,
 * and OnEndDrag chooses the next page, the previous one or a return from the swipe's horizontal
 * distance. The page methods work out a goal in the shared position field and pass it to Glide,
 * which alone moves the content. A page change sets currentPage before it calls onFinish, and that
 * call doesn't wait for the glide to end. Start has to run first, since it fills target and
 * viewWidth.
 */
#include "host/ui/UIScrollPage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace lumen {

void UIScrollPage::Start() {
    target = gameObject()->GetComponent<engine::ui::ScrollRect>();
    if (auto* own = dynamic_cast<engine::ui::RectTransform*>(transform())) viewWidth = own->sizeDelta().x;
    if (engine::ui::RectTransform* content = Content()) startPosition = content->anchoredPosition();
}

engine::ui::RectTransform* UIScrollPage::Content() const {
    engine::ui::ScrollRect* scroll = target.Get();
    return scroll ? scroll->content() : nullptr;
}

// Rounds up, so a partly filled last page counts: content 1000 wide with a view of 300 gives 4.
// The result is at least 1 and is capped before the cast, since converting a double outside the
// int32_t range is undefined.
int32_t UIScrollPage::GetMaxPage() const {
    engine::ui::RectTransform* content = Content();
    if (!content || !std::isfinite(viewWidth) || viewWidth <= 0) return 1;
    double pages = std::ceil(static_cast<double>(content->sizeDelta().x) / viewWidth);
    // Written as a negation so that NaN also ends up as one page.
    if (!(pages >= 1)) return 1;
    return pages >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(pages);
}

void UIScrollPage::OnBeginDrag(engine::ui::PointerEventData&) {
    if (engine::ui::RectTransform* content = Content()) {
        engine::Vector2 at = content->anchoredPosition();
        position = {at.x, at.y, 0};
    }
}

void UIScrollPage::OnEndDrag(engine::ui::PointerEventData& eventData) {
    if (!Content()) return;
    // A drag to the left is negative and leads to the next page: from x 500 to 380 is -120, past
    // the default threshold of 100. A distance of exactly 100 still glides back.
    float dx = (eventData.position - eventData.pressPosition).x;
    if (std::fabs(dx) <= nextPageThreshold)
        PageBack();
    else if (dx > 0)
        PageUp();
    else if (dx < 0)
        PageDown();
}

void UIScrollPage::PageDown() {
    if (currentPage >= GetMaxPage()) return;
    int32_t k = currentPage;
    currentPage = k + 1;
    // The old 1-based page k is also the new page's 0-based index. With viewWidth 300 and offset
    // 20, going from page 1 to 2 in absolute mode gives -320; relative mode subtracts 320 from the
    // position stored at the drag's start.
    position.x = isAbsolute ? -(viewWidth + offset) * static_cast<float>(k) : position.x - viewWidth - offset;
    Glide({position.x, position.y});
    Finish();
}

void UIScrollPage::PageUp() {
    if (currentPage < 2) return;
    int32_t k = currentPage;
    currentPage = k - 1;
    // Page k - 1 has the 0-based index k - 2, so going from page 3 to 2 with a step of 320 gives
    // -320.
    position.x = isAbsolute ? -(viewWidth + offset) * static_cast<float>(k - 2) : position.x + viewWidth + offset;
    Glide({position.x, position.y});
    Finish();
}

void UIScrollPage::PageBack() { Glide({position.x, position.y}); }

void UIScrollPage::MoveToPage(int32_t page) {
    engine::ui::RectTransform* content = Content();
    if (!content) return;
    int32_t p = std::max(1, std::min(page, GetMaxPage()));
    // Asking for the current page neither glides nor calls onFinish.
    if (p == currentPage) return;
    engine::Vector2 at = content->anchoredPosition();
    // A jump uses the page's own position whatever isAbsolute says, as it may cross several pages.
    position = {-(viewWidth + offset) * static_cast<float>(p - 1), at.y, 0};
    Glide({position.x, position.y});
    currentPage = p;
    Finish();
}

void UIScrollPage::Glide(engine::Vector2 to) {
    engine::ui::RectTransform* content = Content();
    if (!content) return;
    // The scroll view's inertia and an earlier glide would pull against this one.
    target->StopMovement();
    engine::tween::Tweens::Kill(content);
    // The tween's functions hold a Ref and test it on each call, because the content may be
    // destroyed while the glide runs.
    engine::Ref<engine::ui::RectTransform> ref(content);
    auto glide =
        engine::tween::Tweens::To<engine::Vector2>([ref] { return ref ? ref->anchoredPosition() : engine::Vector2{}; },
                                                   [ref](engine::Vector2 v) {
                                                       if (ref) ref->SetAnchoredPosition(v);
                                                   },
                                                   to, springStrength);
    // Ties the tween to the content, the key by which the next Glide's Kill finds it.
    glide->SetTarget(content);
}

void UIScrollPage::Finish() {
    if (!onFinish) return;
    // Calls a copy, so a callback that replaces or clears onFinish doesn't destroy the function
    // being run.
    auto call = onFinish;
    call(currentPage);
}

}  // namespace lumen
