// ui: grows a scroll view's content one child at a time while the player drags toward its end,
// up to maxCount children, each made from `model` and handed to the script.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace lumen {

class ScrollRectStageCreate : public engine::Behaviour, public engine::ui::IDragHandler {
public:
    static void Describe(auto& t) {
        using S = ScrollRectStageCreate;
        t.Doc("Adds children to a scroll view one at a time as the player drags to its end.")
            .Base(engine::As<engine::Behaviour>);
        t.Field("maxCount", &S::maxCount, "The most children the content gets; 0 adds none.")
            .Field("model", &S::model, "The template each new child is made from.")
            .Field("target", &S::target, "The scroll view whose content grows.");
    }

    int32_t maxCount = 0;
    engine::Ref<engine::Template> model;
    engine::Ref<engine::ui::ScrollRect> target;
    std::function<void(engine::GameObject* obj)> onCreate;

    void SetListener(std::function<void(engine::GameObject*)> ls) { onCreate = std::move(ls); }
    void OnDrag(engine::ui::PointerEventData& eventData) override;

protected:
    void OnDestroy() override { onCreate = nullptr; }

private:
    void CreateOneChild();
};

}  // namespace lumen
