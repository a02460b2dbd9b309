#pragma once
// The play scene's hands on the map. One finger turns the camera around the
// map; two fingers (or the mouse's right button and wheel) pan and zoom it.
// Gestures that start on the interface are the interface's.
//
// The camera is a rig of two transforms: the pivot (`cameraDummy`), panned
// over the ground and turned by yaw and pitch, and the camera (`cameraMain`),
// a child of the pivot whose local z is its distance behind it (negative;
// nearer to 0 is closer to the map).
//
// A short press that hardly moves is a tap: `click3DSpace` routes it to the
// battle by what stands under the finger (build on an empty cell, upgrade a
// defender or tower, mark a tree or a soldier as the focus target, a
// "forbidden" sign on road), unless `onTap` takes it instead.
#include <functional>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Transform.h"

class InteractUserMap : public qm::Component {
public:
    static inline qm::Handle<InteractUserMap> ins;

    // ---- settings (the scene may change them) ----
    float rotation_speed = 0.1f;  // degrees per pixel of a one-finger drag
    float thres_rotate = 5;       // pixels a press moves before it turns the camera
    float zoomCam_speed = 0.2f;   // distance per pixel of pinch
    float moveCam_speed = 0.27f;  // pan per pixel of two-finger movement, at the far zoom
    float thres_move = 2;         // pixels before a pan starts
    float thres_zoom = 2;         // pixels before a pinch starts
    float max_DeltaMove = 200;    // pan speed limit, units per second
    float max_DeltaZoom = 50;     // zoom speed limit, units per second
    float max_DeltaRotate = 120;  // turn speed limit, degrees per second
    float z1959 = -120;           // camera distance wanted on a 19.5 : 9 screen
    float z43 = -195;             // camera distance wanted on a 4 : 3 screen
    float maxZoom = -65;          // nearest camera distance
    float minZoom = -115;         // farthest; fitted to the screen before the first frame

    qm::Handle<qm::Transform> cameraDummy;
    qm::Handle<qm::Transform> cameraMain;
    // The selection marker, moved onto the tapped cell.
    qm::Handle<qm::Transform> PointObj;

    // Takes taps instead of click3DSpace when set (a rig without a battle).
    std::function<void(qm::Vector2)> onTap;
    // Rays from a tap reach this far.
    static constexpr float kTapRayLength = 1000;

    // Limits of the gestures, as the input step applies them.
    static constexpr float kMinPitch = 35, kMaxPitch = 89.9f;
    static constexpr float kMaxFrameTime = 0.0417f;  // a slow frame moves no further than this
    static constexpr float kTapSeconds = 1, kTapPixels = 10;

    void Awake() override { ins = this; }
    void Start() override { setZoomValue(); }
    void Update() override;
    void OnApplicationFocus(bool focus) override;

    // Fits the farthest zoom to the screen's shape and starts a little
    // nearer than that.
    void setZoomValue();
    // The farthest zoom for a screen of this width / height: between the
    // 4 : 3 and 19.5 : 9 distances, extended beyond them, within
    // [-200, maxZoom].
    float fittedMinZoom(float aspect) const;

    // The pivot may pan over this half-extent around the map's centre: wide
    // when zoomed in, narrow when the whole map is in view.
    qm::Vector2 panLimit() const;

    // Handles a tap at a screen point (pixels, bottom-left origin): hides the
    // defender panels, then acts on the cell, defender or soldier under it.
    void click3DSpace(qm::Vector2 screenPoint);

    bool isPressing() const { return isMouseDown; }
    bool isTurning() const { return isDragging; }
    bool isPanning() const { return fingers_.panning || mouse_.panning; }
    bool isZooming() const { return fingers_.zooming; }

private:
    // Two fingers, or the mouse's right button: the reference follows the
    // movement until it passes a threshold, so nothing jumps when it starts.
    struct Gesture {
        bool started = false, panning = false, zooming = false;
        qm::Vector2 panTravel{0, 0};
        float zoomTravel = 0;
    };

    void oneFinger(const qm::Touch& t, float dt);
    void twoFingers(float dt);
    void mouseGesture(float dt);
    void follow(Gesture& g, qm::Vector2 pan, float zoom, float dt);
    void cancelPress() { isMouseDown = isDragging = false; }

    void turn(qm::Vector2 pointer, float dt);
    void pan(qm::Vector2 screenDelta, float dt);
    void zoom(float pixels, float dt);
    // Moves the camera `nearer` units towards the pivot, within the zoom limits.
    void moveCamera(float nearer);
    // A screen movement as a movement over the ground (x, z), whichever way
    // the camera faces.
    qm::Vector2 toGroundAxes(qm::Vector2 screenDelta) const;
    float cameraDistance() const;

    static bool onInterface(int pointerId);
    // The focus target becomes `target`.
    static void setTarget(qm::GameObject* target);
    // Clears the focus target; with a cell object, shows the forbidden sign on it.
    static void clearTarget(qm::GameObject* cellObject);

    // One-finger press.
    bool isMouseDown = false, isDragging = false;
    qm::Vector2 posMouseDown{0, 0}, posMouseLastFr{0, 0};
    float timeDown = 0;

    Gesture fingers_, mouse_;
    // Wheel zoom still to play out at the zoom speed limit.
    float wheelZoomLeft_ = 0;
};
