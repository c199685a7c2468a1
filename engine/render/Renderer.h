// render: the base of every drawn world object; its sorting order places it among the others.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::render {

class Rasterizer;
class Camera;

class Renderer : public Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("The base of every drawn world object; its sorting order places it among the others.")
            .Base(engine::As<Behaviour>);
        t.Field("sortingOrder", &Renderer::mSortingOrder,
                "Where it draws among the world renderers: higher draws later, on top.");
    }

    int sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }

    // Draws the object into the frame through `camera`.
    virtual void Draw(Rasterizer& target, const Camera& camera) const = 0;

protected:
    int mSortingOrder = 0;
};

}  // namespace engine::render
