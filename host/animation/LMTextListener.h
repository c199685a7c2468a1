// animation: LMTextListener puts a value into its LMText when it is told its own key.
#pragma once
#include <string>

#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "host/animation/LMText.h"
#include "host/util/GFBehaviour.h"

namespace LM_Game {

class LMTextListener : public GameFramework::GFBehaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Puts a value into the LMText on its object when it is told its own key.")
            .Base(engine::As<GameFramework::GFBehaviour>);
        t.Field("OnListening", &LMTextListener::OnListening, "The key it answers to, in the same letter case.")
            .Field("text", &LMTextListener::text,
                   "The text the value goes into; at start it becomes the LMText on the same object.");
    }

    // The key compares ordinally: a key in another letter case is not this listener's.
    void OnListeneting(const std::string& _key, const std::string& _value);

    std::string OnListening;
    engine::Ref<LMText> text;

protected:
    void Start() override;
};

}  // namespace LM_Game
