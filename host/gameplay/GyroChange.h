// gameplay: turns its object to follow the phone's orientation, smoothed by a low-pass filter,
// and shows the raw orientation as a debug label.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Quaternion.h"

namespace lumen {

class GyroChange : public engine::Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Turns its object to follow the phone's orientation, smoothed, and shows the raw reading as a debug label.")
            .Base(engine::As<engine::Behaviour>);
    }

    // The share of the remaining angle closed each frame.
    static constexpr float lowPassFilterFactor = 0.2f;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // "Label : x       y         z" with the floats in their shortest round-trip form.
    static std::string LabelText(const engine::Quaternion& attitude);
};

}  // namespace lumen
