// animation: LMTextListener puts a value into its LMText when it is told its own key.
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "host/animation/LMText.h"
#include "host/util/GFBehaviour.h"

namespace LM_Game {

class LMTextListener : public GameFramework::GFBehaviour {
public:
    static void Describe(engine::TypeBuilder<LMTextListener>& t);

    // The key compares ordinally: a key in another letter case is not this listener's.
    void OnListeneting(const std::string& _key, const std::string& _value);

    std::string OnListening;
    engine::Ref<LMText> text;

protected:
    void Start() override;
};

}  // namespace LM_Game
