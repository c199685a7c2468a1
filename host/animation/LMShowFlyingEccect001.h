// animation: LMShowFlyingEccect001 keeps sending copies of decorative templates across the
// screen, each at a random height from the start line's x to the end line's x, so a stream of
// objects is in flight at once.
#pragma once
#include <deque>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "host/util/GFBehaviour.h"

namespace LM_Game {

class LMShowFlyingEccect001 : public GameFramework::GFBehaviour {
public:
    static void Describe(engine::TypeBuilder<LMShowFlyingEccect001>& t);

    std::vector<engine::Ref<engine::Template>> models;
    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> end;
    engine::Ref<engine::Transform> top;
    engine::Ref<engine::Transform> bottom;
    float maxTime = 0.8f;
    float minTime = 0.2f;
    std::deque<engine::Ref<engine::Transform>> readys;
    std::deque<engine::Ref<engine::Transform>> running;

    // Launches one flying object. Without templates, or without its four lines, it does nothing.
    void Run();

protected:
    void OnEnable() override;

private:
    engine::Transform* Take();
};

}  // namespace LM_Game
