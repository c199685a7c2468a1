// ui: turns a horizontal scroll view into pages: a swipe longer than nextPageThreshold glides
// the content one page on, a shorter one glides it back; MoveToPage jumps to a page.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace lumen {

class UIScrollPage : public engine::Behaviour, public engine::ui::IBeginDragHandler, public engine::ui::IEndDragHandler {
public:
    static void Describe(auto& t) {
        using P = UIScrollPage;
        t.Doc("Turns a horizontal scroll view into pages that snap after a swipe.").Base(engine::As<engine::Behaviour>);
        t.Field("currentPage", &P::currentPage, "The current page, 1-based.")
            .Field("nextPageThreshold", &P::nextPageThreshold,
                   "Horizontal swipe distance in pixels above which the page turns; 100 by default.")
            .Field("springStrength", &P::springStrength, "Seconds the glide to a page takes; 0.3 by default.")
            .Field("offset", &P::offset, "Extra distance between pages, in UI units.")
            .Field("isAbsolute", &P::isAbsolute,
                   "True moves to each page's own position; false one page width from the drag start.");
    }

    engine::Ref<engine::ui::ScrollRect> target;
    engine::Vector3 position{};
    engine::Vector2 startPosition{};
    float viewWidth = 0;
    int32_t currentPage = 1;
    float nextPageThreshold = 100;
    float springStrength = 0.3f;
    float offset = 0;
    bool isAbsolute = false;
    std::function<void(int32_t page)> onFinish;

    void MoveToPage(int32_t page);
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    // Pages of the content; a page width of 0 (stretched anchors) counts as one page.
    int32_t GetMaxPage() const;

protected:
    void Start() override;
    void OnDestroy() override { onFinish = nullptr; }

private:
    engine::ui::RectTransform* Content() const;
    void PageDown();
    void PageUp();
    void PageBack();
    void Glide(engine::Vector2 to);
    void Finish();
};

}  // namespace lumen
