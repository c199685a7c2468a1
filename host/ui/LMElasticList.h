// ui: LMElasticList keeps a short row or column of existing objects evenly spaced and animates
// removals: removed entries drop and shrink away, the others glide together to close the gaps.
// It works on the local positions of objects the caller has parented under one container.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "host/util/GFBehaviour.h"

namespace LM_Game {

class LMElasticList : public GameFramework::GFBehaviour {
public:
    static void Describe(auto& t) {
        using L = LMElasticList;
        t.Doc("Keeps a row or column of objects evenly spaced and animates removals.")
            .Base(engine::As<GameFramework::GFBehaviour>);
        t.Field("moveTime", &L::moveTime, "Seconds every animation of the list takes; 0.3 by default.")
            .Field("childs", &L::childs, "The entries in display order; a destroyed entry reads as nil.",
                   engine::Face::ReadOnly)
            .Field("width", &L::width, "Size of one entry along the list; entries are width + 10 apart.")
            .Field("isHorizontal", &L::isHorizontal,
                   "True runs the list along x (towards negative x); false along y (downward).");
    }

    // Seconds the removed entries are destroyed after their removal starts.
    static constexpr float DESTROY_DELAY = 0.55f;
    static constexpr int32_t GAP = 10;

    float moveTime = 0.3f;
    std::vector<engine::Ref<engine::Transform>> childs;
    int32_t width = 0;
    bool isHorizontal = false;

    // The local position of slot i: from the origin towards negative x (or y), one entry plus a
    // gap of 10 apart.
    engine::Vector3 Slot(int32_t i) const;

    void AddToStart(const std::vector<engine::Transform*>& ts, int32_t childWidth, bool horizontal);
    void AddToList(const std::vector<engine::Transform*>& ts);
    // Removes the entries at these 0-based positions with the removal animation and closes the
    // gaps. Positions that repeat or name no entry are skipped, with one log line.
    void Refresh(const std::vector<int32_t>& pos);
    void DestroyChild(engine::Transform* t);
    void MoveChild(engine::Transform* t, int32_t i);
    void Clean();
};

}  // namespace LM_Game
