// render: an orthographic camera that shows the world sprites beneath the overlay canvases.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/DocText.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine::render {

class Camera : public Behaviour {
public:
    // Scripts see the camera as a Behaviour with no members of its own (canvases name one).
    static void Describe(auto& t) {
        t.Doc("A camera that draws the world; canvases in camera or world space name one.").Base(As<Behaviour>);
        t.Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize,
                   "Half the height of the view in world units; 0 or less is refused.", Face::TemplateOnly)
            .Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor,
                      "The colour the view is cleared to before the world is drawn.", Face::TemplateOnly)
            .Property("depth", &Camera::depth, &Camera::SetDepth,
                      "The camera's rank: of the enabled cameras, the one with the highest depth is the main one.",
                      Face::TemplateOnly);
    }

    // The first enabled camera of the scene (highest depth wins), or null.
    static Camera* main();

    float orthographicSize() const { return mOrthographicSize; }  // half the view height, world units
    // A size of 0 or less (or not a number) would divide the view by zero: it is refused with a
    // warning line and the size stays.
    void SetOrthographicSize(float v);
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
