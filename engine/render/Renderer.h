// render: the base of every drawn world object; its sorting order places it among the others.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::render {

class Rasterizer;
class Camera;

class Renderer : public Behaviour {
public:
    static void Describe(TypeBuilder<Renderer>& t);

    int sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }

    // Draws the object into the frame through `camera`.
    virtual void Draw(Rasterizer& target, const Camera& camera) const = 0;

protected:
    int mSortingOrder = 0;
};

}  // namespace engine::render
