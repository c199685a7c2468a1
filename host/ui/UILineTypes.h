// ui: the value types of UILineRenderer: a point (fixed, or following a transform), how
// consecutive segments are joined, how point positions are read, and which part of a line a
// quad draws.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace lumen {

struct Point {
    engine::Vector2 position;
    engine::Ref<engine::Transform> target;
    bool isTarget = false;  // the point follows `target`
};

enum class JoinType { Bevel = 0, Miter = 1 };
enum class PositionType { Relative = 0, Absolute = 1 };
enum class SegmentType { Start = 0, Middle = 1, End = 2 };

}  // namespace lumen
