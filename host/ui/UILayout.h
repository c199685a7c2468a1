// ui: the base of the virtualised lists and grids. It sits on a scroll view's content and shows
// DataCount entries with only as many item objects as fit the window plus one row or column;
// items that drift more than half a ring away from the window jump by whole rings to the other
// end and are refilled through onUpdate(item, 1-based index). The entries live in the scripts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace lumen {

class UILayout : public engine::Behaviour {
public:
    using CreateFunction = std::function<void(engine::GameObject* item)>;
    using UpdateFunction = std::function<void(engine::GameObject* item, int32_t index)>;

    // Templates name the concrete lists and grids, which take these fields over. The template's
    // itemRenderer and dataCount are kept for the start, where the items are made and filled;
    // scripts have ItemRenderer and DataCount, which act at once on a started list.
    static void Describe(auto& t) {
        using L = UILayout;
        t.Doc("Base of the virtualised lists and grids that fill a few recycled items from script data.")
            .Base(engine::As<engine::Behaviour>);
        t.Field("padding", &L::padding, "Margins (left, right, top, bottom) between the content's edges and the cells.")
            .Property(
                "itemRenderer", [](const L& l) { return l.mItemRenderer; },
                // As a script's ItemRenderer: the items are made at the start.
                [](L& l, engine::Ref<engine::Template> r) {
                    l.mItemRenderer = r;
                    l.mInvalidateRender = true;
                },
                "The template every item is made from.", engine::Face::TemplateOnly)
            .Property(
                "dataCount", [](const L& l) { return l.mDataCount; },
                // A count in the template is shown at the start, as InvalidateData would.
                [](L& l, int32_t n) {
                    l.mDataCount = n;
                    l.mInvalidateData = true;
                },
                "How many data entries the list shows from the start.", engine::Face::TemplateOnly);
    }

    // More items than this would mean a window of thousands of rows: refused as a bad setting.
    static constexpr int32_t MAX_ITEMS = 4096;

    CreateFunction onCreate;
    UpdateFunction onUpdate;
    engine::ui::RectOffset padding;

    int32_t DataCount() const { return mDataCount; }
    // Stored only: the script follows it with InvalidateData, Rebuild or Refresh.
    void SetDataCount(int32_t count) { mDataCount = count; }
    engine::Template* ItemRenderer() const { return mItemRenderer.Get(); }
    void SetItemRenderer(engine::Template* renderer);

    void InvalidateBounds() {
        if (usable()) CalculateBounds();
    }
    void InvalidateRender();
    void InvalidateData();
    // Back to the first entry.
    void Rebuild();
    // The scroll position is kept.
    void Refresh();
    // Hides every item; the content keeps its size.
    void Clear();

    // For tests and tools: the items in creation order, and whether the layout found its scroll
    // view and accepts its settings.
    const std::vector<engine::Ref<engine::ui::RectTransform>>& children() const { return mChildren; }
    engine::ui::ScrollRect* scroll() const { return mScroll.Get(); }
    bool isStart() const { return mIsStart; }

    int32_t CalculateChindrenCountChecked();
    virtual int32_t CalculateChindrenCount() = 0;
    virtual int32_t CalculateIndex(engine::Vector2 pos) = 0;
    virtual float CalculateExtents() = 0;
    virtual void CalculateBounds() = 0;
    virtual void UpdateContent() = 0;
    virtual void ResetContent() = 0;
    virtual void RefreshContent() = 0;
    virtual void UpdateItem(engine::ui::RectTransform* item, int32_t index);
    // The centre of the visible window in the content's local coordinates.
    virtual engine::Vector3 CalculateCenter();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The start step: find the scroll view, let the concrete layout set its scroll axis and the
    // content's anchors and pivot, then build the items and place them.
    bool StartBase();
    virtual void ConfigureScroll() = 0;
    // DataCount as the formulas use it: a negative count is no entries.
    int64_t Count() const { return mDataCount > 0 ? mDataCount : 0; }
    // Empty when the settings can be laid out; otherwise why not (for the one log line).
    virtual std::string SettingsFault() const = 0;
    // The layout works only with a scroll view and sane settings; otherwise it is inert.
    bool usable() const { return mScroll.Get() && mContent.Get() && mScrollTrans.Get() && SettingsFault().empty(); }

    void OnValidateRender();
    void OnValidateData();
    void CommitRender();
    void CommitData();
    void OnClipMove(engine::Vector2 pos);
    // After a render validation a script asked for: the new items show the entries at the
    // current scroll position instead of standing unfilled at the origin.
    void PlaceNewItems();
    // Entries to show and no item to show them in: said once, a frame later (the script may set
    // the template after the count).
    void NoteEmptyCheck() { mCheckItems = mDataCount > 0; }

    void CreateChildren();
    void ClearChildren();
    void CullChildren();

    // A walk over the items that stops when a script callback replaced or cleared the item
    // list under it; the callback gets the live item and its list position.
    template <class F>
    void ForEachItem(F&& visit);

    int32_t ItemCount() const { return static_cast<int32_t>(mChildren.size()); }
    bool Active(engine::ui::RectTransform* item) const;
    void StopScroll();
    void LogFault(const std::string& why);

    engine::Ref<engine::ui::ScrollRect> mScroll;
    engine::Ref<engine::ui::RectTransform> mScrollTrans;
    engine::Ref<engine::ui::RectTransform> mContent;
    int32_t mDataCount = 0;
    engine::Ref<engine::Template> mItemRenderer;
    bool mIsStart = false;
    bool mInvalidateRender = false;
    bool mInvalidateData = false;
    std::vector<engine::Ref<engine::ui::RectTransform>> mChildren;

private:
    int mClipToken = 0;
    // Bumped whenever the item list is rebuilt or emptied, so a walk can tell.
    uint64_t mGeneration = 0;
    bool mFaultLogged = false;
    bool mCheckItems = false;
    bool mEmptyNoticed = false;
};

// The largest whole number of rings k in [0, wanted] for which fits(k) holds, where fits holds for
// every k up to some bound and for none beyond it (fits(0) is taken as true). Few calls even for
// a jump across a million entries.
template <class F>
int64_t LargestFittingRings(int64_t wanted, F&& fits) {
    int64_t lo = 0, hi = wanted;
    while (lo < hi) {
        int64_t mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// How many rings of length `ring` bring a distance t that lies beyond ±ring/2 back inside it.
int64_t RingsToCover(double t, double ring);

template <class F>
void UILayout::ForEachItem(F&& visit) {
    uint64_t generation = mGeneration;
    for (size_t i = 0; i < mChildren.size() && generation == mGeneration; ++i) {
        engine::ui::RectTransform* item = mChildren[i].Get();
        if (item) visit(item, static_cast<int32_t>(i));
    }
}

}  // namespace lumen
