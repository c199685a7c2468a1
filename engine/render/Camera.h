// render: an orthographic camera that shows the world sprites beneath the overlay canvases.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::render {

class Camera : public Behaviour {
public:
    static void Describe(TypeBuilder<Camera>& t);

    // The first enabled camera of the scene (highest depth wins), or null.
    static Camera* main();

    float orthographicSize() const { return mOrthographicSize; }  // half the view height, world units
    void SetOrthographicSize(float v) { mOrthographicSize = v > 0 ? v : mOrthographicSize; }
    Color backgroundColor() const { return mBackgroundColor; }
    void SetBackgroundColor(const Color& c) { mBackgroundColor = c; }
    float depth() const { return mDepth; }
    void SetDepth(float d) { mDepth = d; }

    // The frame this camera draws into (the screen).
    int pixelWidth() const;
    int pixelHeight() const;
    // Screen pixels (bottom-left origin) <-> world; the screen point's z is kept as world z.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

private:
    float mOrthographicSize = 5;
    Color mBackgroundColor{0.19f, 0.30f, 0.47f, 1};
    float mDepth = 0;
};

}  // namespace engine::render
