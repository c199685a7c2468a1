/*
 * Drives a list that shows its entries through a limited set of item copies. Two dirty flags steer
 * it: mInvalidateRender destroys and recreates the copies, mInvalidateData shows as many as there
 * are entries and lays them out again. Before the start a change only sets its flag and StartBase
 * commits both; afterwards it is committed at once. Scrolling comes in through OnClipMove, which
 * has UpdateContent follow the window. Script callbacks can re-enter all of this, which is why
 * they are called through copies and builds carry a generation number.
 */
#include "host/ui/UILayout.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "host/core/UtilLog.h"
#include "host/util/UtilScene.h"

namespace lumen {

// How many whole rings to shift by so that a distance ends within half a ring of zero; the sign is
// ignored. For a ring of 100, 50 gives 0, 120 gives ceil(70 / 100) = 1 and 260 gives ceil(210 /
// 100) = 3, leaving 40.
int64_t RingsToCover(double t, double ring) {
    // Written as a negated comparison so that a NaN is turned away together with zero and negative
    // lengths.
    if (!(ring > 0)) return 0;
    double half = ring / 2;
    double over = std::fabs(t) - half;
    if (!(over > 0)) return 0;
    double k = std::ceil(over / ring);
    // A distance that is no finite number moves nothing; one beyond any list moves at most that far.
    if (!(k < 9e15)) return 0;
    return std::max<int64_t>(1, static_cast<int64_t>(k));
}

void UILayout::SetItemRenderer(engine::Template* renderer) {
    // Setting the same template again changes nothing; InvalidateRender is the way to force new
    // copies from it.
    if (renderer == mItemRenderer.Get()) return;
    mItemRenderer = renderer;
    mInvalidateRender = true;
    if (mIsStart) {
        OnValidateRender();
        PlaceNewItems();
    }
}

void UILayout::InvalidateRender() {
    mInvalidateRender = true;
    if (mIsStart) {
        OnValidateRender();
        PlaceNewItems();
    }
}

// Follows a render commit, which creates copies but does not lay them out.
void UILayout::PlaceNewItems() {
    if (!usable() || mChildren.empty() || Count() == 0) return;
    // Placed from entry 0, then moved to the window the content shows now; the content's size
    // and position stay as they were.
    engine::ui::RectTransform* content = mContent.Get();
    engine::Vector2 at = content->anchoredPosition();
    ResetContent();
    content->SetAnchoredPosition(at);
    UpdateContent();
}

void UILayout::InvalidateData() {
    mInvalidateData = true;
    NoteEmptyCheck();
    if (mIsStart) OnValidateData();
}

// The check waits for LateUpdate, so a script may set the count first and the renderer later in
// the same frame without a warning. mEmptyNoticed then holds back repeats.
void UILayout::LateUpdate() {
    if (!mCheckItems) return;
    mCheckItems = false;
    if (mEmptyNoticed || mDataCount <= 0 || !mIsStart || !usable()) return;
    for (auto& item : mChildren)
        if (item.Get()) return;
    mEmptyNoticed = true;
    engine::GameObject* go = gameObject();
    Util::LogWarning(TypeName() + " on \"" + (go ? go->name() : std::string()) + "\": DataCount is " +
                     std::to_string(mDataCount) + " but the list has no items" +
                     (mItemRenderer.Get() ? std::string(" (its window has no room for one)")
                                          : std::string(": it has no ItemRenderer (set \"itemRenderer\" in the template or "
                                                        "ItemRenderer from a script)")));
}

// Keeps the existing copies, unlike InvalidateRender. Refresh takes the same steps but ends in
// RefreshContent instead of ResetContent.
void UILayout::Rebuild() {
    NoteEmptyCheck();
    if (!usable()) return;
    CullChildren();
    CalculateBounds();
    ResetContent();
}

void UILayout::Refresh() {
    NoteEmptyCheck();
    if (!usable()) return;
    CullChildren();
    CalculateBounds();
    RefreshContent();
}

// With a count of 0 the copies are hidden, not destroyed, and can serve the next data.
void UILayout::Clear() {
    mDataCount = 0;
    CullChildren();
}

void UILayout::Start() { StartBase(); }

bool UILayout::StartBase() {
    engine::GameObject* go = gameObject();
    mScroll = go ? go->GetComponentInParent<engine::ui::ScrollRect>() : nullptr;
    mContent = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (engine::ui::ScrollRect* scroll = mScroll.Get()) {
        engine::Ref<UILayout> self(this);
        mClipToken = scroll->onValueChanged.AddListener([self](engine::Vector2 pos) {
            if (UILayout* layout = self.Get()) layout->OnClipMove(pos);
        });
        mScrollTrans = dynamic_cast<engine::ui::RectTransform*>(scroll->transform());
    }
    // Set even when the check below fails: later changes then commit at once and stop at their own
    // usable() checks.
    mIsStart = true;
    if (!mScroll.Get() || !mContent.Get() || !mScrollTrans.Get()) {
        // Without a window there is nothing to lay out in; the layout stays inert.
        Util::LogWarning(TypeName() + " on \"" + (go ? go->name() : std::string()) +
                         "\": no scroll view on the object or above it; the list stays empty");
        return false;
    }
    ConfigureScroll();
    // Render goes before data, because the data commit shows and places the copies that the render
    // commit creates.
    OnValidateRender();
    OnValidateData();
    return true;
}

void UILayout::OnDestroy() {
    // The scroll view can outlive this layout, so its listener is taken off here.
    if (engine::ui::ScrollRect* scroll = mScroll.Get()) scroll->onValueChanged.RemoveListener(mClipToken);
    mClipToken = 0;
    onCreate = nullptr;
    onUpdate = nullptr;
}

void UILayout::OnValidateRender() {
    if (!mInvalidateRender) return;
    // Cleared before the commit, so a request that onCreate raises meanwhile counts as a new one
    // and runs in full.
    mInvalidateRender = false;
    CommitRender();
}

void UILayout::OnValidateData() {
    if (!mInvalidateData) return;
    mInvalidateData = false;
    CommitData();
}

void UILayout::CommitRender() {
    ClearChildren();
    CreateChildren();
}

void UILayout::CommitData() {
    if (!usable()) return;
    CullChildren();
    CalculateBounds();
    ResetContent();
}

void UILayout::OnClipMove(engine::Vector2) {
    if (usable()) UpdateContent();
}

void UILayout::LogFault(const std::string& why) {
    // Rebuilding would meet the same bad setting again, so only the first fault is logged.
    if (mFaultLogged) return;
    mFaultLogged = true;
    engine::GameObject* go = gameObject();
    Util::LogWarning(TypeName() + " on \"" + (go ? go->name() : std::string()) + "\": " + why + "; no items are shown");
}

int32_t UILayout::CalculateChindrenCountChecked() {
    std::string fault = SettingsFault();
    if (!fault.empty()) {
        LogFault(fault);
        return 0;
    }
    int32_t n = CalculateChindrenCount();
    // A negative count is an overflow mark such as RingItems' -1, and is refused like one above
    // the limit.
    if (n > MAX_ITEMS || n < 0) {
        LogFault("the window needs " + std::to_string(n) + " items, more than " + std::to_string(MAX_ITEMS));
        return 0;
    }
    return n;
}

void UILayout::CreateChildren() {
    engine::Template* renderer = mItemRenderer.Get();
    if (!renderer || !usable()) {
        // A bad setting is logged once; a missing scroll view was logged at the start.
        if (renderer && mScroll.Get()) {
            std::string fault = SettingsFault();
            if (!fault.empty()) LogFault(fault);
        }
        return;
    }
    int32_t n = CalculateChindrenCountChecked();
    engine::Transform* parent = transform();
    // Marks this build. ClearChildren raises the number too: if this build is 5 and onCreate calls
    // InvalidateRender, the clearing makes it 6 and the nested build 7, so the loop here sees a
    // change and stops before adding to the newer items.
    ++mGeneration;
    uint64_t generation = mGeneration;
    for (int32_t i = 0; i < n; ++i) {
        engine::GameObject* copy = Util::AddChild(parent, renderer);
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(copy->transform());
        // Copies beyond the entries are made but hidden: 8 copies for 3 entries leave indexes 3 to
        // 7 inactive until the count grows.
        copy->SetActive(i < mDataCount);
        // Listed before onCreate runs, so a rebuild from inside the callback destroys this copy
        // too.
        mChildren.emplace_back(rect);
        if (onCreate) {
            // A copy, so that a script that replaces onCreate while it runs does not free it.
            CreateFunction call = onCreate;
            call(copy);
        }
        // The script rebuilt or cleared the items from inside onCreate: that build stands.
        if (generation != mGeneration || mItemRenderer.Get() != renderer) return;
    }
}

void UILayout::ClearChildren() {
    ++mGeneration;
    std::vector<engine::Ref<engine::ui::RectTransform>> old;
    // Destroyed objects last until the end of the frame; the swap takes them out of mChildren at
    // once, so the next build starts from an empty list.
    old.swap(mChildren);
    for (auto& item : old)
        if (engine::ui::RectTransform* rect = item.Get()) engine::Destroy(rect->gameObject());
}

void UILayout::CullChildren() {
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (engine::ui::RectTransform* item = mChildren[i].Get())
            item->gameObject()->SetActive(static_cast<int64_t>(i) < mDataCount);
}

bool UILayout::Active(engine::ui::RectTransform* item) const { return item && item->gameObject()->activeSelf(); }

void UILayout::StopScroll() {
    if (engine::ui::ScrollRect* scroll = mScroll.Get()) scroll->StopMovement();
}

void UILayout::UpdateItem(engine::ui::RectTransform* item, int32_t index) {
    if (!item || mDataCount == 0 || index < 0 || index >= mDataCount || !onUpdate) return;
    UpdateFunction call = onUpdate;
    // Entries are counted from 0 here and from 1 in the callback: index 0 arrives as 1, and the
    // last one as mDataCount.
    call(item->gameObject(), index + 1);
}

// The middle of the scroll window in the content's local coordinates, or zero when either is gone.
engine::Vector3 UILayout::CalculateCenter() {
    engine::ui::RectTransform* window = mScrollTrans.Get();
    engine::ui::RectTransform* content = mContent.Get();
    if (!window || !content) return {};
    engine::Vector2 size = window->rect().size();
    engine::Vector2 pivot = window->pivot();
    // Corners are offsets from the window's pivot. A 400 by 600 window with pivot (0.5, 1) has
    // them at (-200, 0) and (200, -600), so its middle is (0, -300) before the conversion into the
    // content's space.
    engine::Vector3 topLeft{-size.x * pivot.x, size.y * (1 - pivot.y), 0};
    engine::Vector3 bottomRight{size.x * (1 - pivot.x), -size.y * pivot.y, 0};
    engine::Vector3 a = content->InverseTransformPoint(window->TransformPoint(topLeft));
    engine::Vector3 b = content->InverseTransformPoint(window->TransformPoint(bottomRight));
    return (a + b) * 0.5f;
}

}  // namespace lumen
