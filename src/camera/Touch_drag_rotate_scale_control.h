#pragma once
// Lets the player handle a 3D model with fingers (a defender's turnable
// model on its information sheet): a long touch on it picks it up and it
// follows the finger at its depth until released; a moving finger turns it
// (sideways about the world's vertical, up and down about its own right
// axis, so the near side follows the finger); two fingers pinching scale it
// within limits.
//
// The model is found under the finger by a ray from the main camera that
// hits an object of the model's own name, so its collider sits on the
// object carrying this component (or on a child of the same name).
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace qm {
class TemplateSettings;
namespace ui {
class RectTransform;
}
} // namespace qm

// Pieces the four drag, turn and scale controls share.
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

} // namespace dragcontrol

class Touch_drag_rotate_scale_control : public qm::Component {
public:
    bool is_dragable = true;
    float long_touch_drag_time = 0.5f;  // seconds of real time the finger must rest on the model
    bool is_rotation = true;
    float rotation_speed = 0.4f;        // degrees per pixel
    bool is_scale = true;
    float scale_speed = 0.005f;         // scale per pixel of change of the finger distance
    float min_scale = 0.5f;             // the x scale stays strictly between these
    float max_scale = 2.5f;

    static void configure(Touch_drag_rotate_scale_control& c, const qm::TemplateSettings& s);

    // Back to the pose the model had before its first frame.
    void reset_transform();
    bool isDragging() const { return dragging_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void drop();

    qm::Vector3 startPosition_{0, 0, 0}, startScale_{1, 1, 1};
    qm::Quaternion startRotation_{1, 0, 0, 0};
    bool recorded_ = false;
    bool dragging_ = false;
    dragcontrol::LongTouch touch_;
    float lastDistance_ = -1;     // finger distance last frame, -1 without two fingers
    dragcontrol::DepthGrab grab_;
};
