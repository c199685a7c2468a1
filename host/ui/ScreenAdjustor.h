// ui: enlarges its object uniformly, once at start, on screens narrower than 9:16, so a layout
// made for 9:16 still fills the screen's height.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"

namespace lumen {

class ScreenAdjustor : public engine::Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Enlarges its object once at start on screens narrower than 9:16, so a 9:16 layout fills the height.")
            .Base(engine::As<engine::Behaviour>);
    }

    static constexpr float REFERENCE_RATIO = 0.5625f;  // 9 / 16

protected:
    void Start() override;
};

}  // namespace lumen
