// animation: LMShowFlyingEccect001 keeps sending copies of decorative templates across the
// screen, each at a random height from the start line's x to the end line's x, so a stream of
// objects is in flight at once.
#pragma once
#include <deque>
#include <vector>

#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "host/util/GFBehaviour.h"

namespace LM_Game {

class LMShowFlyingEccect001 : public GameFramework::GFBehaviour {
public:
    static void Describe(auto& t) {
        using L = LMShowFlyingEccect001;
        t.Doc("Keeps sending copies of templates across the screen, each at a random height and speed.")
            .Base(engine::As<GameFramework::GFBehaviour>);
        t.Field("models", &L::models, "The templates a flying object is copied from, one picked at random each time.")
            .Field("start", &L::start, "The transform whose x the objects start from.")
            .Field("end", &L::end, "The transform whose x the objects fly to; they are placed under it.")
            .Field("top", &L::top, "The transform whose y is one end of the heights the objects fly at.")
            .Field("bottom", &L::bottom, "The transform whose y is the other end of the heights.")
            .Field("maxTime", &L::maxTime, "The longest flight in seconds; each flight takes a random time in between.")
            .Field("minTime", &L::minTime, "The shortest flight in seconds.");
    }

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
