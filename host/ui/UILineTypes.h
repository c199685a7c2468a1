// ui: the value types of UILineRenderer: a point (fixed, or following a transform), how
// consecutive segments are joined, how point positions are read, and which part of a line a
// quad draws; a point as a template writes it.
#pragma once
#include "engine/core/FieldCodec.h"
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

namespace engine {

// A point in a template: {"position": [x, y]} or {"target": {"ref": "path"}} (which follows).
template <>
struct FieldCodec<lumen::Point> {
    static nlohmann::json Save(const lumen::Point& p, SaveContext& ctx) {
        return {{"position", FieldCodec<Vector2>::Save(p.position, ctx)},
                {"target", FieldCodec<Ref<Transform>>::Save(p.target, ctx)},
                {"isTarget", p.isTarget}};
    }
    static void Load(lumen::Point& p, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) ThrowFieldError("a point {\"position\": [x, y]} or {\"target\": ...}", j);
        if (auto it = j.find("position"); it != j.end()) FieldCodec<Vector2>::Load(p.position, *it, ctx);
        if (auto it = j.find("target"); it != j.end() && !it->is_null()) {
            FieldCodec<Ref<Transform>>::Load(p.target, *it, ctx);
            p.isTarget = true;
        }
        if (auto it = j.find("isTarget"); it != j.end()) FieldCodec<bool>::Load(p.isTarget, *it, ctx);
    }
};

}  // namespace engine
