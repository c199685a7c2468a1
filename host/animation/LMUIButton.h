// animation: LMUIButton carries button data for authoring; it has no behaviour of its own.
#pragma once
#include <string>

#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "host/util/GFBehaviour.h"

namespace LM_Game {

class LMUIButton : public GameFramework::GFBehaviour {
public:
    // Templates only: the fields are kept for authoring and nothing reads them.
    static void Describe(auto& t) {
        t.Doc("Button data kept for authoring; it has no behaviour of its own.")
            .Base(engine::As<GameFramework::GFBehaviour>);
        t.Field("buttonCommond", &LMUIButton::buttonCommond, "A command name kept with the button; nothing reads it.")
            .Field("carrier", &LMUIButton::carrier, "A text kept with the button; nothing reads it.")
            .Field("button", &LMUIButton::button, "The button it belongs to; nothing reads it.");
    }

    void OnButtonClick() {}

    std::string buttonCommond;
    std::string carrier;
    engine::Ref<engine::ui::Button> button;
};

}  // namespace LM_Game
