// ui: gives its object a sorting order of its own: for UI a nested canvas with override sorting
// (and a raycaster, so the UI below still gets input), for other objects the same order on every
// renderer below it. Reapplied at start and on every enable.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"

namespace lumen {

class UIDepth : public engine::Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Gives its object a sorting order of its own, applied at the start and on every enable.");
        t.Field("order", &UIDepth::order, "The sorting order; later orders draw above earlier ones.")
            .Field("isUI", &UIDepth::isUI,
                   "True gives the object a canvas that overrides sorting; false sets the order of every renderer below.");
    }

    int32_t order = 2;
    bool isUI = true;

protected:
    void Start() override { Apply(); }
    void OnEnable() override { Apply(); }

private:
    void Apply();
};

}  // namespace lumen
