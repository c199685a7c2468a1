// animation: LMUIButton carries button data for authoring; it has no behaviour of its own.
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "host/util/GFBehaviour.h"

namespace LM_Game {

class LMUIButton : public GameFramework::GFBehaviour {
public:
    static void Describe(engine::TypeBuilder<LMUIButton>& t) {
        t.Field("buttonCommond", &LMUIButton::buttonCommond)
            .Field("carrier", &LMUIButton::carrier)
            .Field("button", &LMUIButton::button);
    }

    void OnButtonClick() {}

    std::string buttonCommond;
    std::string carrier;
    engine::Ref<engine::ui::Button> button;
};

}  // namespace LM_Game
