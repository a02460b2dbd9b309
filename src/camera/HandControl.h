#pragma once
// What the four hand controls share: a thing on screen (a 3D model in the
// world, or an interface element) picked up, carried, turned and scaled by
// fingers or by the mouse. The touch rules and the mouse rules are written
// once each; what differs between a model and an element (how the pointer
// finds it, how it follows, how it turns) is its grip.
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Time.h"

#include <string>

namespace qm {
class TemplateSettings;
namespace ui {
class RectTransform;
}
} // namespace qm

namespace dragcontrol {

// Frame movement smaller than this along its larger axis doesn't turn (a
// finger resting on glass jitters by a pixel or two).
inline constexpr float kTurnThreshold = 5;
// A picked-up thing shrinks a little under the finger and grows back when put down.
inline constexpr float kPickScale = 0.9f;

// The main camera's ray through a screen point hits an object named `name`.
bool rayHitsNamed(qm::Vector2 screenPoint, const std::string& name);
// Turns a model by one frame's movement of the finger or mouse.
void turnModel(qm::Transform& model, qm::Vector2 delta, float degreesPerPixel);
// Turns an interface element about its z axis by one frame's movement.
void turnElement(qm::Transform& element, qm::Vector2 delta, float degreesPerPixel);
// One frame of the mouse wheel: each notch toward the player shrinks by 0.98
// while the x scale is above `minScale`, away from the player grows by 1.02
// while it is below `maxScale`.
void wheelScale(qm::Transform& t, float minScale, float maxScale);
// One frame of two fingers: their spread, grown or shrunk since the frame
// before (`lastDistance`, below 0 at the start of a pinch), scales `t` by
// `speed` per pixel while its x scale stays inside (minScale, maxScale).
void pinchScale(qm::Transform& t, float& lastDistance, float speed, float minScale, float maxScale);
// Moves an interface element by a movement in screen pixels.
void moveElement(qm::ui::RectTransform& element, qm::Vector2 screenDelta);

// A long touch of one finger on a thing: it must begin on the thing and
// stay on it for the hold time (real seconds) before the thing is picked up.
struct LongTouch {
    int finger = 0;
    bool onTarget = false;  // the current touch began on the thing and stayed there
    float held = 0;

    void reset() {
        onTarget = false;
        held = 0;
    }
    // One frame of the single touch; `over` is asked only while it matters.
    // True on the frame the hold time is reached.
    template <class Over>
    bool update(const qm::Touch& touch, bool enabled, float holdTime, Over over) {
        const bool down = touch.phase != qm::TouchPhase::Ended && touch.phase != qm::TouchPhase::Canceled;
        if (touch.phase == qm::TouchPhase::Began) {
            finger = touch.fingerId;
            onTarget = true;
            held = 0;
        }
        if (!enabled || !onTarget || !down || touch.fingerId != finger) return false;
        if (!over(touch.position)) {
            reset();  // slid off the thing: no longer a long touch on it
            return false;
        }
        held += qm::Time::unscaledDeltaTime();
        return held >= holdTime;
    }
};

// Keeps a picked-up model under the pointer at the depth it was picked at.
struct DepthGrab {
    float depth = 0;              // distance in front of the camera
    qm::Vector3 offset{0, 0, 0};  // from the pointer's world point to the model

    void start(const qm::Transform& model, qm::Vector2 screenPoint);
    void follow(qm::Transform& model, qm::Vector2 screenPoint) const;
};

// A model in the world: the pointer finds it by a ray from the main camera
// hitting an object of its own name (so its collider sits on the object
// carrying the control, or on a child of the same name); once picked up it
// stays under the pointer at its depth; a drag turns it in 3D.
struct ModelGrip {
    DepthGrab grab;

    bool over(const qm::Component& control, qm::Vector2 at) const;
    void pickUp(qm::Component& control, qm::Vector2 at);
    void follow(qm::Component& control, qm::Vector2 at, qm::Vector2 moved) const;
    static void turn(qm::Transform& t, qm::Vector2 moved, float degreesPerPixel) { turnModel(t, moved, degreesPerPixel); }
};

// An interface element: the pointer is on it when inside its own rectangle
// (so two handled elements on one screen don't both pick up under one
// finger); once picked up it moves with the pointer; a drag turns it about
// its z axis.
struct ElementGrip {
    bool over(const qm::Component& control, qm::Vector2 at) const;
    void pickUp(qm::Component&, qm::Vector2) {}
    void follow(qm::Component& control, qm::Vector2 at, qm::Vector2 moved) const;
    static void turn(qm::Transform& t, qm::Vector2 moved, float degreesPerPixel) { turnElement(t, moved, degreesPerPixel); }
};

// The pose a handled model had before its first frame, to go back to.
struct StartPose {
    qm::Vector3 position{0, 0, 0}, scale{1, 1, 1};
    qm::Quaternion rotation{1, 0, 0, 0};
    bool recorded = false;

    void record(const qm::Transform& t);
    void restore(qm::Transform& t) const;
};

// Fingers: a long touch on the thing picks it up and it follows the finger
// until released; a moving finger turns it; two fingers pinching scale it
// within limits.
template <class Grip>
class TouchHandling : public qm::Component {
public:
    bool is_dragable = true;
    float long_touch_drag_time = 0.5f;  // seconds of real time the finger must rest on the thing
    bool is_rotation = true;
    float rotation_speed = 0.4f;        // degrees per pixel
    bool is_scale = true;
    float scale_speed = 0.005f;         // scale per pixel of change of the finger distance
    float min_scale = 0.5f;             // the x scale stays strictly between these
    float max_scale = 2.5f;

    static void configure(TouchHandling& c, const qm::TemplateSettings& s);

    bool isDragging() const { return dragging_; }

    void Update() override;
    void OnDisable() override;

protected:
    void drop();

    bool dragging_ = false;
    LongTouch touch_;
    float lastDistance_ = -1;  // finger distance last frame, -1 without two fingers
    Grip grip_;
};

// The mouse: pressing on the thing picks it up at once and it follows the
// mouse until released; pressing beside it and moving turns it as a finger
// does; the wheel scales it within limits.
template <class Grip>
class MouseHandling : public qm::Component {
public:
    bool is_dragable = true;
    bool is_rotation = true;
    float rotation_speed = 0.4f;  // degrees per pixel
    bool is_scale = true;
    float min_scale = 0.5f;       // the wheel shrinks while the x scale is above this
    float max_scale = 2.5f;       // and grows while it is below this

    static void configure(MouseHandling& c, const qm::TemplateSettings& s);

    bool isDragging() const { return picked_; }

    void Update() override;
    void OnDisable() override;

protected:
    // Told when the thing is picked up (true) and put down (false).
    virtual void pickedUp(bool) {}
    void drop();

    bool held_ = false;
    bool picked_ = false;
    qm::Vector2 last_{0, 0};
    Grip grip_;
};

extern template class TouchHandling<ModelGrip>;
extern template class TouchHandling<ElementGrip>;
extern template class MouseHandling<ModelGrip>;
extern template class MouseHandling<ElementGrip>;

} // namespace dragcontrol
