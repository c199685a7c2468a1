// ui: gives its object a sorting order of its own: for UI a nested canvas with override sorting
// (and a raycaster, so the UI below still gets input), for other objects the same order on every
// renderer below it. Reapplied at start and on every enable.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace lumen {

class UIDepth : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<UIDepth>& t);

    int32_t order = 2;
    bool isUI = true;

protected:
    void Start() override { Apply(); }
    void OnEnable() override { Apply(); }

private:
    void Apply();
};

}  // namespace lumen
