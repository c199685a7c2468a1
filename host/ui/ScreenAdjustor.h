// ui: enlarges its object uniformly, once at start, on screens narrower than 9:16, so a layout
// made for 9:16 still fills the screen's height.
#pragma once
#include "engine/core/Behaviour.h"

namespace lumen {

class ScreenAdjustor : public engine::Behaviour {
public:
    static constexpr float REFERENCE_RATIO = 0.5625f;  // 9 / 16

protected:
    void Start() override;
};

}  // namespace lumen
